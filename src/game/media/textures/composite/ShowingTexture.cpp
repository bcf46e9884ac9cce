/*
 * Ties the use of a base texture to a count of its own users. Load and Unload must alternate,
 * since each asserts the state the other leaves.
 */
#include "game/media/textures/composite/ShowingTexture.h"

#include "game/core/failure/Assert.h"

ShowingTexture::~ShowingTexture() noexcept(false) { ASSERT_TEXT(_users.Get() == 0, "_referenceCount == 0"); }

void ShowingTexture::AddReference()
{
    if (_users.Add())
        Load();
}

void ShowingTexture::RemoveReference()
{
    if (_users.Remove())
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
    // Assigning the empty pointer is what ends the use of the base.
    _using = ObjectWeakPointer<Texture>();
}

void ShowingTexture::CheckLoaded() const { ASSERT(_using != NULL); }
