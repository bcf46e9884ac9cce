#include "launcher/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace launcher {

namespace {

constexpr mode_t PRIVATE_FILE = 0600;

int OpenForLock(const std::string& path, int& error)
{
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, PRIVATE_FILE);
    if (fd >= 0)
        return fd;
    // Where nothing can be made (a read-only home), the lock file of an
    // earlier start still locks.
    error = errno;
    fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        error = 0;
    return fd;
}

} // namespace

FileLock::FileLock(const std::string& path)
{
    int fd = OpenForLock(path, _error);
    if (fd < 0)
        return;
    int result;
    while ((result = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        _error = errno;
        close(fd);
        return;
    }
    _fd = fd;
}

FileLock::~FileLock()
{
    if (_fd >= 0)
        close(_fd);
}

} // namespace launcher
