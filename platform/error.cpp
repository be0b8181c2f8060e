/*
 * Builds the range error's text, such as "index 12 outside 1..10", and throws it.
 */
#include "platform/error.h"

namespace plat {

void ThrowRangeError(long index, long lo, long hi) {
    throw RangeError("Range check error: index " + std::to_string(index) + " outside " +
                     std::to_string(lo) + ".." + std::to_string(hi));
}

}  // namespace plat
