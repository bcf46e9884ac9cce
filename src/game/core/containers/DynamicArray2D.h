#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/containers/DynamicArray.h"

// A grid of rows of equal length: grid[i][j] is element j of row i. The grid's
// own checks report from here; a bad place within a row reports from the row.
template <class T>
class DynamicArray2D {
public:
    DynamicArray<T>& operator[](int pos)
    {
        int _size = _rows.size(); // the name the check reports
        ASSERT(0 <= pos && pos < _size);
        if (0 <= pos && pos < _size)
            return _rows[pos];
        return Spare();
    }
    const DynamicArray<T>& operator[](int pos) const { return const_cast<DynamicArray2D&>(*this)[pos]; }

    // The number of rows; a row's length is its own size().
    int size() const { return _rows.size(); }

    void Resize(int size, int size2, T value = T())
    {
        _rows.Resize(0);
        if (size == 0)
            return;
        ASSERT(size > 0);
        if (size < 0)
            return;
        _rows.Resize(size);
        for (int i = 0; i < size; ++i)
            _rows[i].Resize(size2, value);
    }

private:
    // Only reached after a reported bad row while an exception is on its way.
    static DynamicArray<T>& Spare()
    {
        static DynamicArray<T> spare;
        spare = DynamicArray<T>();
        return spare;
    }

    DynamicArray<DynamicArray<T>> _rows;
};
