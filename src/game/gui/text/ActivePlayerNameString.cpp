/*
 * Caches the active player's name between player changes, which arrive as a BeforePlayerChange and
 * AfterPlayerChange pair; GetValue must not be called between the two.
 */
#include "game/gui/text/ActivePlayerNameString.h"

#include "game/core/failure/Assert.h"
#include "game/storage/store/PermanentStorage.h"

// _isInPlayerChange starts as true, so this call closes that first change and its assertions hold.
ActivePlayerNameString::ActivePlayerNameString() { AfterPlayerChange(); }

ActivePlayerNameString::~ActivePlayerNameString() noexcept(false) { AllowDestruction(); }

std::string ActivePlayerNameString::GetValue()
{
    ASSERT(!_isInPlayerChange);
    if (!_isNameValid) {
        _name = PermanentStorage::GetActivePlayerName();
        _isNameValid = true;
        _wasRead = true;
    }
    return _name;
}

bool ActivePlayerNameString::IsChanged()
{
    if (_isNameValid)
        return false;
    if (!_wasRead)
        return true;
    if (_name != PermanentStorage::GetActivePlayerName())
        return true;
    // The player changed but the name is the same, so the cached one is valid again.
    _isNameValid = true;
    return false;
}

void ActivePlayerNameString::BeforePlayerChange()
{
    ASSERT(!_isInPlayerChange);
    _isNameValid = false;
    _isInPlayerChange = true;
}

void ActivePlayerNameString::AfterPlayerChange()
{
    ASSERT(_isInPlayerChange);
    ASSERT(!_isNameValid);
    _isInPlayerChange = false;
}
