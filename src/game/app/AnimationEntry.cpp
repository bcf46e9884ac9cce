#include "game/app/AnimationEntry.h"

#include "game/media/Texture.h"
#include "game/core/Assert.h"
#include "game/storage/XmlElement.h"

AnimationEntry::AnimationEntry(ObjectSmartPointer<XmlElement> definition) : _definition(definition) {}

void AnimationEntry::AddUser()
{
    if (++_users == 1)
        for (ObjectSmartPointer<Texture>& frame : _frames)
            frame->AddReference();
}

void AnimationEntry::RemoveUser()
{
    ASSERT(_users > 0);
    if (_users <= 0)
        return;
    if (--_users == 0)
        for (ObjectSmartPointer<Texture>& frame : _frames)
            frame->RemoveReference();
}

void AnimationEntry::AddFrame(ObjectSmartPointer<Texture> frame)
{
    ASSERT(frame != NULL);
    _frames.push_back(frame);
    if (_users > 0)
        frame->AddReference();
}

ObjectWeakPointer<Texture> AnimationEntry::GetFrame(int index) const
{
    ASSERT(0 <= index && index < GetFramesCount());
    if (index < 0 || index >= GetFramesCount())
        return ObjectWeakPointer<Texture>();
    return _frames[index];
}
