#pragma once
#include "game/app/messages/ReceiverAndMessage.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/factory/Definition.h"
#include "game/storage/store/PlayerChangeListener.h"

#include <string>

// The definitions that do their work when they are made and when they go.

// Sends "construction" when made and "destruction" when it goes.
class CreationMessageDefinition : public Definition {
public:
    explicit CreationMessageDefinition(ObjectWeakPointer<XmlElement> xe);
    ~CreationMessageDefinition() noexcept(false) override;

private:
    ObjectSmartPointer<ReceiverAndMessage> _destruction;
};

// Plays the sample "name" once when made.
class PlaySampleDefinition : public Definition {
public:
    explicit PlaySampleDefinition(ObjectWeakPointer<XmlElement> xe);
};

// Removes the active player's variable when it goes.
class UndefVariableDefinition : public Definition {
public:
    explicit UndefVariableDefinition(ObjectWeakPointer<XmlElement> xe);
    ~UndefVariableDefinition() noexcept(false) override;

private:
    std::string _variableName;
};

// Sets the active player's string variable while it lives.
class DefUndefVariableDefinition : public Definition {
public:
    explicit DefUndefVariableDefinition(ObjectWeakPointer<XmlElement> xe);
    ~DefUndefVariableDefinition() noexcept(false) override;

private:
    std::string _variableName;
};

// Makes sure the store holds the "betaLog" setting around player changes.
class PlayerTimeLogger : public Definition, public PlayerChangeListener {
public:
    explicit PlayerTimeLogger(ObjectWeakPointer<XmlElement> xe) : Definition(xe) {}
    ~PlayerTimeLogger() noexcept(false) override;

    void BeforePlayerChange() override;
    void AfterPlayerChange() override {}
};
