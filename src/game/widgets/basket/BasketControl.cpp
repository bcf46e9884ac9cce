/*
 * Runs a basket that opens under the pointer and swallows the icon of a dropped item. Mouse moves
 * open and shut it and fetch the hovering icon from the tank; messages then freeze that icon, let
 * it go or hand it to the mover for the flight. At most one icon is frozen at a time, and the lid
 * can't close while one is frozen or flying. Draw needs a front picture, which only a mode message
 * sets, so a mode has to arrive before the first drawing.
 */
#include "game/widgets/basket/BasketControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/widgets/AquariumBottomReceiver.h"
#include "game/widgets/BasketReceiver.h"

#include <algorithm>
#include <cmath>

namespace {

// The tank scene, which knows the item being dragged.
const char* const TANK_RECEIVER = AquariumBottomReceiver::NAME;
const char* const OPEN_SAMPLE = "basket_open";
// Nobody is told when an icon has landed.
const char* const NOBODY = "null";

UsingPointer<Texture> TextureOf(ObjectWeakPointer<XmlElement> textures, const char* attribute)
{
    return GetResourceManager().GetTexture(textures->GetStringAttribute(attribute));
}

} // namespace

// The element must have the children "animation", "textures", "placing" and "help"; each is read
// straight away.
BasketControl::BasketControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ObjectWeakPointer<XmlElement> animation = xe->GetFirstChildElement("animation");
    _animation = GetResourceManager().GetUsingAnimation(animation->GetStringAttribute("animationId"));
    _animationPos = Point(animation->GetIntAttribute("x"), animation->GetIntAttribute("y"));
    _animationTime = animation->GetFloatAttribute("time");
    // Update divides by this time.
    ASSERT(_animationTime > 0.0f);
    ObjectWeakPointer<XmlElement> textures = xe->GetFirstChildElement("textures");
    _back = TextureOf(textures, "backId");
    _sellFront = TextureOf(textures, "sellFrontId");
    _cancelFront = TextureOf(textures, "cancelFrontId");
    _mover = ObjectSmartPointer<IntoBasketMover>(new IntoBasketMover(xe->GetFirstChildElement("placing")));
    ObjectWeakPointer<XmlElement> help = xe->GetFirstChildElement("help");
    _helpCancelTemplate = help->GetStringAttribute("templateCancelName");
    _helpSellTemplate = help->GetStringAttribute("templateSellName");
}

bool BasketControl::IsHit(Point p)
{
    // The shut lid's frame is tested whatever frame is showing, so the sensitive area stays the
    // same while the lid moves and the basket can't flicker open and shut under a still pointer.
    UsingPointer<Texture> shutLid = _animation->GetFrame(0);
    return shutLid->IsOpaquePixel(p.x, p.y) || _back->IsOpaquePixel(p.x, p.y);
}

void BasketControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    bool wasOpen = _isOpen;
    // Worked out afresh on each move; comparing with the old value finds the moments of entering
    // and leaving.
    _isOpen = false;
    bool isHit = IsHit(GetLastMousePos() - GetScreenPos());
    if (e->IsMouseCaptured()) {
        // The tank drags an item: the basket takes the pointer unless a control
        // above it already did.
        if (!e->IsMouseHandled() && isHit) {
            e->SetMouseHandled();
            _isOpen = true;
        }
    } else {
        _isOpen = isHit;
    }
    if (!wasOpen && _isOpen) {
        // An icon left at its drop place has opened the lid already.
        if (_frozenTexture == NULL)
            Sound::GetSoundSystem().PlaySample(OPEN_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
        // Asked once on entering, not on each move. An empty reply means there is no icon to show.
        std::string iconId = MessageServer::SendMessageReply(TANK_RECEIVER, AquariumBottomReceiver::ICON_TEXTURE_ID);
        if (!iconId.empty())
            _iconTexture = GetResourceManager().GetTexture(iconId);
    } else if (wasOpen && !_isOpen) {
        // Only the hovering icon goes. A frozen one stays where it was dropped, even with the
        // pointer elsewhere.
        MessageServer::SendMessage(TANK_RECEIVER, AquariumBottomReceiver::BASKET_OUT);
        _iconTexture = ObjectWeakPointer<Texture>();
    }
}

void BasketControl::Update(float dt)
{
    // With a lid time of 0.5 seconds, a step of 0.1 moves the lid by 0.2. The limits make it stop
    // at exactly 0 and 1, which GetLidFrame compares for.
    if (_isOpen)
        _time = std::min(_time + dt / _animationTime, 1.0f);
    else if (_frozenTexture == NULL && !_mover->IsActive())
        _time = std::max(_time - dt / _animationTime, 0.0f);
    _mover->Update(dt);
    // Held here too: a message the panel sends may drop it while it updates.
    ObjectSmartPointer<Control> help = _help;
    if (help != NULL)
        help->Update(dt);
}

