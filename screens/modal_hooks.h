#pragma once
// The modal windows the battle rules open: the message window and the
// end-of-mission window. Until those windows exist the calls are recorded, and
// a test may install what the player does while one is open.
#include <cstdint>
#include <functional>
#include <vector>

// Shows the end-of-mission window modally; returns when the player leaves it.
void ShowEndOfMissionWindow();

struct ModalHookState {
    std::vector<std::uint16_t> messages;  // GMessageCode of each message shown, oldest first
    int messageCloses = 0;
    int endOfMissionShows = 0;
    // Run while the window is open (the nested message loop).
    std::function<void(std::uint16_t code)> onMessage;
    std::function<void()> onEndOfMission;
};
ModalHookState& ModalHooks();
