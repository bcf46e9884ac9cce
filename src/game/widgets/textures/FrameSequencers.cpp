/*
 * Runs two animated picture widgets: a timed slide show with cross-fades, and a picture that draws
 * one frame of an animation over an optional background. In the slide show Update spends the
 * current frame's time and moves the index on, Draw turns the time left into an alpha, and a press
 * on a skippable frame repeats Update in small steps until the index moves. The other widget picks
 * its animation frame from a flare phase at each draw.
 */
#include "game/widgets/textures/CrabControl.h"
#include "game/widgets/textures/FrameChangerControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

// FrameChangerControl

namespace {

// The step in seconds by which a press fast-forwards a skippable frame.
constexpr float SKIP_STEP = 0.05f;

} // namespace

FrameChangerControl::FrameChangerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), _replaceTime(xe->GetFloatAttributeOrDef("replaceTime", 0)),
      _stayLastFrame(xe->GetBoolAttributeOrDef("stayLastFrame", false))
{
    ObjectWeakPointer<Control> self(this);
    for (ObjectWeakPointer<XmlElement> frame = xe->GetFirstChildElement("frame"); frame != NULL;
         frame = frame->GetNextElement()) {
        // Both lists grow together, so one index serves a panel and its timing.
        _frames.emplace_back(new FixedChildrenListControl(self, frame));
        _timings.push_back(Timing{frame->GetFloatAttribute("pause"), frame->GetBoolAttributeOrDef("skiped", false)});
    }
}

FrameChangerControl::~FrameChangerControl() noexcept(false) {}

float FrameChangerControl::GetRemaining() const { return _index < FrameCount() ? _timings[_index]._remaining : 0; }

void FrameChangerControl::UpdateFrame(int i, float dt)
{
    _frames[i]->Update(dt);
    _timings[i]._remaining -= dt;
}

void FrameChangerControl::Update(float dt)
{
    _changed = false;
    int n = FrameCount();
    // With no frames n - 1 is -1, which the index never equals, so an empty show goes on to the
    // return below. A kept last frame goes on animating while its time runs below zero.
    if (_stayLastFrame && _index == n - 1) {
        UpdateFrame(_index, dt);
        return;
    }
    if (_index >= n)
        return;
    // The next frame already runs during the cross-fade.
    if (_timings[_index]._remaining <= _replaceTime && _index + 1 < n)
        UpdateFrame(_index + 1, dt);
    // Time the next frame spends in the fade counts against its own pause: with pauses of 3 and 4
    // and a replaceTime of 1, the second frame has about 3 seconds left when it becomes current.
    UpdateFrame(_index, dt);
    if (_timings[_index]._remaining < 0) {
        ++_index;
        _changed = true;
    }
}

void FrameChangerControl::Draw()
{
    int n = FrameCount();
    if (_index >= n)
        return;
    float remaining = _timings[_index]._remaining;
    // Without a cross-fade time there is nothing to fade: a frame whose time
    // is exactly up (a pause of 0 before its first update) is drawn alone.
    if (remaining > _replaceTime || _replaceTime <= 0 || (_stayLastFrame && _index == n - 1)) {
        _frames[_index]->Draw();
        return;
    }
    if (_index + 1 < n)
        _frames[_index + 1]->Draw();
    RenderDevice& device = GetRenderDevice();
    // The next frame lies beneath at full strength while the current one thins out over it: 0.2 s
    // left of a 0.5 s fade gives an alpha of 0.4.
    device.PushAlpha(std::max(remaining, 0.0f) / _replaceTime);
    _frames[_index]->Draw();
    device.PopAlpha();
}

void FrameChangerControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    int n = FrameCount();
    // With no current frame (none at all, or all shown) there is nothing to
    // skip or hold the press for.
    if (_index >= n)
        return;
    if (_timings[_index]._skippable) {
        _changed = false;
        // Stepping through Update keeps the fade and the next frame's clock in step: 1 second left
        // takes about 20 steps. Stopping at the last frame keeps the index valid for the test
        // below.
        while (_index < n - 1) {
            Update(SKIP_STEP);
            if (_changed)
                break;
        }
    }
    if ((_changed || _timings[_index]._remaining > 0) && !e->IsMouseCaptured())
        e->SetMouseCaptured();
    _changed = false;
}

// CrabControl

CrabControl::CrabControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe),
      _animation(GetResourceManager().GetUsingAnimation(
          xe->GetFirstChildElement("animation")->GetStringAttribute("animationId"))),
      _flare(xe->GetFirstChildElement("animation")->GetFloatAttribute("time"), false,
             xe->GetFirstChildElement("animation")->GetFloatAttributeOrDef("minPause", 0),
             xe->GetFirstChildElement("animation")->GetFloatAttributeOrDef("maxPause", 0),
             xe->GetFirstChildElement("animation")->GetFloatAttributeOrDef("firstPlay", 0))
{
    std::string background = xe->GetFirstChildElement("animation")->GetStringAttributeOrDef("staticFonId", "null");
    if (background != "null")
        _background = GetResourceManager().GetTexture(background);
    ObjectWeakPointer<XmlElement> at = xe->GetFirstChildElement("animationPos");
    _animationPos = Point(at->GetIntAttribute("x"), at->GetIntAttribute("y"));
}

int CrabControl::GetFrameIndex() const
{
    // The cast cuts the fraction off, so the last frame needs a phase of 1: with 5 frames, 0.5
    // gives frame 2 and 0.99 still gives 3.
    return static_cast<int>(static_cast<float>(_animation->GetFramesCount() - 1) * _flare.GetFlarePhase());
}

void CrabControl::Draw()
{
    Point position = GetScreenPos();
    if (_background != NULL)
        _background->Draw(position.x, position.y);
    UsingPointer<Texture> frame = _animation->GetFrame(GetFrameIndex());
    Rect rect = frame->GetRect();
    // The configured point is the centre of the frame, so frames of different sizes stay centred
    // on it.
    Point at = position + _animationPos - Point(rect.width / 2, rect.height / 2);
    frame->Draw(at.x, at.y);
}
