/*
 * Passes a message to the installed hook, or logs it when there is none.
 */
#include "data/message_box.h"

namespace {
// Built on first use, so initialisation order does not matter.
DataMessageHook& Hook() {
    static DataMessageHook hook;
    return hook;
}
}  // namespace

void SetDataMessageHook(DataMessageHook hook) { Hook() = std::move(hook); }

std::vector<std::string>& DataMessageLog() {
    static std::vector<std::string> log;
    return log;
}

void ShowDataMessage(const std::string& text) {
    if (Hook()) {
        Hook()(text);
        return;
    }
    DataMessageLog().push_back(text);
}
