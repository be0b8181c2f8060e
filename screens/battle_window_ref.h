#pragma once
// The battle window as the screens see it: the headquarters and the purchase
// window hide it, show it again and close it. CreateGameWindows points it at
// the battle window; tests may point it at a stand-in form.
#include "platform/form.h"

extern plat::Form* GBattleWindow;
