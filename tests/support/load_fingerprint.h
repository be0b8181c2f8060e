#pragma once
// Everything loading a saved game may change, as bytes: the map layers, every
// unit record, the fixed slots, the scenario and its objectives, the sea
// textures and the scalars set aside with the map. A refused load must leave
// it as it was.
#include <cstdint>
#include <vector>

#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/saved_game.h"
#include "data/scenario.h"
#include "data/sprites.h"

inline std::vector<std::uint8_t> LoadFingerprint() {
    std::vector<std::uint8_t> f = EncodeSavedGame();
    auto word = [&f](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) f.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    for (int x = 1; x <= 100; ++x)
        for (int y = 1; y <= 100; ++y) word(GMap(x, y) | (static_cast<std::uint32_t>(GpM(x, y)) << 16));
    for (int id = PlayerUnitBase + 1; id <= PlayerUnitBase + 400; ++id) {
        const TSaveSlot u = EncodeUnitRecord(GUnits[id]);
        f.insert(f.end(), u.begin(), u.end());
    }
    const std::vector<std::uint8_t> rec = EncodeScenarioRecord(GScenario);
    f.insert(f.end(), rec.begin(), rec.end());
    for (int k = 1; k <= 2; ++k) EncodeObjective(GObjectives[k], f);
    for (std::int32_t v : {GMapSizeX, GMapSizeY, GScrollX, GScrollY, GSeaTextures.Count(), PortCount()})
        word(static_cast<std::uint32_t>(v));
    for (std::uint32_t v : {GDifficulty, GAirPlacement, GZoneCount, GMapObjectCount, GGameLoaded, GGameMode})
        word(v);
    return f;
}
