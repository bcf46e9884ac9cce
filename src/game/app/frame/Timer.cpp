#include "game/app/frame/Timer.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "platform/win32/process/Affinity.h"
#include "platform/win32/process/PerformanceCounter.h"

#include <algorithm>

namespace {

int CountBits(std::uint64_t mask)
{
    int count = 0;
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}

float fixedStep = 0;

} // namespace

void Timer::SetFixedStepForBenchmarks(float seconds) { fixedStep = seconds; }

float Timer::FixedStepForBenchmarks() { return fixedStep; }

int& Timer::LiveTimers()
{
    static int count = 0;
    return count;
}

Timer::Timer(ObjectSmartPointer<Variable<bool>> useSingleCore) : _useSingleCore(useSingleCore)
{
    ASSERT(_useSingleCore != NULL);
    std::int64_t frequency = 0;
    bool known = win32::QueryPerformanceFrequency(frequency);
    ASSERT_TEXT(known && frequency > 0, "QueryPerformanceFrequency(&frequency)");
    _secondsPerTick = frequency > 0 ? float(1.0 / double(frequency)) : 0.001f;
    // Checked before counting, so a refused second timer leaves the count as it was.
    ASSERT_TEXT(LiveTimers() == 0, "GetCallCount() == 1");
    ++LiveTimers();
    if (_useSingleCore != NULL && _useSingleCore->GetValue() && BindToOneCore())
        _useSingleCore->SetValue(false);
}

Timer::~Timer() { --LiveTimers(); }

std::int64_t Timer::GetCounter()
{
    std::int64_t ans = 0;
    bool read = win32::QueryPerformanceCounter(ans);
    ASSERT_TEXT(read, "QueryPerformanceCounter(&ans)");
    return ans;
}

void Timer::Start()
{
    ASSERT(!_isStarted);
    _start = GetCounter();
    _isStarted = true;
    ASSERT(!_isPaused);
}

void Timer::Pause()
{
    ASSERT(_isStarted);
    ASSERT(!_isPaused);
    _pauseStart = GetCounter();
    _isPaused = true;
}

void Timer::Resume()
{
    ASSERT(_isStarted);
    ASSERT(_isPaused);
    _start += GetCounter() - _pauseStart;
    _isPaused = false;
}

float Timer::Stop()
{
    ASSERT(_isStarted);
    ASSERT(!_isPaused);
    float seconds = fixedStep > 0 ? fixedStep : float(double(GetCounter() - _start) * _secondsPerTick);
    // The counter is monotonic, so this is a span too short to measure: nothing
    // downstream may be handed a step of zero.
    if (!(seconds > 0))
        seconds = _secondsPerTick;
    _isStarted = false;
    return seconds;
}

float Timer::Split(float secondsAgo)
{
    if (!_isStarted || _isPaused || fixedStep > 0 || _secondsPerTick <= 0)
        return 0;
    std::int64_t at = GetCounter() - std::int64_t(double(std::max(secondsAgo, 0.0f)) / _secondsPerTick);
    if (at <= _start)
        return 0;
    float seconds = float(double(at - _start) * _secondsPerTick);
    _start = at;
    return seconds;
}

std::uint64_t Timer::ChooseProcessor(std::uint64_t processMask, int randomValue)
{
    int bitCount = CountBits(processMask);
    if (bitCount == 0)
        return 0;
    int n = randomValue % bitCount + 1;
    for (int bit = 0; bit < 64; ++bit) {
        std::uint64_t candidate = std::uint64_t(1) << bit;
        if ((processMask & candidate) && --n == 0)
            return candidate;
    }
    return 0;
}

bool Timer::BindToOneCore()
{
    std::uint64_t processAffinityMask = 0;
    std::uint64_t systemAffinityMask = 0;
    bool read = win32::GetProcessAffinityMask(processAffinityMask, systemAffinityMask);
    ASSERT_TEXT(read, "GetProcessAffinityMask(hProcess, &processAffinityMask, &systemAffinityMask) != 0");
    ASSERT(processAffinityMask > 0);
    int bitCount = CountBits(processAffinityMask);
    if (bitCount <= 1)
        return true;
    ASSERT(bitCount > 1);

    std::uint64_t threadAffinityMask = ChooseProcessor(processAffinityMask, Random::Rand());
    ASSERT(threadAffinityMask != 0);
    ASSERT((threadAffinityMask & (threadAffinityMask - 1)) == 0);
    ASSERT((threadAffinityMask & ~processAffinityMask) == 0);
    std::uint64_t oldThreadAffinityMask = win32::SetThreadAffinityMask(threadAffinityMask);
    ASSERT(oldThreadAffinityMask != 0);
    return CountBits(oldThreadAffinityMask) == 1;
}
