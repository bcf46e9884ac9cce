#pragma once
#include <cstddef>
#include <string>

// What a person reads when a file cannot be used: the file's name, what was
// asked of it in words, and the system's reason when it gave one (an errno
// value; 0 for none). Every file helper reports through these, so that the
// same failure reads the same wherever it happens.
namespace FileFailureText {

// The C runtime's mode in words: "rb" is "reading", "w" "writing", "a+"
// "appending and reading"; "" for a mode it does not know.
std::string ModeInWords(const std::string& mode);

// "Storage.xml.new cannot be opened for writing: Permission denied".
std::string Opening(const std::string& fileName, const std::string& mode, int reason);

// A read that got fewer bytes than it wanted: the system's reason, or that
// the file ended first.
std::string Reading(const std::string& fileName, std::size_t wanted, std::size_t read, int reason);

// A write that took fewer bytes than it was given.
std::string Writing(const std::string& fileName, std::size_t wanted, std::size_t written, int reason);

// What the close could not write of what the runtime still buffered.
std::string Closing(const std::string& fileName, int reason);

std::string Renaming(const std::string& from, const std::string& to, int reason);

} // namespace FileFailureText
