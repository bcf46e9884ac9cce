#pragma once
#include <list>
#include <string>

// Messages to send later: each waits its delay out in the owner's updates and
// is then sent once. A message marked for an existing receiver only is dropped
// when nobody holds that name by then, so a screen without the receiver (the
// screensaver has no shop) does not fail on it.
class TimedMessageQueue {
public:
    void Add(const std::string& receiver, const std::string& message, float delay, bool onlyIfReceiverExists);
    // Sends, in the order queued, every message whose delay has run out.
    void Update(float dt);
    void Clear() { _entries.clear(); }
    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        std::string receiver;
        std::string message;
        float delay;
        bool onlyIfReceiverExists;
    };
    std::list<Entry> _entries;
};
