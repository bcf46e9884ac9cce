#include "launcher/FileLock.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

namespace launcher {

namespace {

constexpr mode_t PRIVATE_FILE = 0600;
// Between two tries of a lock whose wait may be given up.
constexpr int RETRY_MILLISECONDS = 20;

std::atomic<int> heldLocks{0};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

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

FileLock::FileLock(const std::string& path, bool (*giveUp)())
{
    int fd = OpenForLock(path, _error);
    if (fd < 0)
        return;
    int result;
    if (giveUp == nullptr) {
        while ((result = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
    } else {
        // flock's own wait would go on after the signal that asks to give
        // up: the lock is tried, and the question asked, between short naps
        // (which the signal cuts short).
        while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EINTR || errno == EWOULDBLOCK)) {
            if (giveUp()) {
                errno = ECANCELED;
                break;
            }
            poll(nullptr, 0, RETRY_MILLISECONDS);
        }
    }
    if (result != 0) {
        _error = errno;
        close(fd);
        return;
    }
    _fd = fd;
    ++heldLocks;
}

FileLock::~FileLock()
{
    if (_fd < 0)
        return;
    close(_fd);
    --heldLocks;
}

bool FileLock::AnyHeld() { return heldLocks > 0; }

} // namespace launcher
