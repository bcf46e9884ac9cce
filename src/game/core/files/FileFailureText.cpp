/*
 * Builds the sentences for failed file operations from a file name, byte counts and an errno value
 * that the caller has already saved. Nothing here reads errno itself, so it must be captured
 * before other calls can change it. A reason of 0 changes the sentence rather than leaving a gap
 * in it.
 */
#include "game/core/files/FileFailureText.h"

#include <cstring>

namespace FileFailureText {

namespace {

// ": <the system's reason>", or nothing when there is none.
std::string Reason(int reason) { return reason != 0 ? std::string(": ") + std::strerror(reason) : std::string(); }

std::string Bytes(std::size_t done, std::size_t wanted, const char* what)
{
    return std::to_string(done) + " of " + std::to_string(wanted) + " bytes " + what;
}

} // namespace

// The letters b and t are dropped wherever they stand, so "rb+" and "r+b" both become "r+".
std::string ModeInWords(const std::string& mode)
{
    // The runtime's binary and text letters say nothing a person needs.
    std::string kind;
    for (char c : mode)
        if (c != 'b' && c != 't')
            kind += c;
    if (kind == "r")
        return "reading";
    if (kind == "w")
        return "writing";
    if (kind == "a")
        return "appending";
    if (kind == "r+")
        return "reading and writing";
    if (kind == "w+")
        return "writing and reading";
    if (kind == "a+")
        return "appending and reading";
    return "";
}

std::string Opening(const std::string& fileName, const std::string& mode, int reason)
{
    std::string words = ModeInWords(mode);
    // A mode without words is quoted as it was given, so the report still shows what was asked.
    std::string asked = words.empty() ? "in the mode \"" + mode + "\"" : "for " + words;
    return fileName + " cannot be opened " + asked + Reason(reason);
}

std::string Reading(const std::string& fileName, std::size_t wanted, std::size_t read, int reason)
{
    // With no reason, 3 bytes of 10 gives "it ends after 3 of the 10 bytes wanted"; with one, the
    // reason comes first and the counts follow in brackets.
    if (reason == 0)
        return fileName + " cannot be read: it ends after " + std::to_string(read) + " of the " +
               std::to_string(wanted) + " bytes wanted";
    return fileName + " cannot be read" + Reason(reason) + " (" + Bytes(read, wanted, "read") + ")";
}

std::string Writing(const std::string& fileName, std::size_t wanted, std::size_t written, int reason)
{
    // The counts follow a colon when there is no reason, and stand in brackets after the reason
    // otherwise.
    return fileName + " cannot be written" + (reason != 0 ? Reason(reason) + " (" : std::string(": ")) +
           Bytes(written, wanted, "written") + (reason != 0 ? ")" : "");
}

std::string Closing(const std::string& fileName, int reason)
{
    return "The end of " + fileName + " cannot be written" + Reason(reason);
}

std::string Renaming(const std::string& from, const std::string& to, int reason)
{
    return from + " cannot be renamed to " + to + Reason(reason);
}

} // namespace FileFailureText
