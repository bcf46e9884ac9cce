/*
 * Lights a row of pictures one after another while the control stands at a set screen position,
 * then returns them all to normal and starts over. The control's Update only decides which picture
 * each frame should show next; the frame's own fader queues that picture and blends to it at its
 * own speed. The faders are updated away from that position too, so fades still run to their end.
 */
#include "game/widgets/CupAnimationControl.h"
#include "game/widgets/CupTextureFader.h"

#include "game/app/ResourceManager.h"
#include "game/core/Assert.h"
#include "game/media/RenderDevice.h"
#include "game/storage/XmlElement.h"

// CupTextureFader

CupTextureFader::CupTextureFader(UsingPointer<Texture> start, float changeTime)
    : _current(start), _speed(1.0f / changeTime)
{
}

void CupTextureFader::Draw(int x, int y)
{
    if (_next.empty()) {
        _current->Draw(x, y);
        return;
    }
    // The next picture fades in over the current one, so that an opaque
    // picture never lets the background through half-way.
    _current->Draw(x, y);
    RenderDevice& device = GetRenderDevice();
    // The share falls from 1 to 0 during a change, so at 0.3 the next picture has alpha 0.7.
    device.PushAlpha(1 - _currentShare);
    _next.front()->Draw(x, y);
    device.PopAlpha();
}

void CupTextureFader::Update(float dt)
{
    if (_next.empty())
        return;
    // With a change time of 0.5 s the speed is 2, and a dt of 0.1 takes 0.2 off the share.
    _currentShare -= dt * _speed;
    if (_currentShare > 0)
        return;
    // One call completes at most one change; time left over is dropped and the next queued picture
    // starts from a full share.
    _current = _next.front();
    _next.pop_front();
    _currentShare = 1.0f;
}

void CupTextureFader::ChangeTexture(UsingPointer<Texture> texture)
{
    // Compared with the picture the queue will end on. The control asks for the normal picture on
    // every update while inactive, and without this test the queue would keep growing.
    const UsingPointer<Texture>& last = _next.empty() ? _current : _next.back();
    if (last.GetPointer().GetUnchecked() == texture.GetPointer().GetUnchecked())
        return;
    _next.push_back(texture);
}

// CupAnimationControl

CupAnimationControl::CupAnimationControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _stateChangeTime(xe->GetFloatAttribute("stateChangeTime"))
{
    // The loop in Update subtracts this time until too little is left, so with zero it would not
    // end.
    ASSERT(_stateChangeTime > 0.0f);
    ObjectWeakPointer<XmlElement> active = xe->GetFirstChildElement("activeScreenPos");
    _activeScreenPos = Point(active->GetIntAttribute("x"), active->GetIntAttribute("y"));
    ResourceManager& resources = GetResourceManager();
    for (ObjectWeakPointer<XmlElement> frame = xe->GetFirstChildElement("frame"); frame != NULL;
         frame = frame->GetNextElement("frame")) {
        UsingPointer<Texture> normal = resources.GetTexture(frame->GetStringAttribute("normalTextureId"));
        UsingPointer<Texture> lit = resources.GetTexture(frame->GetStringAttribute("activeTextureId"));
        _frames.push_back(Frame{Point(frame->GetIntAttribute("x"), frame->GetIntAttribute("y")), normal, lit,
                                CupTextureFader(normal, frame->GetFloatAttribute("textureChangeTime"))});
    }
}

void CupAnimationControl::Draw()
{
    Point screen = GetScreenPos();
    for (Frame& frame : _frames) {
        Point at = screen + frame._offset;
        frame._changer.Draw(at.x, at.y);
    }
}

void CupAnimationControl::Update(float dt)
{
    _time += dt;
    if (GetScreenPos() != _activeScreenPos) {
        // Resetting on each update away from the position makes the row start again from its first
        // frame on arrival.
        _time = 0;
        _state = 0;
        for (Frame& frame : _frames)
            frame._changer.ChangeTexture(frame._normal);
    } else {
        int count = static_cast<int>(_frames.size());
        // A long dt takes several steps: with a step of 0.5 s, 1.2 s gives two and carries 0.2
        // over.
        while (_time > _stateChangeTime) {
            _time -= _stateChangeTime;
            // _state is the number of frames lit so far, so three frames make a cycle of four
            // steps: three lightings and one return to normal.
            if (_state == count) {
                for (Frame& frame : _frames)
                    frame._changer.ChangeTexture(frame._normal);
                _state = 0;
            } else {
                ASSERT(_state < (int)_frames.size());
                if (_state >= count)
                    break;
                _frames[_state]._changer.ChangeTexture(_frames[_state]._active);
                ++_state;
            }
        }
    }
    for (Frame& frame : _frames)
        frame._changer.Update(dt);
}
