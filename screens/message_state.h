#pragma once
#include <cstdint>

// 1 from LOAD GAME until the briefing's OK.
extern std::uint8_t GBriefingAfterLoad;
