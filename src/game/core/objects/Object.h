#pragma once
#include "game/core/objects/LinkInfo.h"
#include "game/core/objects/Poolable.h"

template <class T>
class ObjectPointerBase;
template <class T>
class ObjectSmartPointer;
template <class T>
class ObjectWeakPointer;

// Root of the object model: a pooled, polymorphic object with a link record
// for the hard and weak pointers.
class Object : public Poolable {
public:
    Object();
    // A copy is a new object with links of its own.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    // Potentially throwing along the whole hierarchy: a destructor that fails a
    // check inside an AssertionThrowScope throws instead of terminating.
    virtual ~Object() noexcept(false);

    const LinkInfo* GetLinkInfo() const { return _linkInfo; }

private:
    template <class T>
    friend class ObjectPointerBase;
    template <class T>
    friend class ObjectSmartPointer;
    template <class T>
    friend class ObjectWeakPointer;

    LinkInfo* _linkInfo;
};
