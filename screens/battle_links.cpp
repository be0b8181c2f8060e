#include "screens/battle_links.h"

// The battle window is not part of this build yet: nothing to touch.
void SetBattleViewToTactical() {}
void CloseBattleWindow() {}
void RepaintBattleMap() {}
void RedrawBattleTacticalView() {}
