#pragma once
// Units and seas put straight into the game state, for the tests of the rules
// and of the battle window.
#include <algorithm>
#include <cstdint>

#include "battle/ship_overlay.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/sprites.h"
#include "data/unit_types.h"

// The ids of the player's and the computer's unit slots.
constexpr std::uint16_t P(int slot) { return static_cast<std::uint16_t>(PlayerUnitBase + slot); }
constexpr std::uint16_t C(int slot) { return static_cast<std::uint16_t>(ComputerUnitBase + slot); }

namespace test_units {

// Puts a unit of `type` on (x, y); a two-cell ship's stern goes behind it,
// and on a diagonal heading its overlay is drawn unless `overlay` is off.
inline std::uint16_t Place(std::uint16_t id, int type, int x, int y, int heading = 0, int vid = 1,
                           const char* name = "Unit", bool overlay = true) {
    const TUnitType& t = GUnitTypes[type];
    TUnitRec& u = GUnits[id];
    u = TUnitRec{};
    u.TIP = static_cast<std::uint8_t>(type);
    u.Speed = t.Speed;
    u.Range = t.RangeClass;
    u.oklop = t.Armour;
    u.PALJBA = t.Fire;
    u.PieceSet = t.CornerSet;
    u.IME = name;
    u.VID = static_cast<std::uint8_t>(vid);
    u.Alive = 1;
    u.Heading = static_cast<std::uint8_t>(heading);
    u.X = static_cast<std::uint8_t>(x);
    u.Y = static_cast<std::uint8_t>(y);
    u.POZADINA = GMap(x, y);
    GMap(x, y) = id;
    if (id <= ComputerUnitBase)
        GNOBROD = std::max<std::uint8_t>(GNOBROD, static_cast<std::uint8_t>(id - PlayerUnitBase));
    else
        GComputerUnitCount = std::max<std::uint8_t>(GComputerUnitCount, static_cast<std::uint8_t>(id - ComputerUnitBase));
    if (IsTwoCellType(type)) {
        static constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        static constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        const int sx = x - kDx[heading];
        const int sy = y - kDy[heading];
        TUnitRec& s = GUnits[id + 100];
        s = TUnitRec{};
        s.TIP = u.TIP;
        s.X = static_cast<std::uint8_t>(sx);
        s.Y = static_cast<std::uint8_t>(sy);
        s.Heading = u.Heading;
        s.VID = u.VID;
        s.Alive = 1;
        s.POZADINA = GMap(sx, sy);
        GMap(sx, sy) = static_cast<std::uint16_t>(id + 100);
        if (overlay && heading % 2 == 1) UpdateShipOverlay(id, 0);
    }
    return id;
}

// The same with the sprite rows the battle window draws it with.
inline std::uint16_t PlaceDrawn(std::uint16_t id, int type, int x, int y, int heading = 0, const char* name = "Unit",
                                bool overlay = true) {
    Place(id, type, x, y, heading, 1, name, false);
    GUnits[id].BMP = GUnitTypes[type].SpriteRow;
    if (!IsTwoCellType(type)) return id;
    GUnits[id + 100].BMP = static_cast<std::uint16_t>(GUnits[id].BMP + 1);
    if (overlay && heading % 2 == 1) UpdateShipOverlay(id, 0);
    return id;
}

// A battle of w x h sea cells (sea texture 1, no coverage) and no unit yet.
inline void Sea(int w, int h) {
    ResetBattleState();
    GMapSizeX = w;
    GMapSizeY = h;
    for (int x = 1; x <= 100; ++x)
        for (int y = 1; y <= 100; ++y) {
            GMap(x, y) = (x <= w && y <= h) ? 100 : 0;
            GpM(x, y) = 0;
        }
    LoadTheatreTextures(1);
}

}  // namespace test_units
