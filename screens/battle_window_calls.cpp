/*
 * Passes the screens' requests on to the battle window through Form1; while that pointer is null a
 * request is dropped.
 */
#include "screens/battle_window_calls.h"

#include "battle/battle_window.h"

void ShowBattleWindow() {
    if (Form1) Form1->Show();
}

void HideBattleWindow() {
    if (Form1) Form1->Hide();
}

void CloseBattleWindow() {
    if (Form1) Form1->CloseBattleWindow();
}

void EnableBattleHQ() {
    if (Form1) Form1->btHQ.SetEnabled(true);
}

void SetBattleViewToTactical() {
    if (Form1) Form1->sbtSTR.SetCaption("STR");
}

void RepaintBattleMap() {
    if (Form1) Form1->EKR.Repaint();
}

void RedrawBattleTacticalView() {
    // Skipped as well while the window exists but is hidden.
    if (Form1 && Form1->Visible()) Form1->DrawTacticalView();
}
