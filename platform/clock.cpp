/*
 * Reads the time and sleeps through the standard library, and holds the program-wide current clock
 * and wait hook. BlockingWait looks both up on each call, so a newly installed one counts from the
 * next wait.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace plat {

std::uint64_t SystemClock::MonotonicMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint32_t SystemClock::TimeOfDayMs() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // 13:05:02.250 gives ((13 * 60 + 5) * 60 + 2) * 1000 + 250 = 47102250.
    return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
}

void SystemClock::SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {
SystemClock gSystemClock;
Clock* gClock = &gSystemClock;
WaitHook gWaitHook;
}  // namespace

Clock& GetClock() { return *gClock; }
void SetClock(Clock* clock) { gClock = clock ? clock : &gSystemClock; }
void SetWaitHook(WaitHook hook) { gWaitHook = std::move(hook); }

void BlockingWait(std::uint32_t ms) {
    // An installed hook takes the place of the sleep: the clock is not called here, so the hook
    // has to see to the waiting.
    if (gWaitHook) gWaitHook(ms);
    else gClock->SleepMs(ms);
}

}  // namespace plat
