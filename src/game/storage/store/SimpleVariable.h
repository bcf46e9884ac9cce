#pragma once
#include "game/storage/store/Variable.h"

// A value held in memory; it counts as changed until it is first read.
template <class T>
class SimpleVariable : public Variable<T> {
public:
    explicit SimpleVariable(const T& value) : _value(value), _isChanged(true) {}

    T GetValue() override
    {
        _isChanged = false;
        return _value;
    }

    bool IsChanged() override { return _isChanged; }

    void SetValue(const T& value) override
    {
        if (value == _value)
            return;
        _value = value;
        _isChanged = true;
    }

private:
    T _value;
    bool _isChanged;
};
