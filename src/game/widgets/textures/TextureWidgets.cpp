/*
 * Implements the picture widgets that react to messages, the mouse or time, and the list of
 * decoration pictures. A static picture turns a click into a message, and a movable one follows
 * the pointer until it reports a drop to the receiver it was given. The expanding picture derives
 * its size and alpha from one clock that messages and presses set to other points, while the ray's
 * alpha wanders between random targets. The decoration list only draws and hit-tests for its
 * owner.
 */
#include "game/widgets/textures/BlinkingRay.h"
#include "game/widgets/textures/ExpandingTextureControl.h"
#include "game/widgets/textures/McMovableTextureControl.h"
#include "game/widgets/textures/McStaticTextureControl.h"
#include "game/widgets/textures/TextureContainer.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Random.h"
#include "game/core/text/String.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/RightButtonDownEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

void PlayOnce(const std::string& sample)
{
    Sound::GetSoundSystem().PlaySample(sample, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

} // namespace

// McStaticTextureControl

McStaticTextureControl::McStaticTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleTextureControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    // If the assertion lets execution go on, a missing element leaves both strings empty instead
    // of being read through null.
    ObjectWeakPointer<XmlElement> message = xe->GetFirstChildElement("message");
    ASSERT(message != NULL);
    if (message != NULL) {
        _message = message->GetStringAttribute("value");
        _receiver = message->GetStringAttribute("receiver");
    }
    ASSERT(xe->GetFirstChildElement("children") == NULL);
}

void McStaticTextureControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // The position is stored before any early return, even while hidden: IsMouseInTexture takes no
    // position and OnMouseDown stores none, so a press relies on the last move.
    RememberMousePos(e->GetMousePos());
    if (!_doShow || e->IsMouseHandled() || !IsMouseInTexture())
        return;
    e->SetMouseHandled();
    // While another control holds the mouse, the move is still marked handled but the cursor is
    // left alone.
    if (!e->IsMouseCaptured())
        e->SetActiveCursor();
}

void McStaticTextureControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (!_doShow || e->IsMouseCaptured() || !IsMouseInTexture())
        return;
    e->SetMouseCaptured();
    MessageServer::SendMessage(_receiver, _message);
    PlayOnce("beauty_take");
}

void McStaticTextureControl::Draw()
{
    if (_doShow)
        DrawTexture();
}

void McStaticTextureControl::ReceiveMessage(const std::string& message)
{
    if (message == "show") {
        // The two messages must alternate, and as the picture starts out shown, the first one has
        // to be "hide".
        ASSERT(!_doShow);
        _doShow = true;
    } else if (message == "hide") {
        ASSERT(_doShow);
        _doShow = false;
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

// McMovableTextureControl

namespace {

// How far the pointer must move before a release drops the picture.
constexpr float MOVE_THRESHOLD = 3.0f;

} // namespace

McMovableTextureControl::McMovableTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), _moveThreshold(MOVE_THRESHOLD)
{
}

void McMovableTextureControl::ReceiveMessage(const std::string& message)
{
    // IsHeadCut strips the head from the string it is given, so it works on a copy: "show apple"
    // leaves "apple" as the texture id, while the full message stays whole for the base class.
    std::string rest = message;
    if (String::IsHeadCut(rest, "show ")) {
        const std::string& textureId = rest;
        ASSERT(textureId != "");
        _texture = GetResourceManager().GetTexture(textureId);
        // The distance is measured from where the pointer was when the picture appeared, which is
        // why OnMouseMove stores positions even when nothing is dragged.
        _startPos = GetLastMousePos();
        _isMoved = false;
        // Each "show" forgets the receiver, so "reply to" must follow it, and only once per
        // "show".
        _replyTo = "";
    } else if (String::IsHeadCut(rest, "reply to ")) {
        ASSERT(_texture != NULL);
        ASSERT(_replyTo == "");
        _replyTo = rest;
        ASSERT(_replyTo != "");
    } else if (message == "hide") {
        ASSERT(_texture != NULL);
        _texture = UsingPointer<Texture>();
        _replyTo = "";
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

void McMovableTextureControl::Drop()
{
    ASSERT(_replyTo != "");
    // The picture and the name are cleared only after SendMessage returns, so IsDragging still
    // answers true while it runs.
    MessageServer::SendMessage(_replyTo, "mouse up");
    _texture = UsingPointer<Texture>();
    _replyTo = "";
}

void McMovableTextureControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    if (_texture == NULL)
        return;
    e->ConfirmCapture();
    e->SetPressedCursor();
    Point p = GetLastMousePos();
    // The flag latches: going back to the start does not clear it. The limit itself does not
    // count, so 3 units sideways is no move yet, while 3 across and 1 down, about 3.16, is.
    if (!_isMoved &&
        FPoint(_startPos.x, _startPos.y).GetDistance(static_cast<float>(p.x), static_cast<float>(p.y)) > _moveThreshold)
        _isMoved = true;
    // A right click arrives as a kind of mouse move and drops the picture however short the way
    // was.
    if (e.IsKindOf<RightButtonDownEvent>())
        Drop();
}

void McMovableTextureControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> mouseEvent)
{
    if (_texture != NULL)
        ASSERT(mouseEvent->IsMouseCaptured());
}

void McMovableTextureControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> mouseEvent)
{
    if (_texture == NULL)
        return;
    ASSERT(mouseEvent->IsMouseCaptured());
    // A release without a real move keeps both the picture and the capture, so a plain click picks
    // the picture up and a later release puts it down.
    if (!_isMoved)
        return;
    mouseEvent->ReleaseCapture();
    Drop();
}

