#pragma once
#include "game/core/objects/Interface.h"

// Objects of the object model that count their destructions, for tests of
// link counting.
class CountedObject : public Interface {
public:
    explicit CountedObject(int* destroyed = nullptr) : _destroyed(destroyed) {}
    ~CountedObject() noexcept(false) override
    {
        if (_destroyed)
            ++*_destroyed;
    }

    int _value = 0;

private:
    int* _destroyed;
};

class DerivedCountedObject : public CountedObject {
public:
    using CountedObject::CountedObject;
    int _extra = 7;
};

class UnrelatedObject : public Interface {
public:
    double _payload[3] = {};
};
