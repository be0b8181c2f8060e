#pragma once
// What the screens do to the battle window.
void SetBattleViewToTactical();  // the view button's caption "STR"
void CloseBattleWindow();
// Repaints the map so a port that changed hands shows.
void RepaintBattleMap();
void RedrawBattleTacticalView();
