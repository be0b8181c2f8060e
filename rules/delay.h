#pragma once
#include <cstdint>

// Waits `ms` less 15 milliseconds without handling any input; what has been
// drawn is shown first.
void Delay(std::uint32_t ms);
