#pragma once
// A battle display for tests: it records what the rules draw and report, and
// lets a test script the message loop while the rules wait for the player.
// The corner pieces and sounds go to the battle window's own routines, so the
// rules play exactly as they do in the game. Linking this file installs it.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rules/battle_display.h"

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

// The recorder's state; the recorder is installed as the battle display.
BattleViewState& BattleView();
// Installs the recorder again (after a test installed another display).
void InstallRecordingDisplay();
