#pragma once
// What the screens do to the battle window, and what it asks of them.
void SetBattleViewToTactical();  // the view button's caption "STR"
void CloseBattleWindow();
// Repaints the map so that a port that changed hands shows.
void RepaintBattleMap();
void RedrawBattleTacticalView();
// Points the battle window's and the mission screens' links at the windows.
void InstallScreensBattleLinks();
