/*
 * Builds the scene's items from XML and stored progress, then lets one at a time animate and turns
 * its closing report into a message. Construction may already set an active item: the current
 * tank's book or a cup on its first show, whichever is listed later. While an item is active,
 * clicks start no other and no help is drawn; Update waits until it is no longer busy, drops it
 * and hands its message to ActOnFinished. Draw sorts the items by depth, and the click targets use
 * that same order. The overlay fades on its own clock beside this.
 */
#include "game/progression/choose/ChooseControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/controls/changers/ChangerReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/choose/ChooseControlBook.h"
#include "game/progression/ChooseScreenReceivers.h"
#include "game/progression/ProgressionStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/progression/choose/ChooseControlStatic.h"
#include "game/widgets/PlayerRecordKeys.h"

#include <algorithm>

namespace {

const char* const RAYS = ChooseScreenReceivers::RAYS_NAME;
const char* const QUEUED_RAYS = ChooseScreenReceivers::POST_RAYS;
const std::string RAYS_OFF = ChangerReceiver::ChangeAlphaTo("0.0");
const std::string RAYS_ON = ChangerReceiver::ChangeAlphaTo("1.0");
const char* const WANT_TO_SEND = "want to send:";
const char* const CHOOSE_CONTROL_NO_CUP = "None";
const char* const CHOOSE_CONTROL_SILVER = "Silver";
const char* const CHOOSE_CONTROL_GOLD = "Gold";
// While a cup is shown for the first time the music steps back.
constexpr float CUP_SHOW_QUIET_TIME = 13.0f;
constexpr float CUP_SHOW_MUSIC_LEVEL = 0.3f;
// The overlay fades in over its first second, stays to second 6, then fades out.
constexpr float OVERLAY_FADE_IN_END = 1.0f;
constexpr float OVERLAY_SHOWN_END = 6.0f;

ChooseControl::CupMaker& CupMakerSlot()
{
    // A static inside the function exists from the first call on, so a maker can be entered even
    // during the static initialisation of another file.
    static ChooseControl::CupMaker maker;
    return maker;
}

ChooseControl::CassetteMaker& CassetteMakerSlot()
{
    static ChooseControl::CassetteMaker maker;
    return maker;
}

std::string LastShownVariable(const std::string& tank) { return tank + " Cup Last Show"; }

} // namespace

void ChooseControl::SetCupMaker(CupMaker maker) { CupMakerSlot() = std::move(maker); }

void ChooseControl::SetCassetteMaker(CassetteMaker maker) { CassetteMakerSlot() = std::move(maker); }

ChooseControl::ChooseControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      ChooseControlContextHelp(xe, ObjectWeakPointer<Control>(this)), _reciver(xe->GetStringAttribute("reciver"))
{
    _background = GetResourceManager().GetTexture(xe->GetFirstChildElement("texture")->GetStringAttribute("textureId"));
    // The child is made before the items because MakeBook and MakeCup pass it on to them.
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement("child");
    if (child != NULL)
        _child = CreateControl(ObjectWeakPointer<Control>(this), child->GetFirstChildElement());
    MakeItems(xe->GetFirstChildElement("items"));
}

ChooseControl::~ChooseControl() noexcept(false) {}

// List order matters: a cup's first show quiets only the books made before it. Exactly one book
// must match the current tank, which the two assertions on firstBook check.
void ChooseControl::MakeItems(ObjectWeakPointer<XmlElement> itemsXml)
{
    ASSERT(itemsXml != NULL);
    if (itemsXml == NULL)
        return;
    bool firstBook = false;
    for (ObjectWeakPointer<XmlElement> itemXml = itemsXml->GetFirstChildElement(); itemXml != NULL;
         itemXml = itemXml->GetNextElement()) {
        std::string name = itemXml->GetName();
        if (name == "bookItem") {
            std::string curTank = PermanentStorage::GetLocalString(PlayerProgressKeys::CURRENT_TANK);
            ASSERT(curTank == "1" || curTank == "2" || curTank == "3");
            MakeBook(itemXml, curTank, firstBook);
        } else if (name == "staticItem") {
            Append(ObjectSmartPointer<ChooseControlItem>(new ChooseControlStatic(itemXml)));
        } else if (name == "cupItem") {
            MakeCup(itemXml);
        } else if (name == "cassetItem") {
            ASSERT_TEXT(CassetteMakerSlot() != nullptr, "false");
            if (CassetteMakerSlot() == nullptr)
                continue;
            ObjectSmartPointer<ChooseControlItem> cassette = CassetteMakerSlot()(itemXml);
            Append(cassette);
            _cassettes.push_back(cassette);
        } else {
            ASSERT_TEXT(false, "the choose list holds <" + name +
                                   ">, none of <bookItem>, <staticItem>, <cupItem> or <cassetItem>");
        }
    }
    ASSERT(firstBook);
}