void McMovableTextureControl::Draw()
{
    if (_texture == NULL)
        return;
    Point p = GetLastMousePos();
    Rect rect = _texture->GetRect();
    _texture->DrawAtF(static_cast<float>(p.x - rect.width / 2), static_cast<float>(p.y - rect.height / 2));
}

// ExpandingTextureControl

namespace {

// The clock's stages in seconds: growing from 0 to 1, full size until 4, shrinking until 5, and
// hidden from then on. The clock starts at SHRINKING_FINISH, so nothing shows before the first
// "show".
constexpr float EXPANDING_START = 0;
constexpr float EXPANDING_FINISH = 1;
constexpr float SHRINKING_START = 4;
constexpr float SHRINKING_FINISH = 5;

} // namespace

ExpandingTextureControl::ExpandingTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleTextureControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _expandingStartTime(EXPANDING_START), _expandingFinishTime(EXPANDING_FINISH),
      _shrinkingStartTime(SHRINKING_START), _shrinkingFinishTime(SHRINKING_FINISH), _time(SHRINKING_FINISH)
{
    ASSERT(_expandingStartTime < _expandingFinishTime);
    ASSERT(_expandingFinishTime < _shrinkingStartTime);
    ASSERT(_shrinkingStartTime < _shrinkingFinishTime);
    for (float key : {0.0f, 1.0f, 1.0f})
        _scaleSpline.addKey(key);
    _scaleSpline.CalculateGradient(false);
}

void ExpandingTextureControl::Update(float dt)
{
    _time += dt;
    FixedChildrenListControl::Update(dt);
}

void ExpandingTextureControl::ReceiveMessage(const std::string& message)
{
    if (message != "show") {
        MessageReceiver::ReceiveMessage(message);
        return;
    }
    // Already growing, so a repeated "show" changes nothing.
    if (_expandingStartTime <= _time && _time < _expandingFinishTime)
        return;
    if (_expandingFinishTime <= _time && _time <= _shrinkingStartTime) {
        // Back to the start of the full-size stage, which gives the picture its whole 3 seconds
        // again.
        _time = _expandingFinishTime;
    } else if (_shrinkingStartTime < _time && _time < _shrinkingFinishTime) {
        // Grows back from the size it has shrunk to.
        _time = _expandingStartTime + (_expandingFinishTime - _expandingStartTime) * (_shrinkingFinishTime - _time) /
                                          (_shrinkingFinishTime - _shrinkingStartTime);
    } else {
        ASSERT(_time >= _shrinkingFinishTime);
        // Hidden until now, so the picture grows from nothing.
        _time = _expandingStartTime;
    }
}

void ExpandingTextureControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // The position of the press is not tested: any press that reaches this control uncaptured cuts
    // the full-size stage short. It is not captured here, so other controls can still take it.
    if (e->IsMouseCaptured())
        return;
    if (_expandingStartTime <= _time && _time <= _expandingFinishTime)
        return;
    if (_expandingFinishTime < _time && _time < _shrinkingStartTime)
        _time = _shrinkingStartTime;
    else
        ASSERT(_time >= _shrinkingStartTime);
}

