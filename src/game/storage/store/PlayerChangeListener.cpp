#include "game/storage/store/PlayerChangeListener.h"

#include "game/core/failure/Assert.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/store/PlayerChangeServer.h"

PlayerChangeListener::PlayerChangeListener()
{
    PlayerChangeServer::AddListener(ObjectWeakPointer<PlayerChangeListener>(this));
}

PlayerChangeListener::~PlayerChangeListener() noexcept(false)
{
    // Unregister before the check: a failed check that throws must not leave the
    // server holding a link to an object that is gone.
    PlayerChangeServer::RemoveListener(ObjectWeakPointer<PlayerChangeListener>(this));
    ASSERT(_isDestructorAllowed);
}

void PlayerChangeListener::AllowDestruction()
{
    ASSERT(!_isDestructorAllowed);
    BeforePlayerChange();
    _isDestructorAllowed = true;
}
