#pragma once
// The game's windows, created once at start-up in the order the program opens
// them, and freed in reverse order.
class TModalWindows;

void CreateGameWindows();
void DestroyGameWindows();
// The screens' message and end-of-mission windows, as the rules open them.
TModalWindows& ScreenModalWindows();
