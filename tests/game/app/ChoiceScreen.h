#pragma once
// The tank choice screen and its cassette as the running program holds them,
// for the tests that drive the game's screens.
#include "game/app/messages/MessageServer.h"
#include "game/progression/choose/ChooseControl.h"
#include "game/progression/choose/ChooseControlCasset.h"

namespace choicescreen {

// The choice screen, or nothing while it is not up.
inline ObjectWeakPointer<ChooseControl> Screen()
{
    if (!MessageServer::IsReceiver("ChooseScreen"))
        return ObjectWeakPointer<ChooseControl>();
    return MessageServer::GetReceiver("ChooseScreen").DynamicCast<ChooseControl>();
}

// The cassette among the screen's items, or nothing.
inline ChooseControlCasset* Cassette()
{
    ObjectWeakPointer<ChooseControl> screen = Screen();
    if (screen == NULL)
        return nullptr;
    for (const auto& item : screen->GetItems())
        if (auto* cassette = dynamic_cast<ChooseControlCasset*>(item.GetUnchecked()))
            return cassette;
    return nullptr;
}

} // namespace choicescreen
