#pragma once
#include <cstdint>

// TMessageCode: what the message window shows next.
extern std::uint16_t GMessageCode;
