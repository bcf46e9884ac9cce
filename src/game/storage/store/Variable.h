#pragma once
#include "game/storage/store/ReadVariable.h"

// A value that code polls and also writes.
template <class T>
class Variable : public ReadVariable<T> {
public:
    virtual void SetValue(const T& value) = 0;
};
