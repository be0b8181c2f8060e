#include "screens/message_state.h"

std::uint16_t GMessageCode = 0;
std::uint8_t GBriefingAfterLoad = 0;
