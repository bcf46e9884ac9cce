#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <type_traits>
#include <utility>

namespace using_detail {

template <class T, class = void>
struct CountsReferences : std::false_type {
};
template <class T>
struct CountsReferences<
    T, std::void_t<decltype(std::declval<T&>().AddReference()), decltype(std::declval<T&>().RemoveReference())>>
    : std::true_type {
};

template <class T, class = void>
struct CountsUsers : std::false_type {
};
template <class T>
struct CountsUsers<T, std::void_t<decltype(std::declval<T&>().AddUser()), decltype(std::declval<T&>().RemoveUser())>>
    : std::true_type {
};

} // namespace using_detail

// How a using link starts and ends a use of its target: AddReference and
// RemoveReference (textures, value listeners), else AddUser and RemoveUser
// (animations). A target with other names specialises this.
template <class T>
struct UsingPointerUse {
    static void Begin(T* object)
    {
        if constexpr (using_detail::CountsReferences<T>::value) {
            object->AddReference();
        } else {
            static_assert(using_detail::CountsUsers<T>::value, "a using target counts its users");
            object->AddUser();
        }
    }
    static void End(T* object)
    {
        if constexpr (using_detail::CountsReferences<T>::value)
            object->RemoveReference();
        else
            object->RemoveUser();
    }
};

// A weak link that also counts one use of its target while it holds it, so
// that the target is loaded exactly while somebody uses it.
template <class T>
class UsingPointer {
public:
    UsingPointer() = default;
    UsingPointer(const UsingPointer& other) : _pointer(other._pointer) { BeginUse(); }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    UsingPointer(const UsingPointer<U>& other) : _pointer(other._pointer)
    {
        BeginUse();
    }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    UsingPointer(const ObjectWeakPointer<U>& pointer) : _pointer(pointer)
    {
        BeginUse();
    }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    UsingPointer(const ObjectSmartPointer<U>& pointer) : _pointer(pointer)
    {
        BeginUse();
    }

    ~UsingPointer() noexcept(false)
    {
        if (_pointer != NULL) {
            EndUse();
            _pointer = ObjectWeakPointer<T>();
        }
    }

    // The old target's use ends before the new one's begins; the same target
    // keeps its count untouched.
    UsingPointer& operator=(ObjectWeakPointer<T> pointer)
    {
        if (pointer._object == _pointer._object)
            return *this;
        if (_pointer != NULL)
            EndUse();
        _pointer = pointer;
        BeginUse();
        return *this;
    }
    UsingPointer& operator=(const UsingPointer& other) { return *this = other._pointer; }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    UsingPointer& operator=(const ObjectWeakPointer<U>& pointer)
    {
        return *this = ObjectWeakPointer<T>(pointer);
    }
    template <class U, class = pointer_detail::EnableIfUpcast<U, T>>
    UsingPointer& operator=(const ObjectSmartPointer<U>& pointer)
    {
        return *this = ObjectWeakPointer<T>(pointer);
    }

    // Every access goes through a weak copy, which checks that the target lives.
    ObjectWeakPointer<T> operator->() const
    {
        ASSERT(_pointer != NULL);
        return _pointer;
    }

    bool operator==(const void* second) const
    {
        ASSERT(second == NULL);
        return _pointer == NULL;
    }
    bool operator!=(const void* second) const
    {
        ASSERT(second == NULL);
        return _pointer != NULL;
    }
    template <class U>
    bool operator<(const UsingPointer<U>& other) const
    {
        return _pointer < other._pointer;
    }

    const ObjectWeakPointer<T>& GetPointer() const { return _pointer; }

private:
    template <class>
    friend class UsingPointer;

    void BeginUse()
    {
        if (_pointer != NULL) {
            if (T* object = LiveTarget())
                UsingPointerUse<T>::Begin(object);
        }
    }
    void EndUse()
    {
        if (T* object = LiveTarget())
            UsingPointerUse<T>::End(object);
    }

    // The held object once operator-> has checked it; NULL when it is gone, which
    // the check lets through only while an exception propagates: a dead target's
    // count is then left alone instead of being called on freed memory.
    T* LiveTarget() const
    {
        T* object = _pointer.operator->();
        const LinkInfo* info = _pointer.GetLinkInfo();
        if (object == NULL || info == NULL || info->_hardLinkCount < 0)
            return NULL;
        return object;
    }

    ObjectWeakPointer<T> _pointer;
};