void ChooseControl::MakeBook(ObjectWeakPointer<XmlElement> itemXml, const std::string& curTank, bool& firstBook)
{
    std::string tank = itemXml->GetStringAttribute("tank");
    // Tank 1 needs no flag; for 2 and 3 a flag that was never stored counts as locked.
    bool unlocked = tank == "1" ||
                    (tank == "2" && PermanentStorage::GetLocalBoolOrDef(PlayerProgressKeys::TANK_2_UNLOCKED, false)) ||
                    (tank == "3" && PermanentStorage::GetLocalBoolOrDef(PlayerProgressKeys::TANK_3_UNLOCKED, false));
    ObjectSmartPointer<ChooseControlItem> book(new ChooseControlBook(itemXml, _child, unlocked));
    Append(book);
    _books.push_back(book);
    if (tank == curTank) {
        ASSERT(!firstBook);
        firstBook = true;
        // The player comes back from this tank: its book flies home.
        _activeItem = book;
        book->ExecuteCommand("Undo");
    } else {
        book->ExecuteCommand("Stand by");
        _standbyBooks.push_back(book);
    }
}

void ChooseControl::MakeCup(ObjectWeakPointer<XmlElement> itemXml)
{
    ASSERT_TEXT(CupMakerSlot() != nullptr, "false");
    if (CupMakerSlot() == nullptr)
        return;
    // The mega cup takes its flag from its own store key and leaves before tank and type are read.
    if (itemXml->GetBoolAttributeOrDef("mega", false)) {
        ObjectSmartPointer<ChooseControlItem> cup =
            CupMakerSlot()(itemXml, PermanentStorage::GetLocalBoolOrDef(ProgressionStoreKeys::MEGA_CUP_SHOWN, false),
                           ObjectWeakPointer<Control>());
        Append(cup);
        _megaCup = cup;
        return;
    }
    std::string tank = itemXml->GetStringAttribute("tank");
    std::string type = itemXml->GetStringAttribute("type");
    std::string curCup = PermanentStorage::GetLocalStringOrDef(PlayerRecordKeys::Cup(tank), CHOOSE_CONTROL_NO_CUP);
    std::string lastCup = PermanentStorage::GetLocalStringOrDef(LastShownVariable(tank), CHOOSE_CONTROL_NO_CUP);
    ASSERT(curCup == "Gold" || curCup == "Silver" || curCup == "None");
    ASSERT(lastCup == "Gold" || lastCup == "Silver" || lastCup == "None");
    bool placed = false, firstShow = false;
    // With Silver shown and Gold won, the silver cup is placed and the gold one gets its first
    // show. With None shown and Gold won, the first of the two in the list plays its show and
    // stores Gold, so the other, made later, reads Gold and is placed at once.
    if (type == CHOOSE_CONTROL_SILVER) {
        placed = curCup != CHOOSE_CONTROL_NO_CUP && lastCup != CHOOSE_CONTROL_NO_CUP;
        firstShow = curCup != CHOOSE_CONTROL_NO_CUP && lastCup == CHOOSE_CONTROL_NO_CUP;
    } else if (type == CHOOSE_CONTROL_GOLD) {
        placed = curCup == CHOOSE_CONTROL_GOLD && lastCup == CHOOSE_CONTROL_GOLD;
        firstShow = curCup == CHOOSE_CONTROL_GOLD && lastCup != CHOOSE_CONTROL_GOLD;
    } else {
        ASSERT_TEXT(false, "the <cupItem> of tank \"" + tank + "\" has the type \"" + type + "\", neither \"" +
                               CHOOSE_CONTROL_SILVER + "\" nor \"" + CHOOSE_CONTROL_GOLD + "\"");
    }
    ObjectSmartPointer<ChooseControlItem> cup = CupMakerSlot()(itemXml, placed, _child);
    Append(cup);
    if (!firstShow)
        return;
    // Stored as the show starts, not when it ends, so building the screen again finds the cup
    // placed and does not replay it.
    PermanentStorage::SetLocalString(LastShownVariable(tank), curCup);
    for (ObjectWeakPointer<ChooseControlItem> book : _books)
        book->ExecuteCommand("Stand by");
    cup->ExecuteCommand("First Show");
    _activeItem = cup;
    MessageServer::SendMessage(QUEUED_RAYS, RAYS_OFF);
    Sound::GetSoundSystem().SetLowVolumeTime(CUP_SHOW_QUIET_TIME, CUP_SHOW_MUSIC_LEVEL);
}

void ChooseControl::SortByDepth()
{
    // Greatest depth comes first: depths 1, 3, 2 become 3, 2, 1, and Draw walks backwards to paint
    // 1, 2, 3. The stable sort keeps items of equal depth from swapping places between frames.
    std::stable_sort(_items.begin(), _items.end(),
                     [](const ObjectSmartPointer<ChooseControlItem>& a,
                        const ObjectSmartPointer<ChooseControlItem>& b) { return b->GetDepth() < a->GetDepth(); });
}

