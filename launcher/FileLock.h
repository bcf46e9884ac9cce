#pragma once
#include <string>

// An exclusive lock between the launchers of one user, held for the object's
// life: the desktop's screensaver starts one launcher per screen at the same
// moment, over one home. The lock is flock's, so it goes with the process
// however that ends, and it needs no write access: a lock file that exists
// locks in a folder that has become read-only.
namespace launcher {

class FileLock {
public:
    // Waits until the lock is held, or fails (Error() says why). The lock
    // file is made (private, never through a link) when missing. With
    // giveUp, the wait ends once it answers true (the launcher was asked to
    // stop while another one held the lock, which an unpack on a busy
    // machine holds for many seconds): Error() is then ECANCELED.
    explicit FileLock(const std::string& path, bool (*giveUp)() = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool IsHeld() const { return _fd >= 0; }
    // Whether this process holds any of them now: what it does meanwhile is
    // to be finished, not cut by a stop. Safe in a signal handler.
    static bool AnyHeld();
    // The system's error number of what failed; 0 while the lock is held.
    int Error() const { return _error; }

private:
    int _fd = -1;
    int _error = 0;
};

} // namespace launcher
