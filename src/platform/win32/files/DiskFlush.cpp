/*
 * Pushes a file's content or its folder's entries out to disk with fsync: both calls map the
 * program path through NativePath and open a descriptor just for the flush.
 */
#include "platform/win32/files/DiskFlush.h"

#include "platform/win32/files/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

namespace win32 {

namespace {

bool FlushPath(const std::string& path, int flags)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

} // namespace

bool FlushFileToDisk(const std::string& path) { return FlushPath(NativePath(path), O_RDONLY); }

bool FlushFolderOfFile(const std::string& path)
{
    std::string native = NativePath(path);
    std::string::size_type slash = native.rfind('/');
    // "a.dat" gives ".", "/a.dat" gives "/" and "x/a.dat" gives "x".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    return FlushPath(folder, O_RDONLY | O_DIRECTORY);
}

} // namespace win32
