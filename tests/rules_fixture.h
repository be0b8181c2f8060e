#pragma once
// A small battle for the rules tests: a 16 x 16 sea with what each test puts on
// it, the clock that never sleeps and a fixed random seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ship_overlay.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/losses.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/move_range.h"
#include "rules/movement.h"
#include "rules/rule_helpers.h"
#include "rules/sensors.h"
#include "rules/turn.h"
#include "support/recording_display.h"
#include "unit_placement.h"

constexpr std::uint16_t kLand = 37000;  // a land tile, coverage 0

class RulesFixture : public ::testing::Test {
protected:
    plat::TestClock clock{1000, 0};
    // Every Delay, with the banner as it showed during the pause.
    struct Pause {
        std::uint32_t ms;
        std::string banner;
        bool visible;
    };
    std::vector<Pause> pauses;

    void SetUp() override {
        plat::SetClock(&clock);
        plat::SetWaitHook(nullptr);
        plat::RandSeed = 12345;
        plat::SetSoundOutputEnabled(false);
        plat::ClearPlayedSounds();
        InitUnitTypes();
        BuildRangeMasks();
        ResetBattleState();
        GMissionOver = 0;
        GFINALE = 1;
        GMapSizeX = 16;
        GMapSizeY = 16;
        BattleView() = BattleViewState{};
        GInputMode = 1;
        GGroupMode = 0;
        AODSTREL.Fill(0);
        AGONIC.Fill(0);
    }

    void TearDown() override {
        plat::SetWaitHook(nullptr);
        plat::SetClock(nullptr);
        BattleView() = BattleViewState{};
    }

    void RecordPauses() {
        plat::SetWaitHook([this](std::uint32_t ms) {
            const BattleBanner& b = BattleView().banner;
            pauses.push_back({ms, b.caption, b.visible});
        });
    }

    // Puts a unit of `type` on (x, y); a two-cell ship's stern goes behind it.
    std::uint16_t Place(std::uint16_t id, int type, int x, int y, int heading = 0, int vid = 1,
                        const char* name = "Unit") {
        return test_units::Place(id, type, x, y, heading, vid, name);
    }

    // The fire-target click of the battle window, as a scripted player.
    static bool FireAt(std::uint16_t target) {
        if (GInputMode != 2 || GUnits[target].VID != 1 || !CanAttack(GMARKobj, target)) return false;
        AttackUnit(GMARKobj, target);
        GInputMode = 1;
        BattleDisplay().SetBattleButtonEnabled(BattleButton::HQ, true);
        return true;
    }

    static std::uint16_t Code(int tile, int coverage = 0, int corner = 0) {
        return static_cast<std::uint16_t>(tile * 100 + coverage * 10 + corner);
    }
};
