/*
 * Holds a grid as one owned heap array of row arrays. Copying duplicates the rows, while moving
 * hands the array over and leaves the source empty. Both assignments build a temporary and swap
 * with it, so the old rows are freed by the temporary's destructor. An empty grid is a null array
 * with size 0, and indexing checks against that size.
 */
#pragma once
#include "game/core/Assert.h"
#include "game/core/DynamicArray.h"

#include <type_traits>
#include <utility>

// A grid of rows of equal length: grid[i][j] is element j of row i.
template <class T>
class DynamicArray2D {
public:
    DynamicArray2D() = default;
    DynamicArray2D(const DynamicArray2D& other) { CopyFrom(other); }
    DynamicArray2D(DynamicArray2D&& other) noexcept
        : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0))
    {
    }
    ~DynamicArray2D() noexcept(std::is_nothrow_destructible<T>::value) { delete[] _data; }

    DynamicArray2D& operator=(const DynamicArray2D& other)
    {
        if (this != &other) {
            DynamicArray2D copy(other);
            Swap(copy);
        }
        return *this;
    }
    DynamicArray2D& operator=(DynamicArray2D&& other) noexcept(std::is_nothrow_destructible<T>::value)
    {
        DynamicArray2D taken(std::move(other));
        Swap(taken);
        return *this;
    }

    DynamicArray<T>& operator[](int pos)
    {
        ASSERT(0 <= pos && pos < _size);
        if (0 <= pos && pos < _size)
            return _data[pos];
        return Spare();
    }
    const DynamicArray<T>& operator[](int pos) const { return const_cast<DynamicArray2D&>(*this)[pos]; }

    // The number of rows; a row's length is its own size().
    int size() const { return _size; }

    // Old contents are dropped, not carried over. The value arrives as a copy, so it may be an
    // element of this same grid, whose rows are deleted before the new ones are filled.
    void Resize(int size, int size2, T value = T())
    {
        // The members are cleared before the delete, so a throwing element destructor leaves an
        // empty grid and no pointer to freed rows.
        DynamicArray<T>* old = _data;
        _data = nullptr;
        _size = 0;
        delete[] old;
        if (size == 0)
            return;
        ASSERT(size > 0);
        if (size < 0)
            return;
        _data = new DynamicArray<T>[size];
        _size = size;
        for (int i = 0; i < size; ++i)
            _data[i].Resize(size2, value);
    }

private:
    void CopyFrom(const DynamicArray2D& other)
    {
        if (other._size == 0)
            return;
        _data = new DynamicArray<T>[other._size];
        _size = other._size;
        for (int i = 0; i < _size; ++i)
            _data[i] = other._data[i];
    }

    void Swap(DynamicArray2D& other)
    {
        std::swap(_data, other._data);
        std::swap(_size, other._size);
    }

    // Only reached after a reported bad row while an exception is on its way.
    static DynamicArray<T>& Spare()
    {
        static DynamicArray<T> spare;
        // Emptied at each use, so nothing written through one bad index shows up at the next.
        spare = DynamicArray<T>();
        return spare;
    }

    DynamicArray<T>* _data = nullptr;
    int _size = 0;
};
