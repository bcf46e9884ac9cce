#pragma once
#include "game/core/objects/ObjectPointerBase.h"
#include "game/core/objects/ObjectWeakPointer.h"

// A hard link: owns the object, and the last one to go deletes it.
template <class T>
class ObjectSmartPointer : public ObjectPointerBase<T> {
public:
    ObjectSmartPointer() = default;

    // Adopts a new object; further hard links must be copies.
    ObjectSmartPointer(T* object)
    {
        if (object == NULL)
            return;
        _info = this->RecordOf(object);
        ASSERT(_info != NULL);
        if (_info == NULL)
            return;
        ASSERT(_info->_hardLinkCount == 0);
        if (_info->_hardLinkCount < 0) {
            _info = NULL;
            return;
        }
        _object = object;
        ++_info->_hardLinkCount;
        ASSERT(_info->_hardLinkCount > 0);
    }

    ObjectSmartPointer(const ObjectSmartPointer& copy) : ObjectPointerBase<T>() { Take(copy); }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    ObjectSmartPointer(const ObjectSmartPointer<U>& copy)
    {
        Take(copy);
    }
    // The object must still be alive.
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    ObjectSmartPointer(const ObjectWeakPointer<U>& copy)
    {
        Take(copy);
    }

    ~ObjectSmartPointer() noexcept(false) { Release(); }

    ObjectSmartPointer& operator=(const ObjectSmartPointer& copy) { return Assign(copy); }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    ObjectSmartPointer& operator=(const ObjectSmartPointer<U>& copy)
    {
        return Assign(copy);
    }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    ObjectSmartPointer& operator=(const ObjectWeakPointer<U>& copy)
    {
        return Assign(copy);
    }

    // One more hard link to the same object, as a U; the object must be a U.
    template <class U>
    ObjectSmartPointer<U> DynamicCast() const
    {
        ObjectSmartPointer<U> result;
        if (_object == NULL)
            return result;
        U* object = dynamic_cast<U*>(_object);
        ASSERT(object != NULL);
        if (object == NULL)
            return result;
        ASSERT(_info != NULL);
        if (_info == NULL)
            return result;
        int prevHardLinkCount = _info->_hardLinkCount;
        ASSERT(prevHardLinkCount > 0);
        if (prevHardLinkCount <= 0)
            return result;
        // The object is adopted afresh as a U, which finds the same record through
        // U's Object part, and the other links are counted back in afterwards.
        _info->_hardLinkCount = 0;
        ObjectSmartPointer<U> adopted(object);
        ASSERT(_info->_hardLinkCount == 1);
        _info->_hardLinkCount += prevHardLinkCount;
        ASSERT(_info->_hardLinkCount > 0);
        return adopted;
    }

    // Lets go of the object, as assigning an empty pointer does, without its
    // comparisons. The pointer is empty before the object can go, so a pointer
    // inside the object it deletes is never touched again.
    void Reset()
    {
        ObjectSmartPointer held;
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
        ASSERT(copy._info->_hardLinkCount >= 0);
        if (copy._info->_hardLinkCount < 0)
            return;
        _object = copy._object;
        _info = copy._info;
        ++_info->_hardLinkCount;
        ASSERT(_info->_hardLinkCount > 0);
    }

    template <class U>
    ObjectSmartPointer& Assign(const ObjectPointerBase<U>& copy)
    {
        T* object = this->Convert(copy._object, copy._info);
        if (object == _object) {
            ASSERT(_info == copy._info);
            return *this;
        }
        ASSERT(_info != copy._info);
        // The new link is taken before the old one goes: the source may live
        // inside the object that the release deletes.
        ObjectSmartPointer held;
        held.Take(copy);
        this->Swap(held);
        return *this;
    }

    void Release()
    {
        if (_object == NULL) {
            ASSERT(_info == NULL);
            return;
        }
        ASSERT(_info != NULL);
        if (_info == NULL)
            return;
        ASSERT(_info->_hardLinkCount > 0);
        if (_info->_hardLinkCount <= 0)
            return;
        if (--_info->_hardLinkCount == 0)
            delete static_cast<Object*>(_object);
    }
};
