#pragma once
// One turn of a battle just loaded, played the way a player would: the battle
// window's set-up after a load, every player unit standing and scanning, each
// fire-target wait answered by a click, then the computer's phase.
#include <algorithm>
#include <cstdint>

#include "data/battle_window_state.h"
#include "data/force_setup.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "rules/battle_display.h"
#include "rules/battle_start.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/movement.h"
#include "rules/objectives.h"
#include "rules/turn.h"

// The player's right click during a fire-target wait: on a seen contact on its
// cell that the selected unit can attack, as the battle window takes it.
// False when the wait offers no such target and so could never be left.
inline bool ClickAFireTarget() {
    const int n = std::min<int>(AODSTREL[0], kMaxContacts);
    for (int k = 1; k <= n; ++k) {
        const std::uint16_t c = AODSTREL[k];
        if (!IsUnitId(c)) continue;
        const TUnitRec& t = GUnits[c];
        if (t.VID != 1 || t.X == 0 || GMap(t.X, t.Y) != c || !CanAttack(GMARKobj, c)) continue;
        AttackUnit(GMARKobj, c);
        GInputMode = 1;
        BattleDisplay().SetBattleButtonEnabled(BattleButton::HQ, true);
        return true;
    }
    return false;
}

// The battle display's message loop must call ClickAFireTarget meanwhile.
inline void PlayTurnAfterLoad() {
    BeginMission();
    GGameLoaded = 1;
    BuildEnemyGroups();
    PrepareBattleRules();
    GGameLoaded = 0;
    for (int k = 1; k <= GNOBROD; ++k) {
        const auto id = static_cast<std::uint16_t>(PlayerUnitBase + k);
        TUnitRec& u = GUnits[id];
        if (u.Alive != 1 || u.X == 0 || MissionHasEnded()) continue;
        GMARKobj = id;
        u.X2 = u.X;
        u.Y2 = u.Y;
        MoveUnit(id);
    }
    if (!MissionHasEnded()) FinishTurn();
}
