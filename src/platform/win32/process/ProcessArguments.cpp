#include "platform/win32/process/ProcessArguments.h"

#include <fstream>
#include <iterator>

namespace win32 {

namespace {

// The kernel keeps the argument vector as it was given to the program: each
// argument ends with a zero byte.
std::vector<std::string> ReadArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find('\0', at);
        if (end == std::string::npos)
            end = all.size();
        arguments.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return arguments;
}

std::vector<std::string>& arguments()
{
    static std::vector<std::string> kept = ReadArguments();
    return kept;
}

} // namespace

const std::vector<std::string>& GetProcessArguments() { return arguments(); }

void SetProcessArguments(std::vector<std::string> replacement) { arguments() = std::move(replacement); }

} // namespace win32
