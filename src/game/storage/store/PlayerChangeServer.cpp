#include "game/storage/store/PlayerChangeServer.h"

#include "game/core/failure/Assert.h"
#include "game/storage/store/PlayerChangeListener.h"

#include <vector>

PlayerChangeServer::ListenerSet& PlayerChangeServer::Listeners()
{
    // Built on first use and never destroyed: listeners may be created by static
    // initialisers, and a global that holds one may let it go at exit after
    // every static of this file is gone.
    static ListenerSet* _listeners = new ListenerSet;
    return *_listeners;
}

PlayerChangeServer::ListenerSet& PlayerChangeServer::Joined()
{
    static ListenerSet* joined = new ListenerSet;
    return *joined;
}

int& PlayerChangeServer::Nesting()
{
    static int nesting = 0;
    return nesting;
}

void PlayerChangeServer::AddListener(ObjectWeakPointer<PlayerChangeListener> listener)
{
    ListenerSet& _listeners = Listeners();
    ASSERT(_listeners.find(listener) == _listeners.end());
    _listeners.insert(listener);
    if (Nesting() > 0)
        Joined().insert(listener);
}

void PlayerChangeServer::RemoveListener(ObjectWeakPointer<PlayerChangeListener> listener)
{
    ListenerSet& _listeners = Listeners();
    auto i = _listeners.find(listener);
    ASSERT(i != _listeners.end());
    if (i != _listeners.end())
        _listeners.erase(i);
    Joined().erase(listener);
}

template <class Call>
void PlayerChangeServer::NotifyAll(Call call)
{
    // A listener may create or destroy listeners while it is told. The walk goes
    // over the set as it was when the notification began and skips whoever has
    // left it since; listeners that joined meanwhile wait for the next one. The
    // pool hands a freed address to the next object, so a new listener can stand
    // where a departed one stood: the joined set tells them apart.
    struct Round {
        Round() { ++Nesting(); }
        ~Round()
        {
            if (--Nesting() == 0)
                Joined().clear();
        }
    } round;
    ListenerSet& _listeners = Listeners();
    std::vector<ObjectWeakPointer<PlayerChangeListener>> order(_listeners.begin(), _listeners.end());
    for (const auto& listener : order) {
        auto live = _listeners.find(listener);
        if (live == _listeners.end() || Joined().count(listener) != 0)
            continue;
        ObjectWeakPointer<PlayerChangeListener> target = *live;
        call(target);
    }
}

void PlayerChangeServer::NotifyBeforePlayerChange()
{
    NotifyAll([](ObjectWeakPointer<PlayerChangeListener>& listener) { listener->BeforePlayerChange(); });
}

void PlayerChangeServer::NotifyAfterPlayerChange()
{
    NotifyAll([](ObjectWeakPointer<PlayerChangeListener>& listener) { listener->AfterPlayerChange(); });
}

std::size_t PlayerChangeServer::GetListenerCount() { return Listeners().size(); }
