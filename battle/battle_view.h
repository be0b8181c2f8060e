#pragma once
// What the battle rules ask of the battle window: redraw cells and units,
// scroll, panels, the range circle, the phase banner, the battle log, labels
// and buttons. Until the battle window is built these keep their state in
// BattleView() so the rules run, and are tested, without a window.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Composes the tile of a map-cell code, or of a unit, into the work tile.
void DrawMapTile(std::uint16_t code, int x, int y);
void DrawUnitTile(std::uint16_t id);
// Writes (clear = 0) or removes (clear = 1) the corner pieces of a diagonal two-cell ship.
void UpdateShipOverlay(std::uint16_t id, int clear);

// Composes and draws one cell of the map view, or a unit at its cell.
void RedrawMapCell(int x, int y);
void RedrawUnit(std::uint16_t id);
// Composes a unit's tile with explosion frame `frame` (0..11) over it and draws it at the unit's cell.
void DrawExplosionOnUnit(std::uint16_t id, int frame);

void DrawTacticalView();
void DrawMiniMap();
// Paints one mini-map cell as a unit at (unitX, unitY), or with (0, 0) as the terrain of (x, y).
void DrawMiniMapCell(int x, int y, int unitX, int unitY);
void ToggleMiniMapViewRect();
void ToggleRangeCircle(std::uint16_t id);
void DrawUnitInfoPanel(std::uint16_t id, int full);
void DrawStatRowOnScreen(std::uint16_t id, int row);
void DrawUnitStatusStrip();

// Battle-window controls the rules touch.
enum class BattleButton { HQ, Repair, Stand, Buy };
enum class BattleLabel { Turn, ProductionPoints, Score };

struct BattleBanner {
    std::string caption;
    std::uint32_t background = 0;
    std::uint32_t text = 0;
    bool visible = false;
    int repaints = 0;
};

struct BattleViewState {
    std::vector<std::string> log;  // the battle log, newest line first
    BattleBanner banner;
    bool hqEnabled = true;
    bool repairEnabled = false;
    bool standEnabled = true;
    bool buyEnabled = true;
    std::string turnLabel = "1.turn";
    std::string ppLabel = "PP:0";
    std::string scoreLabel = "Bd:0";
    bool windowActive = true;  // whether the battle window is the active form
    bool windowVisible = false;
    int cellRedraws = 0;
    int unitRedraws = 0;
    std::vector<std::pair<std::uint16_t, int>> explosions;  // (unit id, frame) in the order drawn
    // Runs one pass of the message loop while the rules wait for the player
    // (the fire-target wait); tests install a scripted player here.
    std::function<void()> processMessages;
    // True once the program is ending: every wait loop gives up.
    std::function<bool()> terminated;
    // The air-placement prompt's timer: on at start-up, switched on again by
    // each purchase that includes aircraft, off once the prompt has shown.
    bool airPlacementTimer = true;
};
BattleViewState& BattleView();

void BattleLogInsert(const std::string& line, int index = 0);
void BattleLogClear();
void SetPhaseBanner(const std::string& caption, std::uint32_t background, std::uint32_t text, bool visible);
void RepaintPhaseBanner();
void HidePhaseBanner();
void SetBattleButtonEnabled(BattleButton button, bool enabled);
void SetBattleLabel(BattleLabel label, const std::string& caption);
bool IsBattleWindowActive();
void BattleProcessMessages();
bool ApplicationTerminated();
// Hides and closes the battle window at the end of a mission.
void CloseBattleWindow();
// Switches the air-placement prompt's timer on or off.
void SetAirPlacementTimer(bool enabled);
