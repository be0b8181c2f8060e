#pragma once
// The message and end-of-mission windows for tests: each showing is recorded,
// and a test may install what the player does while one is open. Linking this
// file installs it.
#include <cstdint>
#include <functional>
#include <vector>

struct ModalHookState {
    std::vector<std::uint16_t> messages;  // GMessageCode of each message shown, oldest first
    int messageCloses = 0;
    int endOfMissionShows = 0;
    // Run while the window is open (the nested message loop).
    std::function<void(std::uint16_t code)> onMessage;
    std::function<void()> onEndOfMission;
};
ModalHookState& ModalHooks();
// Installs the recorder again (after a test installed other windows).
void InstallRecordingModals();
