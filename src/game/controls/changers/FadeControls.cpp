/*
 * Runs two half-second fades of a black rectangle on the same timing code. Update moves _time on
 * through Advance, and Draw turns GetProgress into the cover's opacity: darkening uses it as it
 * is, brightening takes its complement. Darkening also sends its message from the update in which
 * Advance reports the end.
 */
#include "game/app/messages/MessageServer.h"
#include "game/controls/changers/BrighteningControl.h"
#include "game/controls/changers/DarkeningControl.h"
#include "game/controls/changers/FadeControl.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

const float FADE_SECONDS = 0.5f;
const Color COVER_COLOR(0, 0, 0);

} // namespace

FadeControl::FadeControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), CHANGE_TIME(FADE_SECONDS)
{
}

// Clamping makes _time end exactly at CHANGE_TIME, so the end is seen once: with dt 0.2 the time
// goes 0.2, 0.4, 0.5 and the third call answers true; on the fourth, before is already 0.5 and the
// answer is false.
bool FadeControl::Advance(float dt)
{
    ASSERT(dt > 0.0f);
    float before = _time;
    _time = std::min(_time + dt, CHANGE_TIME);
    return before < CHANGE_TIME && _time >= CHANGE_TIME;
}

void FadeControl::Update(float dt) { Advance(dt); }

float FadeControl::GetProgress() const
{
    ASSERT(0.0f <= _time && _time <= CHANGE_TIME);
    ASSERT(CHANGE_TIME != 0.0f);
    return _time / CHANGE_TIME;
}

void FadeControl::DrawCover(float alpha)
{
    // A clear cover changes no pixel: a fade that has ended, or not begun, costs nothing.
    if (alpha <= 0.0f)
        return;
    RenderDevice& device = GetRenderDevice();
    Point position = GetScreenPos();
    device.EnableTexture(false);
    device.PushAlpha(alpha);
    device.PushColor(COVER_COLOR);
    device.DrawRect(position.x, position.y, RenderDevice::SCENE_WIDTH, RenderDevice::SCENE_HEIGHT);
    device.PopColor();
    device.PopAlpha();
    device.EnableTexture(true);
}

DarkeningControl::DarkeningControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FadeControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> message = xe->GetFirstChildElement("message");
    _message = message->GetStringAttribute("value");
    _receiver = message->GetStringAttribute("receiver");
}

void DarkeningControl::Update(float dt)
{
    // Advance stands in for FadeControl::Update here; calling both would count dt twice.
    if (Advance(dt))
        MessageServer::SendMessage(_receiver, _message);
}

void DarkeningControl::Draw() { DrawCover(GetProgress()); }

void BrighteningControl::Draw() { DrawCover(1.0f - GetProgress()); }
