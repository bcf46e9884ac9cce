#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/RightButtonDownEvent.h"
#include "game/gui/motion/MoverReceiver.h"
#include "game/storage/store/DevelopmentModeKey.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/plants/BottomControl.h"
#include "game/tank/scene/ZOrderControl.h"
#include "game/tank/talk/NewShopReceiver.h"
#include "game/tank/talk/ShopScreenReceivers.h"
#include "game/tank/talk/ShopStoreKeys.h"
#include "game/tank/talk/TankIndicatorsReceivers.h"
#include "game/widgets/AquariumBottomReceiver.h"
#include "game/widgets/BasketReceiver.h"
#include "game/widgets/TutorialReceiver.h"

// The player's hand in the tank: picking up, moving and placing floor items,
// the items bought in the shop, and the developer keys.

namespace {

// Windows virtual-key codes of the developer keys.
constexpr int KEY_F4 = 115;
constexpr int KEY_F7 = 118;
constexpr int KEY_F8 = 119;
// The sample's own panning.
constexpr int OWN_PAN = -101;
// Delays of the help and mover messages after a press or a release.
constexpr float PRESS_HELP_DELAY = 2.25f;
constexpr float PRESS_HIDE_HELP_DELAY = 2.5f;
constexpr float RELEASE_HELP_DELAY = 2.75f;
constexpr float RELEASE_HIDE_HELP_DELAY = 3.0f;
constexpr float SHOP_BACK_DELAY = 0.5f;
constexpr float CANCEL_SELL_MOVER_DELAY = 0.75f;
constexpr float CANCEL_SHOP_BACK_DELAY = 0.85f;
// Keep the timed messages for receivers that still exist when they are due.
constexpr bool IF_RECEIVER_EXISTS = true;

const char* const DEVICE_VARIABLES[] = {" Sunlight", " Compressor1",     " Compressor2", " AquaFilter",
                                        " Feed",     " Thermoregulator", " Medic",       " Dno"};

bool IsMoveMode() { return PermanentStorage::GetLocalBoolOrDef(ShopStoreKeys::MOVE_MODE, false); }
bool IsInItemBuy() { return PermanentStorage::GetLocalBoolOrDef(ShopStoreKeys::IN_ITEM_BUY, false); }
bool IsInTutorial() { return PermanentStorage::GetLocalBoolOrDef(TutorialReceiver::IN_TUTORIAL_KEY, false); }

} // namespace

bool ZOrderControl::IsTutorialStep(int step) const
{
    return PermanentStorage::GetLocalIntOrDef(TutorialReceiver::STEP_KEY, 0) == step && IsInTutorial() &&
           MessageServer::IsReceiver(TutorialReceiver::NAME);
}

void ZOrderControl::SetInItemBuy(bool on) { PermanentStorage::SetLocalBool(ShopStoreKeys::IN_ITEM_BUY, on); }

void ZOrderControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (e->IsMouseCaptured() || _iconMode)
        return;
    ClientList clients = _clients;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients)
        client->OnMouseDown(e);
    _isArmed = false;

    if (_activeControl != NULL)
        PlaceBoughtItem(true);

    bool anyUnderMouse = false;
    clients = _clients;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients) {
        if (!client->IsMouseOver())
            continue;
        anyUnderMouse = true;
        if (client->GetTemplateName() == WATER_PLANT) {
            _activeControl = client;
            client->ExecuteCommand("dragIn");
            _isArmed = true;
            _pickPos = GetLastMousePos();
        }
        break;
    }
    _plantPositions.clear();
    if (!anyUnderMouse) {
        Point mouse = GetLastMousePos();
        _effects.Add("WrongBubbles", float(mouse.x), float(mouse.y));
    }
}

