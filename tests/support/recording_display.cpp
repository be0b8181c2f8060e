/*
 * Takes the battle rules' display calls in place of a window and keeps their results in one shared
 * BattleViewState. Drawing calls become counts or entries, while banner, button and label calls
 * overwrite the fields that tests read. Control also runs the other way: the rules ask whether the
 * window is active or the program is ending, and the answers come from values and callbacks a test
 * has set. The recorder installs itself at program start-up.
 */
#include "support/recording_display.h"

#include "battle/ship_overlay.h"
#include "battle/sound.h"

namespace {

class RecordingDisplay : public TBattleDisplay {
public:
    void RedrawMapCell(int, int) override { ++BattleView().cellRedraws; }
    void RedrawUnit(std::uint16_t) override { ++BattleView().unitRedraws; }
    void DrawExplosionOnUnit(std::uint16_t id, int frame) override { BattleView().explosions.emplace_back(id, frame); }
    // The leading :: picks the free function; without it the method would call itself without end.
    // PlaySoundEffect below needs it for the same reason.
    void UpdateShipOverlay(std::uint16_t id, int clear) override { ::UpdateShipOverlay(id, clear); }

    void BattleLogInsert(const std::string& line, int index) override {
        auto& log = BattleView().log;
        // A negative index or one past the end appends the line; index 0 puts it first. With three
        // lines, both -1 and 7 become 3.
        if (index < 0 || index > static_cast<int>(log.size())) index = static_cast<int>(log.size());
        log.insert(log.begin() + index, line);
    }
    void BattleLogClear() override { BattleView().log.clear(); }

    void SetPhaseBanner(const std::string& caption, std::uint32_t background, std::uint32_t text,
                        bool visible) override {
        BattleBanner& b = BattleView().banner;
        b.caption = caption;
        b.background = background;
        b.text = text;
        b.visible = visible;
    }
    void RepaintPhaseBanner() override { ++BattleView().banner.repaints; }
    void HidePhaseBanner() override { BattleView().banner.visible = false; }

    void SetBattleButtonEnabled(BattleButton button, bool enabled) override {
        BattleViewState& v = BattleView();
        switch (button) {
            case BattleButton::HQ: v.hqEnabled = enabled; break;
            case BattleButton::Repair: v.repairEnabled = enabled; break;
            case BattleButton::Stand: v.standEnabled = enabled; break;
            case BattleButton::Buy: v.buyEnabled = enabled; break;
        }
    }
    void SetBattleLabel(BattleLabel label, const std::string& caption) override {
        BattleViewState& v = BattleView();
        switch (label) {
            case BattleLabel::Turn: v.turnLabel = caption; break;
            case BattleLabel::ProductionPoints: v.ppLabel = caption; break;
            case BattleLabel::Score: v.scoreLabel = caption; break;
        }
    }
    void SetAirPlacementTimer(bool enabled) override { BattleView().airPlacementTimer = enabled; }
    void PlaySoundEffect(TSoundCode code) override { ::PlaySoundEffect(code); }

    bool IsBattleWindowActive() override { return BattleView().windowActive; }
    void BattleProcessMessages() override {
        // Calling an empty std::function throws, so with no script set the pass does nothing.
        if (BattleView().processMessages) BattleView().processMessages();
    }
    // Without a callback the answer is false, and the program counts as still running.
    bool ApplicationTerminated() override { return BattleView().terminated && BattleView().terminated(); }
    void CloseBattleWindow() override {
        BattleView().windowVisible = false;
        BattleView().windowActive = false;
    }
};

RecordingDisplay& Recorder() {
    static RecordingDisplay recorder;
    return recorder;
}

// The initializer is run for its effect, before the tests start. The recorder is a function's
// static, built when first asked for, so it is ready whatever the order in which files are
// initialized.
[[maybe_unused]] const bool kInstalled = [] {
    InstallRecordingDisplay();
    return true;
}();

}  // namespace

BattleViewState& BattleView() {
    // One state lasts for the whole program and nothing here clears it: counts, log lines and
    // callbacks stay until a test resets them.
    static BattleViewState state;
    return state;
}

void InstallRecordingDisplay() { SetBattleDisplay(&Recorder()); }
