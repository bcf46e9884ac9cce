#include "game/controls/pictures/RaisingTextureControl.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseUpEvent.h"

namespace {

const Color SHADOW_COLOR(0, 0, 0, 255);
// The shadow stands off twice as far as the picture rises.
const int SHADOW_OFFSET_PER_SHIFT = 2;

} // namespace

RaisingTextureControl::RaisingTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleTextureControl(parent, xe)
{
    _maxShift = xe->GetFirstChildElement("shift")->GetIntAttribute("value");
    ASSERT(_maxShift > 0);
    _shadowAlpha = xe->GetFirstChildElement("shadow")->GetFloatAttribute("alpha");
    ASSERT(0.0f <= _shadowAlpha && _shadowAlpha <= 1.0f);
}

void RaisingTextureControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    FixedChildrenListControl::OnMouseDown(e);
    _press.PressOnArea(e, IsMouseInTexture());
}

void RaisingTextureControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    _press.Release(e);
}

void RaisingTextureControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    bool wasConfirmed = e->IsCaptureConfirmed();
    bool wasHandled = e->IsMouseHandled();
    FixedChildrenListControl::OnMouseMove(e);
    // The hit tests below look at the picture's resting place.
    int previousShift = _shift;
    _position = _position + Point(_shift, -_shift);
    _shift = IsRaisedBy(e, wasConfirmed, wasHandled) ? _maxShift : 0;
    _position = _position - Point(_shift, -_shift);
    // Rising makes a sound, sinking does not.
    if (previousShift == 0 && _shift != 0)
        Sound::GetSoundSystem().PlaySample(RAISE_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

bool RaisingTextureControl::IsRaisedBy(ObjectWeakPointer<MouseMoveEvent> e, bool wasConfirmed, bool wasHandled)
{
    bool isOnPicture = IsMouseInTexture();
    if (e->IsMouseCaptured()) {
        _press.Move(e, HoverPress::Look::PASSIVE, isOnPicture);
        // Raised while a press on the picture or on one of its children lasts.
        return !wasConfirmed && e->IsCaptureConfirmed() && isOnPicture;
    }
    ASSERT(!_press.IsHeld());
    // The picture itself under the free mouse takes the hover.
    bool takesHover = !e->IsMouseHandled() && isOnPicture;
    _press.Move(e, HoverPress::Look::PASSIVE, isOnPicture);
    if (takesHover)
        return true;
    // A child under the mouse took the hover.
    return e->IsMouseHandled() && !wasHandled && isOnPicture;
}

void RaisingTextureControl::Draw()
{
    Point s = GetScreenPos();
    RenderDevice& device = GetRenderDevice();
    device.PushColor(SHADOW_COLOR);
    device.PushAlpha(_shadowAlpha);
    GetTexture()->DrawSilhouette(s.x + SHADOW_OFFSET_PER_SHIFT * _shift, s.y - SHADOW_OFFSET_PER_SHIFT * _shift);
    device.PopAlpha();
    device.PopColor();
    DrawTexture();
    FixedChildrenListControl::Draw();
}