void ZOrderControl::PlaceBoughtItem(bool fromPress)
{
    bool bought = IsInItemBuy();
    if (fromPress && bought) {
        _helpQueue.Add(ShopScreenReceivers::MOUSE_HELP_MOVER_NAME, MoverReceiver::MOVE_TO_OUT, PRESS_HELP_DELAY,
                       IF_RECEIVER_EXISTS);
        _helpQueue.Add(ShopScreenReceivers::SELL_TARGET_NAME, BasketReceiver::HIDE_HELP, PRESS_HIDE_HELP_DELAY,
                       IF_RECEIVER_EXISTS);
    }
    if (fromPress)
        SendToShopPart(ShopScreenReceivers::SELL_MOVER_NAME, MoverReceiver::MOVE_TO_OUT);
    if (_isPointerInTank && _activeControl->ExecuteCommand("valid place")) {
        MessageServer::SendMessage(NewShopReceiver::NAME, NewShopReceiver::PLACED);
        _activeControl->ExecuteCommand("drop");
        _activeControl->ExecuteCommand("startEffect");
        _activeControl = ObjectWeakPointer<ZOrderClientControl>();
        if (fromPress && IsTutorialStep(TutorialReceiver::PLACE_ITEM_STEP))
            MessageServer::SendMessage(TutorialReceiver::NAME, TutorialReceiver::SHOW_DELAYED);
    } else {
        ReceiveMessage(AquariumBottomReceiver::REMOVE_CHOSEN);
        MessageServer::SendMessage(TankIndicatorsReceivers::BEAUTY_NAME, TankIndicatorsReceivers::HINT_NOTHING_ADDED);
        if (fromPress && IsTutorialStep(TutorialReceiver::PLACE_ITEM_STEP))
            MessageServer::SendMessage(TutorialReceiver::NAME,
                                       TutorialReceiver::RepeatFrom(TutorialReceiver::TAKE_ITEM_STEP));
    }
    SetInItemBuy(false);
    if (!fromPress && IsTutorialStep(TutorialReceiver::PLACE_ITEM_STEP))
        MessageServer::SendMessage(TutorialReceiver::NAME, TutorialReceiver::SHOW_DELAYED);
    if (fromPress && !IsMoveMode())
        _moverQueue.Add(ShopScreenReceivers::SHOP_MOVER_NAME, MoverReceiver::MOVE_TO_IN, SHOP_BACK_DELAY,
                        IF_RECEIVER_EXISTS);
}

void ZOrderControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    // Keys travel as moves and say nothing of where the pointer is.
    if (dynamic_cast<KeyDownEvent*>(e.GetUnchecked()) == nullptr)
        _isPointerInTank = !e->IsMouseHandled();
    ClientList clients = _clients;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients)
        client->OnMouseMove(e);

    bool rightDown = dynamic_cast<RightButtonDownEvent*>(e.GetUnchecked()) != nullptr;
    if (e->IsMouseCaptured()) {
        if (rightDown && _activeControl != NULL && IsInTutorial())
            _activeControl->ExecuteCommand("mirror");
        return;
    }
    ObjectSmartPointer<ZOrderClientControl> hovered;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients) {
        if (client->IsMouseOver() && client->GetTemplateName() == WATER_PLANT) {
            hovered = client;
            break;
        }
    }
    if (!e->IsMouseHandled()) {
        if (hovered != NULL) {
            e->SetMouseHandled();
            e->SetActiveCursor();
        }
        if (rightDown) {
            if (_activeControl != NULL) {
                _activeControl->ExecuteCommand("mirror");
                return;
            }
            if (hovered != NULL)
                hovered->ExecuteCommand("mirror");
        }
    }
    if (_activeControl != NULL && !e->IsMouseHandled()) {
        e->SetMouseHandled();
        e->SetActiveCursor();
    }
    auto* key = dynamic_cast<KeyDownEvent*>(e.GetUnchecked());
    if (key != nullptr && PermanentStorage::GetGlobalBoolOrDef(DevelopmentModeKey::DEV, false))
        HandleDevKey(key->GetKey());
}

void ZOrderControl::HandleDevKey(int key)
{
    if (key == KEY_F4) {
        _lightOn = false;
        std::string tank = PermanentStorage::GetLocalStringOrDef(PlayerProgressKeys::CURRENT_TANK, "1");
        for (const char* device : DEVICE_VARIABLES)
            PermanentStorage::SetLocalInt(tank + device, 0);
    } else if (key == KEY_F7) {
        _actionTimer = -1;
        _wishTimer = -1;
    } else if (key == KEY_F8) {
        ClientList clients = _clients;
        for (ObjectSmartPointer<ZOrderClientControl>& client : clients)
            if (client->GetTemplateName() != WATER_PLANT)
                client->ExecuteCommand("start_test_bubbles_puf");
    }
}

void ZOrderControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    ClientList clients = _clients;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients)
        client->OnMouseUp(e);
    CollectPlantPositions();
    if (_isArmed && GetLastMousePos() == _pickPos && _activeControl != NULL &&
        _activeControl->GetTemplateName() == WATER_PLANT)
        _activeControl->ExecuteCommand("startEffect");
    FinishDrag();
    _isArmed = false;
}

void ZOrderControl::FinishDrag()
{
    if (_activeControl == NULL)
        return;
    bool bought = IsInItemBuy();
    if ((_isArmed || bought) && !(GetLastMousePos() == _pickPos)) {
        _helpQueue.Add(ShopScreenReceivers::MOUSE_HELP_MOVER_NAME, MoverReceiver::MOVE_TO_OUT, RELEASE_HELP_DELAY,
                       IF_RECEIVER_EXISTS);
        _helpQueue.Add(ShopScreenReceivers::SELL_TARGET_NAME, BasketReceiver::HIDE_HELP, RELEASE_HIDE_HELP_DELAY,
                       IF_RECEIVER_EXISTS);
    }
    if (_iconMode) {
        if (!bought) {
            // Offered to the shop, which answers with removal or restoration.
            auto* item = dynamic_cast<BottomControl*>(_activeControl.GetUnchecked());
            SendToShopPart(ShopScreenReceivers::SELL_TARGET_NAME, BasketReceiver::FREEZE);
            MessageServer::SendMessage(NewShopReceiver::NAME, NewShopReceiver::REMOVE_ICON +
                                                                  (item ? item->GetIconTextureId() : std::string()));
            MessageServer::SendMessage(NewShopReceiver::NAME,
                                       NewShopReceiver::ITEM_SELL + (item ? item->GetShopId() : std::string()));
            _selling = true;
            return;
        }
        // Dropped back on the shop right after buying: the purchase is taken back.
        ReceiveMessage(AquariumBottomReceiver::REMOVE_CHOSEN);
        MessageServer::SendMessage(TankIndicatorsReceivers::BEAUTY_NAME, TankIndicatorsReceivers::HINT_NOTHING_ADDED);
        SendToShopPart(ShopScreenReceivers::SELL_TARGET_NAME, BasketReceiver::FREEZE);
        SendToShopPart(ShopScreenReceivers::SELL_TARGET_NAME, BasketReceiver::PLAY_ANIMATION_THEN);
        _moverQueue.Add(ShopScreenReceivers::SELL_MOVER_NAME, MoverReceiver::MOVE_TO_OUT, CANCEL_SELL_MOVER_DELAY,
                        IF_RECEIVER_EXISTS);
        if (!IsMoveMode())
            _moverQueue.Add(ShopScreenReceivers::SHOP_MOVER_NAME, MoverReceiver::MOVE_TO_IN, CANCEL_SHOP_BACK_DELAY,
                            IF_RECEIVER_EXISTS);
        SetInItemBuy(false);
        Sound::GetSoundSystem().PlaySample("beauty_cancel", OWN_PAN, false);
        if (IsTutorialStep(TutorialReceiver::PLACE_ITEM_STEP))
            MessageServer::SendMessage(TutorialReceiver::NAME,
                                       TutorialReceiver::RepeatFrom(TutorialReceiver::TAKE_ITEM_STEP));
        return;
    }
    if (!_isArmed && !bought)
        return;
    if (bought) {
        PlaceBoughtItem(false);
    } else {
        // Let go over the game panel, an item goes back to where it stood.
        _activeControl->ExecuteCommand(_isPointerInTank ? "drop" : "backtrace");
        _activeControl = ObjectWeakPointer<ZOrderClientControl>();
    }
    SendToShopPart(ShopScreenReceivers::SELL_MOVER_NAME, MoverReceiver::MOVE_TO_OUT);
    if (!IsMoveMode())
        _moverQueue.Add(ShopScreenReceivers::SHOP_MOVER_NAME, MoverReceiver::MOVE_TO_IN, SHOP_BACK_DELAY,
                        IF_RECEIVER_EXISTS);
}
