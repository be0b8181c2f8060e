#pragma once
// The main program: every window created once, then the message loop.

// Creates the game's windows in the start-up order; the menu is the main window.
void CreateGameWindows();
// Frees them in reverse order (tests).
void DestroyGameWindows();
// The application's title, the windows, the menu shown and the message loop;
// returns when the program ends.
void RunProgram();