int BasketControl::GetLidFrame()
{
    int frames = _animation->GetFramesCount();
    if (_time == 0)
        return 0;
    if (_time == 1)
        return frames - 1;
    ASSERT(0.0f < _time && _time < 1.0f);
    ASSERT_TEXT(frames >= 2, "_animation->size() >= 2");
    // Truncated, so the first and the last frame stay for the shut and the open lid.
    int keyId = 1 + static_cast<int>(static_cast<float>(frames - 2) * _time);
    ASSERT_TEXT(0 < keyId && keyId < frames, "0 < keyId && keyId < _animation->size()");
    // With 10 frames, 0.5 gives frame 5 and 0.99 gives frame 8; frame 9 waits for exactly 1. The
    // clamp keeps the index valid for a single-frame lid too, should the asserts let it through.
    return std::clamp(keyId, 0, std::max(frames - 1, 0));
}

void BasketControl::DrawCentred(ObjectWeakPointer<Texture> icon, Point centre)
{
    // An icon of 64 by 48 centred on (100, 100) has its corner at (68, 76).
    Rect rect = icon->GetRect();
    Point corner = centre - Point(rect.width / 2, rect.height / 2);
    icon->Draw(corner.x, corner.y);
}

void BasketControl::Draw()
{
    Point screen = GetScreenPos();
    UsingPointer<Texture> lid = _animation->GetFrame(GetLidFrame());
    Point lidAt = screen + _animationPos;
    _back->Draw(screen.x, screen.y);
    if (_mover->IsActive()) {
        lid->Draw(lidAt.x, lidAt.y);
        // Up to the range the icon passes over the front; after it the front is drawn last and
        // hides the icon, which seems to sink into the basket.
        if (_mover->GetTime() <= _mover->GetRange()) {
            _front->Draw(screen.x, screen.y);
            _mover->Draw(screen);
        } else {
            _mover->Draw(screen);
            _front->Draw(screen.x, screen.y);
        }
    } else {
        _front->Draw(screen.x, screen.y);
        lid->Draw(lidAt.x, lidAt.y);
        // The frozen icon wins: the pointer may have left and come back since the drop and fetched
        // a hovering icon again.
        if (_frozenTexture != NULL)
            DrawCentred(_frozenTexture.GetPointer(), _frozenPos);
        else if (_iconTexture != NULL)
            DrawCentred(_iconTexture.GetPointer(), GetLastMousePos());
    }
    if (_help != NULL)
        _help->Draw();
}

void BasketControl::ReceiveMessage(const std::string& message)
{
    // A copy, because cutting the head off leaves just the argument, such as the mode. Commands
    // without an argument are compared with the whole message.
    std::string rest = message;
    if (String::IsHeadCut(rest, BasketReceiver::MODE)) {
        if (rest == BasketReceiver::SELL)
            _front = _sellFront;
        else if (rest == BasketReceiver::CANCEL)
            _front = _cancelFront;
        else
            ASSERT_TEXT(false, "the basket \"" + GetReceiverName() + "\" knows no mode \"" + rest +
                                   "\", only \"sell\" and \"cancel\"");
    } else if (message == BasketReceiver::FREEZE) {
        // Needs an icon hovering and none frozen yet. The icon changes slots, and the pointer's
        // screen position is kept as its centre.
        ASSERT(_iconTexture != NULL);
        ASSERT(_frozenTexture == NULL);
        _frozenTexture = _iconTexture;
        _frozenPos = GetLastMousePos();
        _iconTexture = ObjectWeakPointer<Texture>();
    } else if (message == BasketReceiver::UNFREEZE) {
        ASSERT(_frozenTexture != NULL);
        _frozenTexture = ObjectWeakPointer<Texture>();
    } else if (message == BasketReceiver::PLAY_ANIMATION_THEN) {
        Point start = _frozenPos - GetScreenPos();
        if (_frozenTexture != NULL) {
            Rect rect = _frozenTexture->GetRect();
            // The mover wants the icon's corner relative to the basket, not its centre on the
            // screen. Dropped at (300, 200), an icon of 64 by 48 over a basket at (250, 150)
            // starts at (18, 26).
            start = _frozenPos - Point(rect.width / 2, rect.height / 2) - GetScreenPos();
        }
        _mover->Start(_frozenTexture, start, NOBODY, NOBODY);
        // The mover holds the texture now, and its being active keeps the lid open in place of the
        // frozen icon.
        _frozenTexture = ObjectWeakPointer<Texture>();
    } else if (String::IsHeadCut(rest, BasketReceiver::SHOW_HELP)) {
        // Whatever is not "cancel" gets the selling help.
        const std::string& templateName = rest == BasketReceiver::CANCEL ? _helpCancelTemplate : _helpSellTemplate;
        // The old panel goes first: the new one may take the same receiver names.
        _help = ObjectSmartPointer<Control>();
        _help = CreateControl(ObjectWeakPointer<Control>(this), TemplateLib::GetTemplate(templateName));
    } else if (message == BasketReceiver::HIDE_HELP) {
        _help = ObjectSmartPointer<Control>();
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}
