/*
 * Reads its parts once at construction and gathers their frames anew each time it comes into use.
 * The base animations are looked up in the constructor, so they must already be findable by then.
 * Indices run through the parts in document order, and the frames are there only between Use and
 * Unuse.
 */
#include "game/media/animations/CutJoinAnimation.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

CutJoinAnimation::CutJoinAnimation(ObjectWeakPointer<XmlElement> xe)
{
    for (ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement("part"); child != NULL;
         child = child->GetNextElement("part")) {
        Part part{FindAnimation(child->GetStringAttribute("base")), child->GetIntAttribute("start"),
                  child->GetIntAttribute("count")};
        ASSERT(part.start >= 0);
        ASSERT(part.count > 0);
        // A bad part ends the reading: the parts before it are kept and those after it are not
        // read.
        if (part.start < 0 || part.count <= 0)
            return;
        _parts.push_back(part);
    }
    ASSERT(_parts.size() > 0);
}

void CutJoinAnimation::Use()
{
    ASSERT(_using.size() == 0);
    for (const Part& part : _parts) {
        // The frames stay loaded through their own uses below, after the base lets go.
        UsingPointer<Animation> base(part.base);
        // A start of 3 and a count of 2 take base frames 3 and 4.
        for (int i = part.start; i < part.start + part.count; ++i)
            _using.push_back(base->GetFrame(i));
    }
    ASSERT(_using.size() > 0);
}

void CutJoinAnimation::Unuse()
{
    ASSERT(_using.size() > 0);
    // Dropping the pointers ends this animation's use of the frames; the parts stay, ready for the
    // next Use.
    _using.clear();
}

UsingPointer<Texture> CutJoinAnimation::GetFrame(int index)
{
    ASSERT(0 <= index && index < (int)_using.size());
    // An index outside the joined frames gives an empty pointer instead of reading past the
    // vector.
    if (index < 0 || index >= static_cast<int>(_using.size()))
        return UsingPointer<Texture>();
    return _using[static_cast<size_t>(index)];
}

int CutJoinAnimation::GetFramesCount()
{
    ASSERT(_using.size() > 0);
    return static_cast<int>(_using.size());
}
