#pragma once
#include "game/core/Assert.h"
#include "game/core/ObjectWeakPointer.h"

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
        bool unused = _referenceCount == 0;
        if (!unused) {
            _referenceCount = 0;
            this->Unload();
        }
        ASSERT_TEXT(unused, "_referenceCount == 0");
    }

    void AddReference() override
    {
        ASSERT(_referenceCount >= 0);
        ++_referenceCount;
        ASSERT(_referenceCount > 0);
        if (_referenceCount == 1)
            this->Load();
    }

    void RemoveReference() override
    {
        ASSERT(_referenceCount > 0);
        if (_referenceCount <= 0)
            return;
        --_referenceCount;
        ASSERT(_referenceCount >= 0);
        if (_referenceCount == 0)
            this->Unload();
    }

    int GetReferenceCount() const { return _referenceCount; }

private:
    int _referenceCount = 0;
};
