#include "screens/modal_hooks.h"

#include "rules/rules_hooks.h"
#include "screens/message_state.h"

namespace {
// A long battle shows a message every turn; the record keeps the latest ones.
constexpr std::size_t kMaxRecordedMessages = 4096;
}  // namespace

ModalHookState& ModalHooks() {
    static ModalHookState state;
    return state;
}

void CloseMessageWindow() { ++ModalHooks().messageCloses; }

void ShowMessageWindowModal() {
    ModalHookState& h = ModalHooks();
    if (h.messages.size() >= kMaxRecordedMessages) h.messages.erase(h.messages.begin());
    h.messages.push_back(GMessageCode);
    if (h.onMessage) {
        // A copy: the handler may install another one.
        auto handler = h.onMessage;
        handler(GMessageCode);
    }
}

void ShowEndOfMissionWindow() {
    ModalHookState& h = ModalHooks();
    ++h.endOfMissionShows;
    if (h.onEndOfMission) {
        auto handler = h.onEndOfMission;
        handler();
    }
}
