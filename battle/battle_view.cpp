/*
 * Stands in for a battle window by recording requests instead of drawing them. Redraws become
 * counters, explosions and log lines go into lists, and the banner, labels and buttons become
 * plain fields. The functions share the single state object that BattleView() returns, so a caller
 * can read back what was asked for. Tile, mini-map and panel drawing does nothing here, while
 * message processing and the termination test go to callbacks kept in that state.
 */
#include "battle/battle_view.h"

#include "data/game_state.h"

BattleViewState& BattleView() {
    // Built on the first call and kept until the program ends, so values carry over between
    // battles until something overwrites them.
    static BattleViewState state;
    return state;
}

void DrawMapTile(std::uint16_t, int, int) {}
void DrawUnitTile(std::uint16_t) {}

void RedrawMapCell(int, int) { ++BattleView().cellRedraws; }
void RedrawUnit(std::uint16_t) { ++BattleView().unitRedraws; }
void DrawExplosionOnUnit(std::uint16_t id, int frame) { BattleView().explosions.emplace_back(id, frame); }

void DrawTacticalView() {}
void DrawMiniMap() {}
void DrawMiniMapCell(int, int, int, int) {}
void ToggleMiniMapViewRect() {}
void ToggleRangeCircle(std::uint16_t) {}
void DrawUnitInfoPanel(std::uint16_t, int) {}
void DrawStatRowOnScreen(std::uint16_t, int) {}
void DrawUnitStatusStrip() {}

void BattleLogInsert(const std::string& line, int index) {
    auto& log = BattleView().log;
    // An index outside the log, negative ones included, appends at the end: with 3 lines, both 7
    // and -1 become 3.
    if (index < 0 || index > static_cast<int>(log.size())) index = static_cast<int>(log.size());
    log.insert(log.begin() + index, line);
}

void BattleLogClear() { BattleView().log.clear(); }

void SetPhaseBanner(const std::string& caption, std::uint32_t background, std::uint32_t text, bool visible) {
    BattleBanner& b = BattleView().banner;
    b.caption = caption;
    b.background = background;
    b.text = text;
    b.visible = visible;
}

void RepaintPhaseBanner() { ++BattleView().banner.repaints; }
void HidePhaseBanner() { BattleView().banner.visible = false; }

void SetBattleButtonEnabled(BattleButton button, bool enabled) {
    BattleViewState& v = BattleView();
    switch (button) {
        case BattleButton::HQ: v.hqEnabled = enabled; break;
        case BattleButton::Repair: v.repairEnabled = enabled; break;
        case BattleButton::Stand: v.standEnabled = enabled; break;
        case BattleButton::Buy: v.buyEnabled = enabled; break;
    }
}

void SetBattleLabel(BattleLabel label, const std::string& caption) {
    BattleViewState& v = BattleView();
    switch (label) {
        case BattleLabel::Turn: v.turnLabel = caption; break;
        case BattleLabel::ProductionPoints: v.ppLabel = caption; break;
        case BattleLabel::Score: v.scoreLabel = caption; break;
    }
}

bool IsBattleWindowActive() { return BattleView().windowActive; }

void BattleProcessMessages() {
    // Calling an empty std::function throws, so an unset callback makes this a no-op.
    if (BattleView().processMessages) BattleView().processMessages();
}

// With no callback set the answer is false, so waiting code carries on.
bool ApplicationTerminated() { return BattleView().terminated && BattleView().terminated(); }

void CloseBattleWindow() {
    BattleView().windowVisible = false;
    BattleView().windowActive = false;
}

void SetAirPlacementTimer(bool enabled) { BattleView().airPlacementTimer = enabled; }
