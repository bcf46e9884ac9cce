#pragma once
#include <string>

namespace win32 {

// The short form of an existing file's or folder's path. There are no 8.3
// names here; the one form that every way of naming a file agrees on is its
// canonical absolute path (links resolved, "." and ".." gone, the case as it
// is on disk), so that is the short form. The two-call form of
// GetCurrentDirectory: with a buffer too small (or none) answers the length
// needed including the terminating zero; otherwise copies and answers the
// length without it. 0 when the path does not exist (the error is set).
unsigned GetShortPathName(const std::string& longPath, char* buffer, unsigned bufferLength);

} // namespace win32
