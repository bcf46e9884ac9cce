#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/LinkInfo.h"
#include "game/core/objects/Object.h"

#include <cstdint>
#include <type_traits>
#include <utility>

template <class T>
class ObjectSmartPointer;
template <class T>
class ObjectWeakPointer;
template <class T>
class UsingPointer;

namespace pointer_detail {

// True when From* -> To* is a fixed offset. A conversion to a virtual base (or
// through one) reads the object's own tables instead, and the static downcast
// back is ill-formed; that is what this detects.
template <class To, class From, class = void>
struct IsFixedUpcast : std::false_type {
};
template <class To, class From>
struct IsFixedUpcast<To, From, std::void_t<decltype(static_cast<From*>(std::declval<To*>()))>> : std::true_type {
};

template <class From, class To>
using EnableIfUpcast = std::enable_if_t<std::is_convertible<From*, To*>::value>;

} // namespace pointer_detail

// The part shared by hard and weak pointers: the object and its link record,
// both null (empty) or both set. Neither is cleared when the object dies.
template <class T>
class ObjectPointerBase {
public:
    T* operator->() const
    {
        ASSERT(_object != NULL);
        ASSERT(_info != NULL);
        if (_info != NULL)
            ASSERT(_info->_hardLinkCount >= 0);
        return _object;
    }

    // Pointers compare with NULL only.
    bool operator==(const void* second) const
    {
        ASSERT(second == NULL);
        return _object == NULL;
    }
    bool operator!=(const void* second) const
    {
        ASSERT(second == NULL);
        return _object != NULL;
    }

    // By address, so that ordered sets of pointers work even after the objects die.
    template <class U>
    bool operator<(const ObjectPointerBase<U>& other) const
    {
        return reinterpret_cast<std::uintptr_t>(_object) < reinterpret_cast<std::uintptr_t>(other._object);
    }

    // True for an empty pointer; otherwise whether the (living) object is a U.
    template <class U>
    bool IsKindOf() const
    {
        if (_object == NULL)
            return true;
        ASSERT(_info != NULL);
        if (_info == NULL)
            return false;
        ASSERT(_info->_hardLinkCount >= 0);
        if (_info->_hardLinkCount < 0)
            return false;
        return dynamic_cast<U*>(_object) != NULL;
    }

    const LinkInfo* GetLinkInfo() const { return _info; }

    // The object, or NULL, without the liveness checks of operator->: for tight
    // loops over objects that their owner knows to be alive, where reading the
    // link record at every step would cost a cache miss of its own.
    T* GetUnchecked() const { return _object; }

protected:
    ObjectPointerBase() = default;
    ObjectPointerBase(const ObjectPointerBase&) = default;
    ObjectPointerBase& operator=(const ObjectPointerBase&) = default;
    ~ObjectPointerBase() = default;

    static LinkInfo* RecordOf(T* object) { return static_cast<Object*>(object)->_linkInfo; }

    // Converts the object pointer of a copy source. A dead object can no longer
    // be converted through a virtual base; its address then only marks the
    // pointer as set.
    template <class U>
    static T* Convert(U* object, const LinkInfo* info)
    {
        if constexpr (pointer_detail::IsFixedUpcast<T, U>::value) {
            return object;
        } else {
            if (object != NULL && info != NULL && info->_hardLinkCount < 0)
                return static_cast<T*>(static_cast<void*>(object));
            return object;
        }
    }

    void Swap(ObjectPointerBase& other)
    {
        std::swap(_object, other._object);
        std::swap(_info, other._info);
    }

    template <class>
    friend class ObjectPointerBase;
    template <class>
    friend class ObjectSmartPointer;
    template <class>
    friend class ObjectWeakPointer;
    template <class>
    friend class UsingPointer;

    T* _object = NULL;
    LinkInfo* _info = NULL;
};
