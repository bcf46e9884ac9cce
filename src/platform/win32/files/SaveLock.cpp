#include "platform/win32/files/SaveLock.h"

#include "platform/win32/files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win32 {

namespace {

// A folder this thread holds, with the number of locks on it. Another thread
// opens the folder itself, and flock keeps it out as it keeps out another
// process.
struct HeldFolder {
    unsigned long long device;
    unsigned long long inode;
    int fd;
    int count;
};

thread_local std::vector<HeldFolder> heldFolders;

std::vector<HeldFolder>::iterator FindHeld(unsigned long long device, unsigned long long inode)
{
    return std::find_if(heldFolders.begin(), heldFolders.end(),
                        [&](const HeldFolder& held) { return held.device == device && held.inode == inode; });
}

class ErrnoKeeper {
public:
    ErrnoKeeper() : _saved(errno) {}
    ~ErrnoKeeper() { errno = _saved; }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

private:
    int _saved;
};

std::string FolderOf(const std::string& fileName)
{
    std::string native = NativePath(fileName);
    std::string::size_type slash = native.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
}

} // namespace

SaveLock::SaveLock(const std::string& fileName)
{
    // The steps' callers read the reason of what fails from errno.
    ErrnoKeeper keeper;
    // Never inherited by a program this one starts: that would hold the lock
    // as long as it runs.
    int fd = open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        close(fd);
        return;
    }
    _device = info.st_dev;
    _inode = info.st_ino;
    auto held = FindHeld(_device, _inode);
    if (held != heldFolders.end()) {
        close(fd);
        ++held->count;
        _held = true;
        return;
    }
    int result;
    while ((result = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        close(fd);
        return;
    }
    heldFolders.push_back(HeldFolder{_device, _inode, fd, 1});
    _held = true;
}

void SaveLock::Release()
{
    if (!_held)
        return;
    _held = false;
    ErrnoKeeper keeper;
    auto held = FindHeld(_device, _inode);
    if (held == heldFolders.end() || --held->count > 0)
        return;
    // Closing the only descriptor of the folder ends the lock.
    close(held->fd);
    heldFolders.erase(held);
}

} // namespace win32
