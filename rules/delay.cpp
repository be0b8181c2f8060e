/*
 * Blocks for a pause, with short requests becoming zero instead of wrapping.
 */
#include "rules/delay.h"

#include "platform/clock.h"

void Delay(std::uint32_t ms) {
    if (ms <= 15) {
        plat::BlockingWait(0);
        return;
    }
    plat::BlockingWait(ms - 15);
}
