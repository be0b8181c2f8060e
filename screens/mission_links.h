#pragma once
// The windows a mission's screens open that live in other modules of the game:
// the battle window, the message window's caption, the purchase window, the
// tutorial and the score submission. CreateGameWindows points them at the
// windows that exist; the others do nothing until their windows are made.
#include <functional>
#include <string>

struct TMissionLinks {
    // Shows the battle window (non-modal) and brings it to the front.
    std::function<void()> showBattleWindow;
    // Hides and closes the battle window.
    std::function<void()> closeBattleWindow;
    // Enables the battle window's headquarters button.
    std::function<void()> enableBattleHQ;
    // The message window's caption (the name shown by the next-mission message).
    std::function<void(const std::string&)> setMessageCaption;
    // Shows the purchase window non-modally.
    std::function<void()> showPurchaseWindow;
    // Shows the tutorial modally at its first page.
    std::function<void()> showTutorialModal;
    // Shows the score submission modally.
    std::function<void()> showScoreSubmissionModal;
};

TMissionLinks& MissionLinks();
// Calls a link when it is set.
inline void CallLink(const std::function<void()>& f) {
    if (f) f();
}
