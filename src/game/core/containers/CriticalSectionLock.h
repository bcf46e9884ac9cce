#pragma once
#include <mutex>

// A lock that the program creates disabled and never enables: the services that
// carry one run on the program's one thread. Enabled, it is a working mutex.
class CriticalSectionLock {
public:
    CriticalSectionLock() = default;
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

    void Enter()
    {
        if (_enabled)
            _section.lock();
    }
    void Leave()
    {
        if (_enabled)
            _section.unlock();
    }

    std::recursive_mutex _section;
    bool _enabled = false;
};

class ScopedLock {
public:
    explicit ScopedLock(CriticalSectionLock& lock) : _lock(lock) { _lock.Enter(); }
    ~ScopedLock() { _lock.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSectionLock& _lock;
};
