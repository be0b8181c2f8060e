#pragma once
// The game's sense of time. Everything that reads the clock or waits goes
// through the current Clock, so tests can install one that never sleeps.
#include <cstdint>
#include <functional>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock (never jumps, never wraps at midnight).
    virtual std::uint64_t MonotonicMs() = 0;
    // The same clock read to stamp input and windows, which puts them in order
    // and is none of the game's business: a test clock does not move for it.
    virtual std::uint64_t StampMs() { return MonotonicMs(); }
    // Milliseconds since local midnight; seeds the random generator.
    virtual std::uint32_t TimeOfDayMs() = 0;
    // Blocks for the given time.
    virtual void SleepMs(std::uint32_t ms) = 0;
};

class SystemClock final : public Clock {
public:
    std::uint64_t MonotonicMs() override;
    std::uint32_t TimeOfDayMs() override;
    void SleepMs(std::uint32_t ms) override;
};

// A clock for tests: time only moves when read (by `step`) or slept, so code
// that waits for the time to change still finishes and nothing really sleeps.
class TestClock final : public Clock {
public:
    explicit TestClock(std::uint64_t startMs = 0, std::uint32_t stepMs = 1) : now_(startMs), step_(stepMs) {}
    std::uint64_t MonotonicMs() override { return now_ += step_; }
    std::uint64_t StampMs() override { return now_; }
    std::uint32_t TimeOfDayMs() override { return static_cast<std::uint32_t>((now_ += step_) % 86400000u); }
    void SleepMs(std::uint32_t ms) override {
        now_ += ms;
        slept_ += ms;
    }
    std::uint64_t Now() const { return now_; }
    std::uint64_t Slept() const { return slept_; }
    void Advance(std::uint64_t ms) { now_ += ms; }

private:
    std::uint64_t now_;
    std::uint32_t step_;
    std::uint64_t slept_ = 0;
};

Clock& GetClock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void SetClock(Clock* clock);

// Called by a blocking wait before it blocks; the window layer installs one that
// presents the screen and keeps the desktop's event queue alive.
using WaitHook = std::function<void(std::uint32_t ms)>;
void SetWaitHook(WaitHook hook);

// Shows what has been drawn, then blocks for `ms` without dispatching any event.
void BlockingWait(std::uint32_t ms);

}  // namespace plat
