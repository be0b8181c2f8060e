#pragma once
// The rules' modal windows, shown by the screens.
void InstallScreensModalWindows();
