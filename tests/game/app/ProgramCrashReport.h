#pragma once
// What a test shows of a program it started that crashed (or hung): the signal, the
// program's backtrace with function names, the end of its standard error and
// of its log. A crash seen once on a busy machine is then read from the
// test's failure alone, with the start folder gone.
#include "game/app/startup/StartUp.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace crashreport {

// The faults a program started by a test never ends by: the signals the tests
// send themselves (SIGTERM, SIGINT, SIGHUP, SIGKILL) are not among them.
inline bool IsFault(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGABRT;
}

// The sanitizers' own reports of a memory error or undefined behaviour, which
// end the program with an exit code instead of the signal.
inline bool HasSanitizerReport(const std::string& standardError)
{
    return standardError.find("ERROR: AddressSanitizer") != std::string::npos ||
           standardError.find("ERROR: LeakSanitizer") != std::string::npos ||
           standardError.find(": runtime error: ") != std::string::npos;
}

// The last lines of the text, at most count.
inline std::string Tail(const std::string& text, std::size_t count)
{
    std::size_t at = text.size();
    // A final newline ends the last line; it does not start another.
    if (at > 0 && text[at - 1] == '\n')
        --at;
    for (std::size_t lines = 0; lines < count; ++lines) {
        std::size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        if (newline == std::string::npos)
            return text;
        at = newline;
    }
    return "[...]\n" + text.substr(at + 1);
}

// The output of the command, or "" when it could not run.
inline std::string CommandOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return "";
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, n);
    return output;
}

// The backtrace the program's handler wrote, as the C library gives it: a
// frame "module(+0xoffset)[0xaddress]" in a position-independent module,
// "module[0xaddress]" in one at a fixed address, "module(name+0xoffset)[...]"
// where the module exports the name. Each frame gets the function and, where
// the build keeps line tables, the line beside it. A program forked from the
// test without exec names the test's own program (maybe relative to a folder
// it left), which runs it.
inline std::string Symbolized(const std::string& backtrace)
{
    static const std::regex frame(R"(^(.*?)(\(([^)]*)\))?\s*\[(0x[0-9a-f]+)\]$)");
    std::vector<std::string> lines;
    std::map<std::string, std::vector<std::size_t>> byModule;
    std::vector<std::string> addresses;
    std::stringstream in(backtrace);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        addresses.push_back("");
        std::smatch match;
        if (!std::regex_match(line, match, frame))
            continue;
        if (match[2].matched && match[3].str().rfind('+', 0) != 0)
            continue;
        std::string module = match[1].str();
        std::error_code error;
        if (!std::filesystem::exists(module, error))
            module = "/proc/self/exe";
        // A frame's address is where its call returns to, which may lie in
        // the next function when the call is the last instruction: one byte
        // back is inside the call, and still inside the instruction before
        // the fault in the frame that faulted.
        std::uint64_t address = std::stoull(match[2].matched ? match[3].str().substr(1) : match[4].str(), nullptr, 16);
        std::ostringstream hex;
        hex << "0x" << std::hex << (address > 0 ? address - 1 : 0);
        addresses.back() = hex.str();
        byModule[module].push_back(lines.size() - 1);
    }
    for (const auto& [module, indices] : byModule) {
        std::string command = "addr2line -f -C -i -p -e '" + module + "'";
        for (std::size_t index : indices)
            command += " " + addresses[index];
        std::stringstream found(CommandOutput(command + " 2>/dev/null"));
        // With -i a frame may take several lines (inlined callers, each
        // starting " (inlined by)"): a frame's lines are gathered until the
        // next frame's first.
        std::vector<std::string> names;
        for (std::string name; std::getline(found, name);) {
            if (name.rfind(" (inlined by)", 0) == 0 && !names.empty())
                names.back() += "\n        " + name;
            else
                names.push_back(name);
        }
        for (std::size_t i = 0; i < indices.size() && i < names.size(); ++i)
            lines[indices[i]] += "\n    " + names[i];
    }
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// The backtrace the handler wrote into the standard error, symbolized, or ""
// when there is none.
inline std::string Backtrace(const std::string& standardError)
{
    std::size_t begin = standardError.rfind("Fatal signal ");
    if (begin == std::string::npos)
        return "";
    std::size_t first = standardError.find('\n', begin);
    std::size_t end = standardError.find("End of backtrace", begin);
    if (first == std::string::npos)
        return "";
    std::string frames =
        standardError.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
    return standardError.substr(begin, first + 1 - begin) + Symbolized(frames);
}

// Names the seed of the runs a test starts in a child (ProgramTest::RunInChild)
// in place of a fresh one each run, to replay a run whose report named it.
constexpr const char* SEED_VARIABLE = "CZ_PROGRAM_SEED";

// The seed of a run in a child: SEED_VARIABLE's, else a fresh one.
inline unsigned RunSeed()
{
    const char* fixed = std::getenv(SEED_VARIABLE);
    if (fixed != nullptr && *fixed != '\0')
        return unsigned(std::strtoul(fixed, nullptr, 10));
    return std::random_device()();
}

// The random seed of the last run the log holds, as "" when it names none:
// the entry comes early in a run and is often outside the log's kept end.
inline std::string Seed(const std::string& log)
{
    const std::string entry = StartUp::RANDOM_SEED_ENTRY;
    std::size_t at = log.rfind(entry);
    if (at == std::string::npos)
        return "";
    at += entry.size();
    std::size_t end = at;
    while (end < log.size() && std::isdigit(static_cast<unsigned char>(log[end])))
        ++end;
    return log.substr(at, end - at);
}

// Lines of standard error and of the log kept in a report.
constexpr std::size_t ERROR_LINES = 200;
constexpr std::size_t LOG_LINES = 60;

namespace detail {

// The run's seed, so that it can be replayed.
inline std::string SeedPart(const std::string& log)
{
    const std::string seed = Seed(log);
    return "--- random seed ---\n" + (seed.empty() ? std::string("(none logged)\n")
                                                   : seed + " (a run the test starts in a child replays it with " +
                                                         SEED_VARIABLE + "=" + seed + ")\n");
}

// What the program said last.
inline std::string LastWords(const std::string& standardError, const std::string& log)
{
    return "--- standard error ---\n" + Tail(standardError, ERROR_LINES) + "--- log ---\n" + Tail(log, LOG_LINES);
}

} // namespace detail

// The report of a program that died of the signal (0: it exited) or whose
// sanitizer reported a fault.
inline std::string Report(int signal, const std::string& standardError, const std::string& log)
{
    std::string report;
    if (signal != 0) {
        const char* name = sigabbrev_np(signal);
        report = "the program was killed by signal " + std::to_string(signal) + " (SIG" +
                 std::string(name != nullptr ? name : "?") + ")\n";
    } else {
        report = "the program's sanitizer reported a fault\n";
    }
    report += detail::SeedPart(log);
    std::string backtrace = Backtrace(standardError);
    report += "--- backtrace ---\n" + (backtrace.empty() ? std::string("(none written)\n") : backtrace);
    return report + detail::LastWords(standardError, log);
}

// The report of a program that ran past its time and was killed: where each
// of its threads (and of whatever it started) waited when it was given up.
inline std::string HangReport(std::chrono::seconds limit, const std::string& stacks, const std::string& standardError,
                              const std::string& log)
{
    return "the program did not end within " + std::to_string(limit.count()) + " s\n" + detail::SeedPart(log) +
           "--- the stacks of its threads, read before it was killed ---\n" + stacks +
           detail::LastWords(standardError, log);
}

} // namespace crashreport
