#pragma once
#include "game/core/objects/UseCount.h"
#include "game/core/failure/Assert.h"
#include "game/core/objects/ObjectWeakPointer.h"

class XmlElement;

// Loaded while at least one user holds it: the first use loads, the last unloads.
template <class T>
class ReferenceCountingTexture : public T {
public:
    explicit ReferenceCountingTexture(ObjectWeakPointer<XmlElement> description) : T(description) {}
    ~ReferenceCountingTexture() noexcept(false) override
    {
        // A texture still in use gives its device texture back before the
        // report, so that nothing is left behind when the report throws.
        bool unused = _users.Get() == 0;
        if (!unused) {
            _users.Clear();
            this->Unload();
        }
        ASSERT_TEXT(unused, "_referenceCount == 0");
    }

    // A load whose failure its caller survives (the report throws) counts no
    // user: the user that asked never came to hold it, and nothing would let
    // go of that use again, so the texture would unload what it never loaded.
    void AddReference() override
    {
        if (!_users.Add())
            return;
        try {
            this->Load();
        } catch (...) {
            _users.Remove();
            throw;
        }
    }

    void RemoveReference() override
    {
        if (_users.Remove())
            this->Unload();
    }

    int GetReferenceCount() const { return _users.Get(); }

private:
    UseCount _users;
};
