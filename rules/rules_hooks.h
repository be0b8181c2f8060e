#pragma once
// Operations of the objectives, the computer opponent and the message window that the turn, movement and combat rules call.
#include <cstdint>

// Ports, convoys, mission end and points.
#include "rules/objectives.h"
// The computer's half of a turn.
#include "rules/enemy_phase.h"

// The message window: closes it when it is open; shows it modally with GMessageCode.
void CloseMessageWindow();
void ShowMessageWindowModal();
