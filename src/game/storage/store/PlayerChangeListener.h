#pragma once
#include "game/core/objects/Interface.h"

// An object that keeps per-player state in memory. It is registered with the
// PlayerChangeServer for its whole life and is told before and after the active
// player changes and around every commit of the store: before, it writes its
// state into the active player's variables; after, it takes up the (new) active
// player's state. Subclasses call AllowDestruction first in their destructors,
// so that an object going away stores its state as it would before a change.
class PlayerChangeListener : public virtual Interface {
public:
    PlayerChangeListener();
    ~PlayerChangeListener() noexcept(false) override;

    virtual void BeforePlayerChange() = 0;
    virtual void AfterPlayerChange() = 0;

protected:
    void AllowDestruction();

private:
    bool _isDestructorAllowed = false;
};
