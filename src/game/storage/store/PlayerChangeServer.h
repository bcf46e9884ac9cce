#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <set>

class PlayerChangeListener;

// Keeps every live PlayerChangeListener (without owning them) and tells them,
// in the order of their addresses, before and after the active player changes
// and around every commit of the store.
class PlayerChangeServer {
public:
    static void AddListener(ObjectWeakPointer<PlayerChangeListener> listener);
    static void RemoveListener(ObjectWeakPointer<PlayerChangeListener> listener);
    static void NotifyBeforePlayerChange();
    static void NotifyAfterPlayerChange();

    static std::size_t GetListenerCount();

private:
    using ListenerSet = std::set<ObjectWeakPointer<PlayerChangeListener>>;
    static ListenerSet& Listeners();
    // Listeners that joined while a notification runs; it passes them over even
    // when one took the address of a listener that left.
    static ListenerSet& Joined();
    static int& Nesting();
    template <class Call>
    static void NotifyAll(Call call);
};
