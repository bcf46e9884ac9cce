#pragma once
#include "game/core/failure/Assert.h"

// Shared ownership of a plain object (not an Object): the co-owners form a
// ring, and the last one to leave deletes the object.
template <class T>
class SimpleSmartPointer {
public:
    SimpleSmartPointer() = default;

    SimpleSmartPointer(T* object)
    {
        ASSERT(object != NULL);
        if (object == NULL)
            return;
        _object = object;
        _prev = this;
        _next = this;
    }

    SimpleSmartPointer(const SimpleSmartPointer& source) { Join(source); }

    ~SimpleSmartPointer() noexcept(false) { Leave(); }

    SimpleSmartPointer& operator=(const SimpleSmartPointer& source)
    {
        if (source._object == _object)
            return *this;
        // Join the new ring before leaving the old one: the source may live in
        // the object that leaving deletes.
        SimpleSmartPointer held;
        held.Join(*this);
        Leave();
        _prev = _next = NULL;
        _object = NULL;
        Join(source);
        return *this;
    }

    T* operator->() const
    {
        ASSERT(_object != NULL);
        return _object;
    }

private:
    void Join(const SimpleSmartPointer& source)
    {
        if (source._object == NULL)
            return;
        _object = source._object;
        _prev = const_cast<SimpleSmartPointer*>(&source);
        _next = source._next;
        source._next->_prev = this;
        source._next = this;
    }

    void Leave()
    {
        if (_next == NULL)
            return;
        if (_next == this) {
            ASSERT(_prev == this);
            T* object = _object;
            _prev = _next = NULL;
            _object = NULL;
            delete object;
        } else {
            ASSERT(_prev != this);
            _prev->_next = _next;
            _next->_prev = _prev;
            _prev = _next = NULL;
            _object = NULL;
        }
    }

    // Copying from a const owner still links it to the new one.
    mutable SimpleSmartPointer* _prev = NULL;
    mutable SimpleSmartPointer* _next = NULL;
    T* _object = NULL;
};
