#include "launcher/SingleDialog.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace launcher {

namespace {

constexpr mode_t PRIVATE_FILE = 0600;
// Room for an X window id in decimal and its line end.
constexpr std::size_t ID_TEXT_SIZE = 32;
constexpr int DECIMAL = 10;

unsigned long ReadWindow(int fd)
{
    char text[ID_TEXT_SIZE] = {};
    ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return 0;
    return std::strtoul(text, nullptr, DECIMAL);
}

} // namespace

SingleDialog::SingleDialog(const std::string& lockFile)
{
    if (lockFile.empty())
        return;
    // Never through a link, never inherited by a program this one starts.
    int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, PRIVATE_FILE);
    if (fd < 0)
        fd = open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); // a folder become read-only
    if (fd < 0)
        return;
    int result;
    while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        // The id of an earlier dialog, ended, must not be taken for this one's.
        // (A file opened read-only keeps it: the next start then raises no
        // window, or one that is gone, which is refused.)
        int cleared = ftruncate(fd, 0);
        (void)cleared;
        _fd = fd;
        return;
    }
    _heldElsewhere = errno == EWOULDBLOCK;
    if (_heldElsewhere)
        _otherWindow = ReadWindow(fd);
    close(fd);
}

SingleDialog::~SingleDialog()
{
    if (_fd >= 0)
        close(_fd);
}

void SingleDialog::SetWindow(unsigned long window)
{
    if (_fd < 0)
        return;
    std::string text = std::to_string(window) + "\n";
    // A file that cannot be written: a later start ends without raising this one.
    bool written = ftruncate(_fd, 0) == 0 && pwrite(_fd, text.data(), text.size(), 0) == ssize_t(text.size());
    (void)written;
}

} // namespace launcher
