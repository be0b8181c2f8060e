#pragma once
// What the battle rules ask of the battle window: redraw cells and units,
// scroll, panels, the range circle, the phase banner, the battle log, labels
// and buttons, sounds, and the message loop while they wait for the player.
// The battle window implements it; until one is installed the rules draw on
// nothing and find no active window.
#include <cstdint>
#include <string>

// Battle-window controls the rules touch.
enum class BattleButton { HQ, Repair, Stand, Buy };
enum class BattleLabel { Turn, ProductionPoints, Score };

// A unit type (2..99) for a move, 100 + the attacker's type for an attack,
// 250 a sinking, 251..254 window buttons.
using TSoundCode = std::uint8_t;

class TBattleDisplay {
public:
    virtual ~TBattleDisplay() = default;

    // Composes and draws one cell of the map view, or a unit at its cell.
    virtual void RedrawMapCell(int /*x*/, int /*y*/) {}
    virtual void RedrawUnit(std::uint16_t /*id*/) {}
    // A unit's tile with explosion frame `frame` (0..11) over it, drawn at the unit's cell.
    virtual void DrawExplosionOnUnit(std::uint16_t /*id*/, int /*frame*/) {}
    // Writes (clear = 0) or removes (clear = 1) the corner pieces of a diagonal two-cell ship.
    virtual void UpdateShipOverlay(std::uint16_t /*id*/, int /*clear*/) {}

    virtual void DrawTacticalView() {}
    virtual void DrawMiniMap() {}
    // Paints one mini-map cell as a unit at (unitX, unitY), or with (0, 0) as the terrain of (x, y).
    virtual void DrawMiniMapCell(int /*x*/, int /*y*/, int /*unitX*/, int /*unitY*/) {}
    virtual void ToggleMiniMapViewRect() {}
    virtual void ToggleRangeCircle(std::uint16_t /*id*/) {}
    virtual void DrawUnitInfoPanel(std::uint16_t /*id*/, int /*full*/) {}
    virtual void DrawStatRowOnScreen(std::uint16_t /*id*/, int /*row*/) {}
    virtual void DrawUnitStatusStrip() {}

    // The battle log, newest line first.
    virtual void BattleLogInsert(const std::string& /*line*/, int /*index*/ = 0) {}
    virtual void BattleLogClear() {}
    virtual void SetPhaseBanner(const std::string& /*caption*/, std::uint32_t /*background*/,
                                std::uint32_t /*text*/, bool /*visible*/) {}
    virtual void RepaintPhaseBanner() {}
    virtual void HidePhaseBanner() {}
    virtual void SetBattleButtonEnabled(BattleButton /*button*/, bool /*enabled*/) {}
    virtual void SetBattleLabel(BattleLabel /*label*/, const std::string& /*caption*/) {}
    // Switches the air-placement prompt's timer on or off.
    virtual void SetAirPlacementTimer(bool /*enabled*/) {}

    // Plays the sound of a code (and waits where the sound must come first).
    virtual void PlaySoundEffect(TSoundCode /*code*/) {}

    virtual bool IsBattleWindowActive() { return false; }
    // One pass of the message loop while the rules wait for the player.
    virtual void BattleProcessMessages() {}
    // True once the program is ending: every wait loop gives up.
    virtual bool ApplicationTerminated() { return false; }
    // Hides and closes the battle window at the end of a mission.
    virtual void CloseBattleWindow() {}
};

// The installed display (a display that does nothing when none is).
TBattleDisplay& BattleDisplay();
// Installs `display` (nullptr: none). The caller keeps it alive while installed.
void SetBattleDisplay(TBattleDisplay* display);
