#include "game/media/animations/SubsetAnimation.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

SubsetAnimation::SubsetAnimation(ObjectWeakPointer<XmlElement> xe)
{
    // The base must come earlier in the resource lists.
    _base = FindAnimation(xe->GetStringAttribute("base"));
    _start = xe->GetIntAttribute("start");
    _count = xe->GetIntAttribute("count");
    ASSERT(_start >= 0);
    ASSERT(_count > 0);
}

void SubsetAnimation::Use()
{
    ASSERT(_using == NULL);
    _using = _base;
    ASSERT(_using != NULL);
}

void SubsetAnimation::Unuse()
{
    ASSERT(_using != NULL);
    _using = ObjectWeakPointer<Animation>();
}

UsingPointer<Texture> SubsetAnimation::GetFrame(int index)
{
    ASSERT(0 <= index && index < _count);
    // A frame beyond the base's end fails the base's own check.
    return _using->GetFrame(_start + index);
}

int SubsetAnimation::GetFramesCount()
{
    ASSERT(_using != NULL);
    return _count;
}