void ExpandingTextureControl::Draw()
{
    float alpha;
    float scale;
    if (_expandingStartTime <= _time && _time < _expandingFinishTime) {
        // Leaving out the start time is right only because EXPANDING_START is 0. At 0.25 the alpha
        // is 0.25, the same as at 4.75 on the way out, which lets "show" reverse a shrinking
        // picture without a jump.
        alpha = _time / (_expandingFinishTime - _expandingStartTime);
        scale = ScaleAt(alpha);
    } else if (_expandingFinishTime <= _time && _time <= _shrinkingStartTime) {
        alpha = 1;
        scale = 1;
    } else if (_shrinkingStartTime < _time && _time < _shrinkingFinishTime) {
        alpha = (_shrinkingFinishTime - _time) / (_shrinkingFinishTime - _shrinkingStartTime);
        scale = ScaleAt(alpha);
    } else {
        ASSERT(_time >= _shrinkingFinishTime);
        // Returning before the first push keeps the device's alpha and matrix stacks balanced.
        return;
    }
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    Rect rect = GetTextureRect();
    Point at = GetScreenPos();
    float cx = static_cast<float>(at.x) + 0.5f * static_cast<float>(rect.width);
    float cy = static_cast<float>(at.y) + 0.5f * static_cast<float>(rect.height);
    device.PushMatrix();
    // Moves the centre to the origin, scales there and moves back, so the picture grows around its
    // middle. For a picture 80 wide at x = 100 the centre is 140, and at scale 0.5 the left edge
    // lands on 120.
    device.Translate(cx, cy, 0);
    device.Scale(scale, scale, 1);
    device.Translate(-cx, -cy, 0);
    DrawTexture();
    // The children are drawn inside the same matrix and alpha, so they grow and fade with the
    // picture.
    FixedChildrenListControl::Draw();
    device.PopMatrix();
    device.PopAlpha();
}

// BlinkingRay

namespace {

constexpr float FIRST_SPEED_SPREAD = 0.299f;
constexpr float TARGET_BASE = 0.1f;
constexpr float TARGET_SPREAD = 0.899f;
constexpr float RISING_BASE = 0.01f;
constexpr float RISING_SPREAD = 0.289f;
constexpr float FALLING_SPREAD = 0.309f;
constexpr float FALLING_BASE = -0.3f;

} // namespace

BlinkingRay::BlinkingRay(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : StaticTextureControl(parent, xe), _alphaSpeed(FIRST_SPEED_SPREAD * Random::Share())
{
}

void BlinkingRay::Update(float dt)
{
    _alpha += dt * _alphaSpeed;
    // Whether the target is reached depends on the direction of travel; hitting 0 or 1 ends the
    // run as well.
    bool reached = (_alphaSpeed > 0 && _alpha >= _targetAlpha) || (_alphaSpeed < 0 && _alpha <= _targetAlpha) ||
                   _alpha <= 0 || _alpha >= 1;
    if (!reached)
        return;
    _alpha = std::min(std::max(_alpha, 0.0f), 1.0f);
    // For a share from 0 to 1 the target lies between 0.1 and 0.999, strictly inside the limits,
    // so an alpha stopped at 0 next has a target above it and one stopped at 1 a target below it.
    _targetAlpha = TARGET_BASE + TARGET_SPREAD * Random::Share();
    if (_targetAlpha > _alpha)
        _alphaSpeed = RISING_BASE + RISING_SPREAD * Random::Share();
    else
        _alphaSpeed = FALLING_SPREAD * Random::Share() + FALLING_BASE;
}

void BlinkingRay::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(_alpha);
    DrawTexture();
    FixedChildrenListControl::Draw();
    device.PopAlpha();
}

// PositionedTexture, TextureContainer

PositionedTexture::PositionedTexture(ObjectWeakPointer<XmlElement> xe)
    : _position(xe->GetIntAttribute("x"), xe->GetIntAttribute("y")),
      _texture(GetResourceManager().GetTexture(xe->GetStringAttribute("textureId")))
{
}

TextureContainer::TextureContainer(ObjectWeakPointer<XmlElement> xe)
{
    // Lets an owner pass on an optional element without checking it first.
    if (xe == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> entry = xe->GetFirstChildElement("texture"); entry != NULL;
         entry = entry->GetNextElement())
        _textures.emplace_back(entry);
}

void TextureContainer::Draw()
{
    for (PositionedTexture& entry : _textures)
        entry.GetTexture()->Draw(entry.GetPosition().x, entry.GetPosition().y);
}

bool TextureContainer::IsOpaqueAt(int x, int y)
{
    // The point is shifted into each picture's own coordinates and not clipped first: for a
    // picture at (30, 10), the point (25, 12) is asked about as (-5, 2).
    for (PositionedTexture& entry : _textures)
        if (entry.GetTexture()->IsOpaquePixel(x - entry.GetPosition().x, y - entry.GetPosition().y))
            return true;
    return false;
}
