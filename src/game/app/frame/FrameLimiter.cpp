#include "game/app/frame/FrameLimiter.h"

#include "game/app/frame/Timer.h"
#include "game/core/failure/Assert.h"
#include "platform/win32/process/PerformanceCounter.h"
#include "platform/win32/process/Sleep.h"

namespace {

constexpr std::int64_t MILLISECONDS_PER_SECOND = 1000;
bool uncapped = false;
int rateForTests = 0;

std::int64_t CounterFrequency()
{
    std::int64_t frequency = 0;
    bool known = win32::QueryPerformanceFrequency(frequency);
    ASSERT_TEXT(known && frequency > 0, "QueryPerformanceFrequency(&frequency)");
    return known && frequency > 0 ? frequency : MILLISECONDS_PER_SECOND;
}

} // namespace

FrameLimiter::FrameLimiter(int framesPerSecond)
    : _period(CounterFrequency() / (framesPerSecond > 0 ? framesPerSecond : 1))
{
    ASSERT(framesPerSecond > 0);
}

void FrameLimiter::SetUncappedForBenchmarks(bool value) { uncapped = value; }

void FrameLimiter::SetRateForTests(int framesPerSecond) { rateForTests = framesPerSecond > 0 ? framesPerSecond : 0; }

void FrameLimiter::WaitForNextFrame()
{
    if (uncapped)
        return;
    const std::int64_t period = rateForTests > 0 ? CounterFrequency() / rateForTests : _period;
    std::int64_t now = Timer::GetCounter();
    // The first frame, a frame more than a whole period late (loading, a
    // paused window) or a counter that went back starts the grid afresh: a
    // late loop does not race to catch up, and no sleep is ever longer than
    // one frame.
    if (!_started || now - _due >= period || _due - now > period)
        _due = now;
    if (_due > now) {
        // Rounded up to whole milliseconds, so a frame is never early; the
        // grid takes what one sleep gives too much off the next.
        std::int64_t ticks = _due - now;
        std::int64_t frequency = CounterFrequency();
        win32::Sleep(std::uint32_t((ticks * MILLISECONDS_PER_SECOND + frequency - 1) / frequency));
    }
    _due += period;
    _started = true;
}
