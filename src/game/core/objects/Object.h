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
    // check inside an AssertionThrowScope throws instead of terminating. The
    // usual case, a record that no hard link points at any more, is handled
    // inline: every object's release ends here, and a tree's release runs it
    // for each of its many small pieces.
    virtual ~Object() noexcept(false)
    {
        LinkInfo* info = _linkInfo;
        if (__builtin_expect(info == nullptr || info->_hardLinkCount != 0 || info->_weakLinkCount < 0, 0))
            ReleaseUnusualLinkInfo();
        else
            LetGoOfLinkInfo();
    }

    const LinkInfo* GetLinkInfo() const { return _linkInfo; }

private:
    // The destructor's checks for a record that is missing or still linked hard.
    void ReleaseUnusualLinkInfo();
    // Hands the record to the weak links still holding it, or deletes it.
    void LetGoOfLinkInfo()
    {
        LinkInfo* info = _linkInfo;
        _linkInfo = nullptr;
        if (info->_weakLinkCount != 0)
            info->_hardLinkCount = -1; // the weak links now see a destroyed object
        else
            delete info;
    }

    template <class T>
    friend class ObjectPointerBase;
    template <class T>
    friend class ObjectSmartPointer;
    template <class T>
    friend class ObjectWeakPointer;

    LinkInfo* _linkInfo;
};
