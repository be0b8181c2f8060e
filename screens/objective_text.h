#pragma once
#include <string>

// The sentence of objective k (1 or 2) of GObjectives; empty for kind 0.
std::string GetObjectiveText(int k);
