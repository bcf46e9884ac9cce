#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace launcher {

// The program's environment made from the launcher's (name=value texts): the
// C library is asked to back the program's heap with large pages where the
// system offers them (glibc.malloc.hugetlb=1, added to any GLIBC_TUNABLES
// already set). A start loads tens of megabytes of pictures, and a fault on
// every 4 KB page of them was a third of the time to the first frame. A
// hugetlb setting already given is left as it is. Header only, so that the
// benchmarks start the program as the launcher does without linking the
// launcher's toolkit.
inline std::vector<std::string> ProgramEnvironment(std::vector<std::string> environment)
{
    constexpr char TUNABLES_VARIABLE[] = "GLIBC_TUNABLES";
    constexpr char HUGE_PAGE_TUNABLE[] = "glibc.malloc.hugetlb";
    constexpr char HUGE_PAGE_ON[] = "1";
    constexpr char TUNABLE_SEPARATOR = ':';
    const std::string prefix = std::string(TUNABLES_VARIABLE) + "=";
    const std::string key = std::string(HUGE_PAGE_TUNABLE) + "=";
    for (std::string& variable : environment) {
        if (variable.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string tunables = variable.substr(prefix.size());
        for (std::size_t start = 0; start <= tunables.size();) {
            std::size_t end = std::min(tunables.find(TUNABLE_SEPARATOR, start), tunables.size());
            if (tunables.compare(start, key.size(), key) == 0)
                return environment;
            start = end + 1;
        }
        variable = prefix + (tunables.empty() ? "" : tunables + TUNABLE_SEPARATOR) + key + HUGE_PAGE_ON;
        return environment;
    }
    environment.push_back(prefix + key + HUGE_PAGE_ON);
    return environment;
}

} // namespace launcher