void ChooseControl::Draw()
{
    SortByDepth();
    Point position = GetScreenPos();
    _background->Draw(position.x, position.y);
    for (auto item = _items.rbegin(); item != _items.rend(); ++item)
        (*item)->Draw();
    if (_activeItem == NULL)
        DrawHelp();
    if (_overlay != NULL && _overlayAlpha > 0) {
        RenderDevice& device = GetRenderDevice();
        device.PushAlpha(_overlayAlpha);
        _overlay->Draw();
        device.PopAlpha();
    }
}

void ChooseControl::Update(float dt)
{
    UpdateHelp(dt);
    if (_child != NULL)
        _child->Update(dt);
    for (std::size_t i = 0; i < _items.size(); ++i)
        _items[i]->Update(dt);
    // The message is read before the pointer is cleared, and the pointer is cleared before the
    // message is acted on, so an item made active in response would not be wiped out here.
    if (_activeItem != NULL && !_activeItem->IsBusy()) {
        std::string message = _activeItem->GetPendingMessage();
        _activeItem = ObjectWeakPointer<ChooseControlItem>();
        if (!message.empty())
            ActOnFinished(message);
    }
    UpdateOverlay(dt);
}

void ChooseControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    if (_child != NULL)
        visit(_child);
    if (_overlay != NULL)
        visit(_overlay);
}

void ChooseControl::ForEachClickTarget(const Visit& visit)
{
    if (_activeItem != NULL)
        return;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (!_items[i]->IsClickable())
            continue;
        // The point counts only if this item is the first one hit from the front. Items that are
        // not clickable are tested too, so they cover what lies behind them. The index refers to
        // the present order, so the test must be used before the next sort.
        visit("item " + std::to_string(i), [this, i](Point p) {
            for (std::size_t k = 0; k < _items.size(); ++k)
                if (_items[k]->IsPointInside(p.x, p.y))
                    return k == i;
            return false;
        });
    }
}

// Translates an item's report into the receiver's wording: "book at the position" goes out as
// "book finished". Reports starting with "unlocking" are accepted but send nothing.
void ChooseControl::ActOnFinished(std::string message)
{
    if (String::IsHeadCut(message, WANT_TO_SEND))
        MessageServer::SendMessage(_reciver, message);
    else if (message == "book at the position")
        MessageServer::SendMessage(_reciver, "book finished");
    else if (message == "lock book move finished 2")
        MessageServer::SendMessage(_reciver, "unlock click 2");
    else if (message == "lock book move finished 3")
        MessageServer::SendMessage(_reciver, "unlock click 3");
    else if (message == "cup at the position") {
        // The cup's arrival also sets the rays back to alpha 1.0, which a first show or a click
        // had sent to 0.0.
        MessageServer::SendMessage(_reciver, "cup finished");
        MessageServer::SendMessage(RAYS, RAYS_ON);
    } else if (String::IsHeadCut(message, "unlocked "))
        MessageServer::SendMessage(_reciver, "book unlocked " + message);
    else if (message.compare(0, std::string("unlocking").size(), "unlocking") == 0)
        return;
    else
        ASSERT_TEXT(false, "the <ChooseControl> element \"" + GetReceiverName() + "\" knows no item message \"" +
                               message + "\"");
}

void ChooseControl::UpdateOverlay(float dt)
{
    if (_overlay == NULL)
        return;
    _overlay->Update(dt);
    _overlayTime += dt;
    // Alpha grows by one per second, in step with the time. Both starting at zero, steps of 0.3 s
    // bring alpha to 0.9; the next step reaches 1.2 s, past the fade-in, and alpha stays at 0.9.
    if (_overlayTime <= OVERLAY_FADE_IN_END && _overlayAlpha < 1.0f) {
        _overlayAlpha += dt;
        return;
    }
    if (_overlayTime <= OVERLAY_SHOWN_END)
        return;
    if (_overlayAlpha > 0)
        _overlayAlpha -= dt;
    // Fading out also takes up to a second, so an untouched overlay is released about 7 s after it
    // began; from then on the early return above applies.
    if (_overlayAlpha <= 0)
        _overlay = ObjectSmartPointer<Control>();
}

void ChooseControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // A press skips to the fade-out, which starts from the alpha reached so far: pressed at 0.5 s,
    // the overlay is gone about half a second later. The press is not used up and can still start
    // an item below.
    if (_overlay != NULL && _overlayTime < OVERLAY_SHOWN_END)
        _overlayTime = OVERLAY_SHOWN_END;
    if (_activeItem != NULL || _hoveredItem == NULL || e->IsMouseCaptured())
        return;
    // The click goes to the hovered item, not to the event's position. Being active, it blocks
    // further clicks until Update finds it idle.
    _activeItem = _hoveredItem;
    _activeItem->OnClick();
    std::string message = _activeItem->GetPendingMessage();
    // No message yet means the item will report through Update when it is done. A message given at
    // once must start with "want to send:", or it is not passed on.
    if (message.empty())
        return;
    MessageServer::SendMessage(RAYS, RAYS_OFF);
    bool wants = String::IsHeadCut(message, WANT_TO_SEND);
    ASSERT_TEXT(wants, "false");
    if (wants)
        MessageServer::SendMessage(_reciver, message);
}
