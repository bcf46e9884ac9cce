#pragma once
#include "game/core/objects/Interface.h"

// Watches one stored value. A value never calls its listeners: it holds each one
// through a UsingPointer, and the listener hears of a change when that use ends
// (the value was set, also to an equal value, undefined or destroyed, or the active
// player changed). A told listener is no longer registered and must register again
// to hear of the next change.
class PermanentValueListener : public virtual Interface {
public:
    PermanentValueListener() = default;
    ~PermanentValueListener() noexcept(false) override;

    // The begin-use and end-use operations of UsingPointer<PermanentValueListener>.
    void AddReference();
    void RemoveReference();

    int GetReferenceCount() const { return _referenceCount; }

protected:
    virtual void OnValueChanged() = 0;

private:
    int _referenceCount = 0;
};
