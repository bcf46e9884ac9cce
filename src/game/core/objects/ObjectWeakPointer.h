#pragma once
#include "game/core/objects/ObjectPointerBase.h"
#include "game/core/objects/ObjectSmartPointer.h"

// A weak link: does not own the object and may outlive it. After the object is
// gone it can still be copied, assigned and released, but not dereferenced.
template <class T>
class ObjectWeakPointer : public ObjectPointerBase<T> {
public:
    ObjectWeakPointer() = default;

    ObjectWeakPointer(T* object)
    {
        if (object == NULL)
            return;
        _info = this->RecordOf(object);
        ASSERT(_info != NULL);
        if (_info == NULL)
            return;
        ASSERT(_info->_hardLinkCount >= 0);
        ASSERT(_info->_weakLinkCount >= 0);
        if (_info->_hardLinkCount < 0 || _info->_weakLinkCount < 0) {
            _info = NULL;
            return;
        }
        _object = object;
        ++_info->_weakLinkCount;
        ASSERT(_info->_weakLinkCount > 0);
    }

    ObjectWeakPointer(const ObjectWeakPointer& copy) : ObjectPointerBase<T>() { Take(copy); }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    ObjectWeakPointer(const ObjectWeakPointer<U>& copy)
    {
        Take(copy);
    }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    ObjectWeakPointer(const ObjectSmartPointer<U>& copy)
    {
        Take(copy);
    }

    ~ObjectWeakPointer() noexcept(false) { Release(); }

    ObjectWeakPointer& operator=(const ObjectWeakPointer& copy) { return Assign(copy); }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    ObjectWeakPointer& operator=(const ObjectWeakPointer<U>& copy)
    {
        return Assign(copy);
    }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    ObjectWeakPointer& operator=(const ObjectSmartPointer<U>& copy)
    {
        return Assign(copy);
    }

    // A weak link to the same (living) object as a U; the object must be a U.
    template <class U>
    ObjectWeakPointer<U> DynamicCast() const
    {
        if (_object == NULL)
            return ObjectWeakPointer<U>();
        ASSERT(_info != NULL);
        if (_info == NULL)
            return ObjectWeakPointer<U>();
        ASSERT(_info->_hardLinkCount >= 0);
        if (_info->_hardLinkCount < 0)
            return ObjectWeakPointer<U>();
        U* object = dynamic_cast<U*>(_object);
        ASSERT(object != NULL);
        return ObjectWeakPointer<U>(object);
    }

    // Lets go of the object, as assigning an empty pointer does.
    void Reset()
    {
        ObjectWeakPointer held;
        this->Swap(held);
    }

private:
    using ObjectPointerBase<T>::_object;
    using ObjectPointerBase<T>::_info;

    template <class>
    friend class ObjectSmartPointer;
    template <class>
    friend class ObjectWeakPointer;
    template <class>
    friend class UsingPointer;

    template <class U>
    void Take(const ObjectPointerBase<U>& copy)
    {
        if (copy._object == NULL) {
            ASSERT(copy._info == NULL);
            return;
        }
        ASSERT(copy._info != NULL);
        if (copy._info == NULL)
            return;
        ASSERT(copy._info->_weakLinkCount >= 0);
        if (copy._info->_weakLinkCount < 0)
            return;
        _object = this->Convert(copy._object, copy._info);
        _info = copy._info;
        ++_info->_weakLinkCount;
        ASSERT(_info->_weakLinkCount > 0);
    }

    template <class U>
    ObjectWeakPointer& Assign(const ObjectPointerBase<U>& copy)
    {
        if (_info == copy._info) {
            // A dead object converted through a virtual base keeps only a marker
            // address, so the objects are compared while they live.
            if (_info == NULL || _info->_hardLinkCount >= 0)
                ASSERT(_object == copy._object);
            return *this;
        }
        ObjectWeakPointer held;
        held.Take(copy);
        this->Swap(held);
        return *this;
    }

    void Release()
    {
        if (_info == NULL)
            return;
        ASSERT(_info->_weakLinkCount > 0);
        if (_info->_weakLinkCount <= 0)
            return;
        // The last weak link of a dead object frees the record.
        if (--_info->_weakLinkCount == 0 && _info->_hardLinkCount == -1)
            delete _info;
    }
};
