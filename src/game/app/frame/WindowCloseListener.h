#pragma once
#include "game/core/objects/Interface.h"

// An object that holds something the player has been granted but that only a
// later press of theirs would credit to the store (a finished level's money,
// shown on its statistics, is added by their OK). While it lives it is told
// at the game's close (the window's close box, a stop signal, a lost display)
// before the store is saved, so that it can credit it then.
class WindowCloseListener : public virtual Interface {
public:
    WindowCloseListener();
    ~WindowCloseListener() noexcept(false) override;

    virtual void BeforeCloseSave() = 0;

    // Tells every listener alive, in the order they came; a listener that goes
    // while another is told is not told.
    static void NotifyBeforeCloseSave();
};
