/*
 * Flips a stored bool on a click and shows its value with one of four pictures. The constructor
 * loads the pictures, binds the variable and measures the clickable box; after that the mouse
 * handlers pass each event to _hoverPress together with the result of IsMouseInBox and act on the
 * change it reports. A release writes only the variable, and the next OnMouseMove reads it back
 * and hands the matching picture to the texture changer, which Update and Draw run. Of the
 * handlers here only OnMouseMove records the mouse position, so a press or release is tested
 * against the place of the last move.
 */
#include "game/controls/forms/CheckBoxControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/storage/store/PermanentGlobalLocalVariable.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

const char* const CHANGE_SAMPLE = "checkbox_change";

} // namespace

CheckBoxControl::CheckBoxControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe)
{
    ObjectWeakPointer<XmlElement> textures = xe->GetFirstChildElement("textures");
    ResourceManager& resources = GetResourceManager();
    _uncheckedNormalTexture = resources.GetTexture(textures->GetStringAttribute("uncheckedNormalId"));
    _uncheckedActiveTexture = resources.GetTexture(textures->GetStringAttribute("uncheckedActiveId"));
    _checkedNormalTexture = resources.GetTexture(textures->GetStringAttribute("checkedNormalId"));
    _checkedActiveTexture = resources.GetTexture(textures->GetStringAttribute("checkedActiveId"));
    // Picks only the picture shown until the first mouse move. The variable is not asked here, so
    // a stored true with the start "unchecked" appears unchecked until OnMouseMove chooses by
    // value.
    std::string start = textures->GetStringAttributeOrDef("start", "unchecked");
    if (start == "unchecked")
        _textureChanger =
            ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_uncheckedNormalTexture, CHANGE_TIME));
    else if (start == "checked")
        _textureChanger =
            ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_checkedNormalTexture, CHANGE_TIME));
    else
        ASSERT_TEXT(false, "the <textures> of the <CheckBoxControl> have the start \"" + start +
                               "\", not \"unchecked\" or \"checked\"");
    ReadVariable(xe->GetFirstChildElement("variable"));
    // Must follow the loading of the four pictures, whose sizes and pixels it reads.
    FindHitRect();
}

CheckBoxControl::~CheckBoxControl() noexcept(false) {}

void CheckBoxControl::ReadVariable(ObjectWeakPointer<XmlElement> xe)
{
    std::string name = xe->GetStringAttribute("name");
    std::string mode = xe->GetStringAttribute("mode");
    bool defaultValue = xe->GetBoolAttribute("defaultValue");
    // The mode decides only which store holds the value; the rest of the class works through
    // Variable<bool> and does not depend on the choice.
    if (mode == "local") {
        _variable = ObjectSmartPointer<Variable<bool>>(new PermanentVariableOrDef<Local, bool>(name, defaultValue));
    } else if (mode == "global") {
        _variable = ObjectSmartPointer<Variable<bool>>(new PermanentVariableOrDef<Global, bool>(name, defaultValue));
    } else {
        ASSERT(mode == "global-local");
        _variable = ObjectSmartPointer<Variable<bool>>(new PermanentGlobalLocalVariable<bool>(name, defaultValue));
    }
}

void CheckBoxControl::FindHitRect()
{
    // One width and height bound the pixel scan of all four pictures, so their sizes have to
    // agree.
    Rect rect = _uncheckedNormalTexture->GetRect();
    ASSERT_TEXT(rect.IsEqualToHW(_uncheckedActiveTexture->GetRect()),
                "rect.IsEqualToHW(_uncheckedActiveTexture->GetRectangle())");
    ASSERT_TEXT(rect.IsEqualToHW(_checkedNormalTexture->GetRect()),
                "rect.IsEqualToHW(_checkedNormalTexture->GetRectangle())");
    ASSERT_TEXT(rect.IsEqualToHW(_checkedActiveTexture->GetRect()),
                "rect.IsEqualToHW(_checkedActiveTexture->GetRectangle())");
    const UsingPointer<Texture>* const pictures[] = {&_uncheckedNormalTexture, &_uncheckedActiveTexture,
                                                     &_checkedNormalTexture, &_checkedActiveTexture};
    // Starts as an inside-out box, minimums past the last pixel and maximums before the first, so
    // the first opaque pixel replaces all four values.
    int minx = rect.width, miny = rect.height, maxx = -1, maxy = -1;
    for (int x = 0; x < rect.width; ++x)
        for (int y = 0; y < rect.height; ++y)
            for (const UsingPointer<Texture>* picture : pictures)
                if ((*picture)->IsOpaquePixel(x, y)) {
                    minx = std::min(minx, x);
                    miny = std::min(miny, y);
                    maxx = std::max(maxx, x);
                    maxy = std::max(maxy, y);
                    // One opaque picture is enough for this pixel; the break leaves only the loop
                    // over the pictures.
                    break;
                }
    ASSERT(minx < rect.width);
    ASSERT(miny < rect.height);
    ASSERT(maxx > -1);
    ASSERT(maxy > -1);
    ASSERT(minx <= maxx);
    ASSERT(miny <= maxy);
    if (minx > maxx || miny > maxy)
        return;
    // Both ends are inclusive, hence the + 1: opaque columns 3 to 10 give a width of 8.
    _hitRect = Rect(minx, miny, maxx - minx + 1, maxy - miny + 1);
}

bool CheckBoxControl::IsMouseInBox()
{
    // Draw puts the picture's corner at the screen position, so the difference is a pixel of the
    // picture: mouse (110, 57) over a box at (100, 50) gives (10, 7).
    Point p = GetLastMousePos() - GetScreenPos();
    return _hitRect.Contains(p.x, p.y);
}

// A press anywhere in the box is taken, hovered or not.
void CheckBoxControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) { _hoverPress.Press(e, IsMouseInBox(), true); }

// A release outside the box changes nothing.
void CheckBoxControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_hoverPress.Release(e, IsMouseInBox()) != HoverPress::Change::RELEASED_INSIDE)
        return;
    // Negates the value as it is now, not as it was at the press, so a change made by a script in
    // between counts.
    _variable->SetValue(!_variable->GetValue());
    Sound::GetSoundSystem().PlaySample(CHANGE_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

// The box has no pressed picture: held over it, it shows its active one. The
// picture is chosen at every move, as a script may have set the variable.
void CheckBoxControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Has to come before IsMouseInBox, which reads the remembered position.
    RememberMousePos(e->GetMousePos());
    switch (_hoverPress.Move(e, _isHovered ? HoverPress::Look::HOVERED : HoverPress::Look::IDLE, IsMouseInBox())) {
    case HoverPress::Change::ENTERED: _isHovered = true; break;
    case HoverPress::Change::LEFT: _isHovered = false; break;
    default: break;
    }
    bool isChecked = _variable->GetValue();
    // While the button is held the hover flag is passed over: dragging out of the box shows the
    // normal picture, dragging back in the active one.
    bool showsActive = _hoverPress.IsHeld() ? _hoverPress.IsHeldInside() : _isHovered;
    if (showsActive)
        _textureChanger->ChangeTexture(isChecked ? _checkedActiveTexture : _uncheckedActiveTexture);
    else
        _textureChanger->ChangeTexture(isChecked ? _checkedNormalTexture : _uncheckedNormalTexture);
}

void CheckBoxControl::Draw()
{
    Point screen = GetScreenPos();
    _textureChanger->Draw(screen.x, screen.y);
}

void CheckBoxControl::Update(float dt) { _textureChanger->Update(dt); }
