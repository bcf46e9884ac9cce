#pragma once
#include "game/core/failure/Assert.h"

// SIZE elements in place, with a check on every index.
template <class T, int SIZE>
class StaticArray {
public:
    T& operator[](int pos)
    {
        ASSERT(0 <= pos && pos < SIZE);
        if (0 <= pos && pos < SIZE)
            return _data[pos];
        return _data[0];
    }
    const T& operator[](int pos) const { return const_cast<StaticArray&>(*this)[pos]; }

    static constexpr int size() { return SIZE; }

private:
    T _data[SIZE] = {};
};
