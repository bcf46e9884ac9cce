#include "platform/win32/process/Sleep.h"

#include <chrono>
#include <thread>

namespace win32 {

namespace {

std::function<void(std::uint32_t)>& SleepSink()
{
    static std::function<void(std::uint32_t)> sink;
    return sink;
}

} // namespace

void Sleep(std::uint32_t milliseconds)
{
    if (SleepSink()) {
        SleepSink()(milliseconds);
        return;
    }
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace testhooks {
void OverrideSleep(std::function<void(std::uint32_t)> sink) { SleepSink() = std::move(sink); }
} // namespace testhooks

} // namespace win32
