/*
 * Keeps the epoch counter that cached values are checked against.
 */
#include "platform/file_cache.h"

namespace plat {

namespace {
std::uint64_t gEpoch = 0;
}  // namespace

void ForgetCachedFiles() { ++gEpoch; }
std::uint64_t CachedFilesEpoch() { return gEpoch; }

}  // namespace plat
