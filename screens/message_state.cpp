/*
 * Defines the load-briefing flag, which starts at 0, no load.
 */
#include "screens/message_state.h"

std::uint8_t GBriefingAfterLoad = 0;
