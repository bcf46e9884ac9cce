/*
 * Counts the uses of a listener and reports a change when the last one ends: going from 2 to 1 is
 * silent, 1 to 0 calls OnValueChanged.
 */
#include "game/storage/store/PermanentValueListener.h"

#include "game/core/failure/Assert.h"

PermanentValueListener::~PermanentValueListener() noexcept(false) { ASSERT(_referenceCount == 0); }

void PermanentValueListener::AddReference()
{
    ASSERT(_referenceCount >= 0);
    ++_referenceCount;
    ASSERT(_referenceCount > 0);
}

void PermanentValueListener::RemoveReference()
{
    ASSERT(_referenceCount > 0);
    --_referenceCount;
    ASSERT(_referenceCount >= 0);
    if (_referenceCount == 0)
        OnValueChanged();
}
