#pragma once
#include <string>

// Held while a file is read or changed through the names of its safe save
// (N, N.new, N.bak): two programs started together, one per screen, over one
// home save one store, and each save's steps would take the other's files.
// The lock is on the folder that holds the file, exclusive between processes,
// and goes with the process however that ends (flock's). It needs no write
// access: a read-only folder locks too. A folder this thread already holds is
// held again at once, so the locks of a sequence's steps nest inside it.
namespace win32 {

class SaveLock {
public:
    // Waits until the folder of the file is locked. Where it cannot be (a
    // folder that does not exist, a file system without locks), the work goes
    // on unlocked, as it would alone.
    explicit SaveLock(const std::string& fileName);
    ~SaveLock() { Release(); }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool IsHeld() const { return _held; }
    // Lets the others go before the object does (before a failure box that
    // waits for a person).
    void Release();

private:
    bool _held = false;
    unsigned long long _device = 0;
    unsigned long long _inode = 0;
};

} // namespace win32
