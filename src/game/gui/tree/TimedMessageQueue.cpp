/*
 * Counts each waiting message down by the time passed and sends it once its delay reaches zero or
 * less. With updates of 0.25, a delay of 0.5 goes out on the second.
 */
#include "game/gui/tree/TimedMessageQueue.h"

#include "game/app/messages/MessageServer.h"

void TimedMessageQueue::Add(const std::string& receiver, const std::string& message, float delay,
                            bool onlyIfReceiverExists)
{
    _entries.push_back(Entry{receiver, message, delay, onlyIfReceiverExists});
}

void TimedMessageQueue::Update(float dt)
{
    // A receiver may queue more from its handling: take the due ones out first.
    std::list<Entry> due;
    for (auto entry = _entries.begin(); entry != _entries.end();) {
        entry->delay -= dt;
        // The iterator steps on before splice moves its node away, so the walk stays in the
        // waiting list.
        if (entry->delay <= 0)
            due.splice(due.end(), _entries, entry++);
        else
            ++entry;
    }
    for (const Entry& entry : due) {
        if (entry.onlyIfReceiverExists && !MessageServer::IsReceiver(entry.receiver))
            continue;
        MessageServer::SendMessage(entry.receiver, entry.message);
    }
}
