#pragma once
#include "game/hiddenobject/items/ISpyItems.h"

#include <string>
#include <vector>

// Makes the next hint land on one group's things: every other thing a
// seahorse could be sent to is held, with the hold the game itself puts on a
// thing while a seahorse is on its way there, until the hold is let go.
class HintHold {
public:
    HintHold(const ISpyItems::ItemList& items, const std::string& group)
    {
        for (const auto& item : items)
            if (item->IsWanted() && !item->IsHint() && !item->IsFound() && !item->IsHintLocked() &&
                item->GetGroup() != group) {
                item->LockHint();
                _held.push_back(item);
            }
    }
    ~HintHold() { Release(); }
    HintHold(const HintHold&) = delete;
    HintHold& operator=(const HintHold&) = delete;

    void Release()
    {
        // A level left before the hold ends has taken its things with it.
        for (ObjectWeakPointer<ISpyItem>& item : _held)
            if (item != NULL)
                item->UnlockHint();
        _held.clear();
    }

private:
    std::vector<ObjectWeakPointer<ISpyItem>> _held;
};
