/*
 * Counts users and holds the texture given by Base() only between the first AddReference and the
 * matching last RemoveReference. Base() is asked again at each new first use, so the texture shown
 * may differ from one period of use to the next.
 */
#include "game/media/ShowingTexture.h"

#include "game/core/Assert.h"

ShowingTexture::~ShowingTexture() noexcept(false) { ASSERT(_referenceCount == 0); }

void ShowingTexture::AddReference()
{
    ASSERT(_referenceCount >= 0);
    ++_referenceCount;
    ASSERT(_referenceCount > 0);
    if (_referenceCount == 1)
        Load();
}

void ShowingTexture::RemoveReference()
{
    ASSERT(_referenceCount > 0);
    // An unmatched call stops here, so the count stays at zero and Unload does not run twice.
    if (_referenceCount <= 0)
        return;
    --_referenceCount;
    ASSERT(_referenceCount >= 0);
    if (_referenceCount == 0)
        Unload();
}

void ShowingTexture::Load()
{
    ASSERT(_using == NULL);
    _using = Base();
    ASSERT(_using != NULL);
}

void ShowingTexture::Unload()
{
    ASSERT(_using != NULL);
    _using = ObjectWeakPointer<Texture>();
}

void ShowingTexture::CheckLoaded() const { ASSERT(_using != NULL); }
