#pragma once
// Operations of the objectives and the computer opponent that the turn, movement and combat rules call.
#include <cstdint>

// Ports, convoys, mission end and points.
#include "rules/objectives.h"
// The computer's half of a turn.
#include "rules/enemy_phase.h"
