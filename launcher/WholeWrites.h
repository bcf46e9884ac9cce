#pragma once
#include <string>

// Writes of the launcher's files that leave each file whole, or as it was: a
// write cut short (a full disk, a file size limit, a stop) would otherwise
// leave a later start a broken file where it had a good one.
namespace launcher {

// Writes all the bytes to the descriptor, going on after interruptions;
// false when a write fails or writes nothing.
bool WriteAll(int fd, const std::string& bytes);

// A new file with the bytes (closed to others), flushed, then moved over the
// name: the name never holds a part of it. On failure errno says why (0: the
// write fell short).
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// The reason of a failed write by its errno value, for a person.
std::string WriteFailureReason(int error);

} // namespace launcher
