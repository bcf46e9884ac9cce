#pragma once
#include "game/core/failure/Assert.h"

#include <type_traits>
#include <utility>

// A run-time number of elements with a check on every index. Resize always
// starts afresh: the old elements go, new ones all take the given value.
template <class T>
class DynamicArray {
public:
    DynamicArray() = default;
    DynamicArray(const DynamicArray& other) { CopyFrom(other); }
    DynamicArray(DynamicArray&& other) noexcept
        : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0))
    {
    }
    ~DynamicArray() noexcept(std::is_nothrow_destructible<T>::value) { delete[] _data; }

    DynamicArray& operator=(const DynamicArray& other)
    {
        if (this != &other) {
            DynamicArray copy(other);
            Swap(copy);
        }
        return *this;
    }
    DynamicArray& operator=(DynamicArray&& other) noexcept(std::is_nothrow_destructible<T>::value)
    {
        DynamicArray taken(std::move(other));
        Swap(taken);
        return *this;
    }

    T& operator[](int pos)
    {
        ASSERT(0 <= pos && pos < _size);
        if (0 <= pos && pos < _size)
            return _data[pos];
        return Spare();
    }
    const T& operator[](int pos) const { return const_cast<DynamicArray&>(*this)[pos]; }

    int size() const { return _size; }

    // The value is taken by copy: it may be one of the elements about to go.
    void Resize(int size, T value = T())
    {
        T* old = _data;
        _data = nullptr;
        _size = 0;
        delete[] old;
        if (size == 0)
            return;
        ASSERT(size > 0);
        if (size < 0)
            return;
        _data = new T[size];
        _size = size;
        for (int i = 0; i < size; ++i)
            _data[i] = value;
    }

private:
    void CopyFrom(const DynamicArray& other)
    {
        if (other._size == 0)
            return;
        _data = new T[other._size];
        _size = other._size;
        for (int i = 0; i < _size; ++i)
            _data[i] = other._data[i];
    }

    void Swap(DynamicArray& other)
    {
        std::swap(_data, other._data);
        std::swap(_size, other._size);
    }

    // What a bad index yields once its report has returned, which happens only
    // while an exception is already on its way: never memory past the end.
    static T& Spare()
    {
        static T spare;
        spare = T();
        return spare;
    }

    T* _data = nullptr;
    int _size = 0;
};
