/*
 * Steps through a row of pictures by a timer, lighting one per step and darkening them all in an
 * extra step after the last. Update picks the target texture of each picture, and the
 * SmoothTextureChanger objects carry out the change and the drawing.
 */
#include "game/widgets/textures/CupAnimationControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

CupAnimationControl::CupAnimationControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _stateChangeTime(xe->GetFloatAttribute("stateChangeTime"))
{
    // Update takes this time off _time in a loop, which would not end with a step of 0.
    ASSERT(_stateChangeTime > 0.0f);
    ObjectWeakPointer<XmlElement> active = xe->GetFirstChildElement("activeScreenPos");
    _activeScreenPos = Point(active->GetIntAttribute("x"), active->GetIntAttribute("y"));
    ResourceManager& resources = GetResourceManager();
    for (ObjectWeakPointer<XmlElement> frame = xe->GetFirstChildElement("frame"); frame != NULL;
         frame = frame->GetNextElement("frame")) {
        UsingPointer<Texture> normal = resources.GetTexture(frame->GetStringAttribute("normalTextureId"));
        UsingPointer<Texture> lit = resources.GetTexture(frame->GetStringAttribute("activeTextureId"));
        _frames.push_back(Frame{Point(frame->GetIntAttribute("x"), frame->GetIntAttribute("y")), normal, lit,
                                ObjectSmartPointer<SmoothTextureChanger>(
                                    new SmoothTextureChanger(normal, frame->GetFloatAttribute("textureChangeTime")))});
    }
}

void CupAnimationControl::Draw()
{
    Point screen = GetScreenPos();
    for (Frame& frame : _frames) {
        Point at = screen + frame._offset;
        frame._changer->Draw(at.x, at.y);
    }
}

void CupAnimationControl::Update(float dt)
{
    _time += dt;
    // Away from the active position the timer and the count are held at 0, so each arrival starts
    // the row from its first picture.
    if (GetScreenPos() != _activeScreenPos) {
        _time = 0;
        _state = 0;
        for (Frame& frame : _frames)
            frame._changer->ChangeTexture(frame._normal);
    } else {
        int count = static_cast<int>(_frames.size());
        // A long frame may cover several steps, and the remainder is kept. With a step of 0.5, a
        // dt of 1.2 lights two pictures and leaves 0.2. Three pictures make a cycle of four steps,
        // 2 seconds.
        while (_time > _stateChangeTime) {
            _time -= _stateChangeTime;
            if (_state == count) {
                for (Frame& frame : _frames)
                    frame._changer->ChangeTexture(frame._normal);
                _state = 0;
            } else {
                ASSERT(_state < (int)_frames.size());
                if (_state >= count)
                    break;
                // The count of lit pictures is also the index of the next one to light.
                _frames[_state]._changer->ChangeTexture(_frames[_state]._active);
                ++_state;
            }
        }
    }
    // The changers run in both cases, so pictures can still change back after the control has left
    // its active position.
    for (Frame& frame : _frames)
        frame._changer->Update(dt);
}
