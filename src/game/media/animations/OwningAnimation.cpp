/*
 * Use builds a second array of using pointers over the owned frames, GetFrame reads from it and
 * Unuse empties it. Its being non-empty is what marks the animation as in use.
 */
#include "game/media/animations/OwningAnimation.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/Texture.h"

void OwningAnimation::Use()
{
    ASSERT(_using.size() == 0);
    _using.Resize(_textures.size());
    // An animation without frames fails here, as it could not be told from one out of use.
    ASSERT(_using.size() > 0);
    for (int i = 0; i < _using.size(); ++i)
        _using[i] = ObjectWeakPointer<Texture>(_textures[i]);
}

void OwningAnimation::Unuse()
{
    ASSERT(_using.size() > 0);
    _using.Resize(0);
}

UsingPointer<Texture> OwningAnimation::GetFrame(int index)
{
    ASSERT(_using.size() > 0);
    return _using[index];
}

int OwningAnimation::GetFramesCount()
{
    ASSERT(_using.size() > 0);
    return _textures.size();
}
