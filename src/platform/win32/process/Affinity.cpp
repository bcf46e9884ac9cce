#include "platform/win32/process/Affinity.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace win32 {

namespace {

constexpr int MASK_BITS = 64;

std::uint64_t ToMask(const cpu_set_t& set)
{
    std::uint64_t mask = 0;
    for (int cpu = 0; cpu < MASK_BITS && cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            mask |= std::uint64_t(1) << cpu;
    return mask;
}

} // namespace

bool GetProcessAffinityMask(std::uint64_t& processMask, std::uint64_t& systemMask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return false;
    processMask = ToMask(set);
    long online = sysconf(_SC_NPROCESSORS_CONF);
    systemMask = online >= MASK_BITS ? ~std::uint64_t(0) : (std::uint64_t(1) << (online > 0 ? online : 1)) - 1;
    return true;
}

std::uint64_t SetThreadAffinityMask(std::uint64_t mask)
{
    cpu_set_t old;
    CPU_ZERO(&old);
    if (pthread_getaffinity_np(pthread_self(), sizeof old, &old) != 0)
        return 0;
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (int cpu = 0; cpu < MASK_BITS; ++cpu)
        if (mask & (std::uint64_t(1) << cpu))
            CPU_SET(cpu, &wanted);
    if (pthread_setaffinity_np(pthread_self(), sizeof wanted, &wanted) != 0)
        return 0;
    return ToMask(old);
}

} // namespace win32
