/*
 * Defines the shared battle window pointer, null until it is set.
 */
#include "screens/battle_window_ref.h"

plat::Form* GBattleWindow = nullptr;
