#pragma once
#include <string>

namespace win32 {

// Makes the file's content durable: after a power cut it is either all there or
// not there at all. False when the file cannot be opened or flushed.
bool FlushFileToDisk(const std::string& path);

// Makes the entries of the folder that holds the file durable (renames, creations).
bool FlushFolderOfFile(const std::string& path);

} // namespace win32
