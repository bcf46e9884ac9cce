/*
 * Gives a texture class T a loading policy bound to the object's lifetime: the constructor loads
 * once the T part is complete, and the destructor unloads while that part still exists.
 */
#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/ObjectWeakPointer.h"

class XmlElement;

// Loaded from creation to destruction; its users are not counted.
template <class T>
class AlwaysLoadedTexture : public T {
public:
    enum { STATE_NOT_LOADED = 0, STATE_LOADED = 1, STATE_UNLOADED = 2 };

    explicit AlwaysLoadedTexture(ObjectWeakPointer<XmlElement> description) : T(description)
    {
        _state = STATE_NOT_LOADED;
        // If Load throws, the destructor does not run, so no Unload follows.
        this->Load();
        _state = STATE_LOADED;
    }

    ~AlwaysLoadedTexture() noexcept(false) override
    {
        ASSERT(_state == STATE_LOADED);
        if (_state == STATE_LOADED)
            this->Unload();
        _state = STATE_UNLOADED;
    }

    void AddReference() override {}
    void RemoveReference() override {}

private:
    int _state = STATE_NOT_LOADED;
};
