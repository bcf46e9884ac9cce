#pragma once
#include "game/core/objects/Interface.h"

// A value that code polls: when IsChanged answers true, it takes GetValue.
template <class T>
class ReadVariable : public virtual Interface {
public:
    virtual T GetValue() = 0;
    // Whether the value differs from what GetValue last returned.
    virtual bool IsChanged() = 0;
};
