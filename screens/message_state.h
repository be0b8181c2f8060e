#pragma once
#include <cstdint>

// TMessageCode: what the message window shows next.
extern std::uint16_t GMessageCode;
// 1 from LOAD GAME until the briefing's OK.
extern std::uint8_t GBriefingAfterLoad;
