/*
 * Test double for the game's modal windows. A show call updates the shared state from
 * ModalHooks(), runs the test's handler if one is set, and returns when that handler does.
 * Recorder() builds its object on first call, so the initializer below can run before other files
 * are initialized.
 */
#include "support/recording_modals.h"

#include "rules/message_state.h"
#include "rules/modal_windows.h"

namespace {

// A long battle shows a message every turn; the record keeps the latest ones.
constexpr std::size_t kMaxRecordedMessages = 4096;

class RecordingModals : public TModalWindows {
public:
    void CloseMessageWindow() override { ++ModalHooks().messageCloses; }

    void ShowMessageWindowModal() override {
        ModalHookState& h = ModalHooks();
        if (h.messages.size() >= kMaxRecordedMessages) h.messages.erase(h.messages.begin());
        // Recorded before the handler runs, so on entry the handler finds the current code at
        // messages.back().
        h.messages.push_back(GMessageCode);
        if (h.onMessage) {
            // A copy: the handler may install another one.
            auto handler = h.onMessage;
            handler(GMessageCode);
        }
    }

    void ShowEndOfMissionWindow() override {
        ModalHookState& h = ModalHooks();
        ++h.endOfMissionShows;
        if (h.onEndOfMission) {
            auto handler = h.onEndOfMission;
            handler();
        }
    }
};

RecordingModals& Recorder() {
    static RecordingModals recorder;
    return recorder;
}

[[maybe_unused]] const bool kInstalled = [] {
    InstallRecordingModals();
    return true;
}();

}  // namespace

ModalHookState& ModalHooks() {
    static ModalHookState state;
    return state;
}

void InstallRecordingModals() { SetModalWindows(&Recorder()); }
