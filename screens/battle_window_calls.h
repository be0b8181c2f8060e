#pragma once
// What the screens do to the battle window; each does nothing before the
// window exists.
void ShowBattleWindow();  // non-modal, brought to the front
void HideBattleWindow();
void CloseBattleWindow();
void EnableBattleHQ();           // the headquarters button
void SetBattleViewToTactical();  // the view button's caption "STR"
// Repaints the map so that a port that changed hands shows.
void RepaintBattleMap();
void RedrawBattleTacticalView();
