#pragma once
// A rules battle played as a mission: no modal hooks, an empty message log and
// a fresh mission that is lost until something wins it.
#include "data/message_box.h"
#include "rules/objectives.h"
#include "rules_fixture.h"
#include "support/recording_modals.h"

class MissionFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        ModalHooks() = ModalHookState{};
        DataMessageLog().clear();
        BeginMission();
        GMissionResult = mrDefeat;
    }
    void TearDown() override {
        ModalHooks() = ModalHookState{};
        BeginMission();
        RulesFixture::TearDown();
    }

    // A port on (x, y), its tile on the map with the given coverage and corner; returns its index.
    static int AddPort(int x, int y, int owner, int cls, int zone = 0, int coverage = 2, int corner = 1) {
        const int k = PortCount() + 1;
        TPortRec& p = GPorts[k];
        p = TPortRec{};
        p.X = static_cast<std::uint8_t>(x);
        p.Y = static_cast<std::uint8_t>(y);
        p.Owner = static_cast<std::uint8_t>(owner);
        p.StartOwner = p.Owner;
        p.Class = static_cast<std::uint8_t>(cls);
        p.Zone = static_cast<std::uint8_t>(zone);
        GPorts[0].X = static_cast<std::uint8_t>(k);
        const int tile = cls == 1 ? (owner == 1 ? 37 : 38) : (owner == 1 ? 39 : 40);
        GMap(x, y) = Code(tile, coverage, corner);
        return k;
    }
};
