#pragma once
#include "game/storage/store/PlayerChangeListener.h"
#include "game/storage/store/ReadVariable.h"

#include <string>

// The active player's name as a polled value: it reads the store again only
// after the active player changed, and reports a change only when the name
// really differs from what it last gave.
class ActivePlayerNameString : public ReadVariable<std::string>, public PlayerChangeListener {
public:
    ActivePlayerNameString();
    ~ActivePlayerNameString() noexcept(false) override;

    std::string GetValue() override;
    bool IsChanged() override;
    void BeforePlayerChange() override;
    void AfterPlayerChange() override;

private:
    std::string _name;
    bool _isNameValid = false;
    bool _isInPlayerChange = true;
    bool _wasRead = false;
};
