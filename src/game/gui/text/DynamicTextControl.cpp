/*
 * Shows a block of text lines that appears, stays and vanishes, on an optional plate. The
 * constructor picks one of two timings: a single flare whose phase drives both alpha and scale, or
 * three flares for start, idle and finish that run one after another. Update first uses up the
 * pause and then advances one flare; Draw reads the phase of the flare in charge and sets alpha,
 * offset, turn and scale before DrawLines. Once the last flare has ended, the three-part form
 * draws nothing.
 */
#include "game/gui/text/DynamicTextControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Vector3.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

// Caps the time one frame may add: after a stall of 0.5 seconds the animation moves on by 0.1, so
// a short phase is not skipped.
const float LONGEST_STEP = 0.1f;
// The block stands one and a half lines below the control's position.
const float TOP_LINES = 1.5f;
const int CENTRED = 2;
const int DEFAULT_RIM_WIDTH = 2;

ObjectSmartPointer<FlarePosition> OneShot(float life)
{
    return ObjectSmartPointer<FlarePosition>(new FlarePosition(life, true, 0, 0, 0));
}

float DynamicTextControlClamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

} // namespace

DynamicTextControl::DynamicTextControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _showScale(xe->GetFirstChildElement("showScaleSpline")),
      _hideScale(xe->GetFirstChildElement("hideScaleSpline")), _showAngle(xe->GetFirstChildElement("showAngleSpline")),
      _hideAngle(xe->GetFirstChildElement("hideAngleSpline")), _moveIn(xe->GetFirstChildElement("moveIn")),
      _alpha(xe->GetFirstChildElement("alphaSpline")), _pause(xe->GetFloatAttributeOrDef("pause", 0)), _lineHeight(0)
{
    ObjectWeakPointer<XmlElement> alphaSpline = xe->GetFirstChildElement("alphaSpline");
    // The alpha spline counts only if it has points of its own, that is, a child element. Only the
    // flares of the chosen timing are created, so the others must not be touched.
    if (alphaSpline != NULL && alphaSpline->GetFirstChildElement() != NULL) {
        _timeFlare = OneShot(xe->GetFloatAttribute("time"));
    } else {
        _startFlare = OneShot(xe->GetFloatAttribute("start"));
        _idleFlare = OneShot(xe->GetFloatAttribute("idle"));
        _finishFlare = OneShot(xe->GetFloatAttribute("finish"));
    }
    ObjectWeakPointer<XmlElement> div = xe->GetFirstChildElement("div");
    // The font comes from the control's own "div", even when the lines come from a template.
    _fontName = div->GetStringAttribute("fontName");
    _lineHeight = GetRenderDevice().GetFontHeight(_fontName);
    if (div->HasAttribute("resourceName"))
        ReadLines(TemplateLib::GetTemplate(div->GetStringAttribute("resourceName")));
    else
        ReadLines(div);
    ObjectWeakPointer<XmlElement> plate = xe->GetFirstChildElement("plate");
    // Has to follow ReadLines and the font height, since the plate is sized from both.
    if (plate != NULL)
        ReadPlate(plate);
}

void DynamicTextControl::ReadPlate(ObjectWeakPointer<XmlElement> plate)
{
    _hasPlate = true;
    _plateColor = plate->GetColorAttribute("color");
    const int margin = plate->GetIntAttributeOrDef("margin", 0);
    if (plate->HasAttribute("rim")) {
        _rimColor = plate->GetColorAttribute("rim");
        _rimWidth = plate->GetIntAttributeOrDef("rimWidth", DEFAULT_RIM_WIDTH);
    }
    int widest = 0;
    for (const std::string& line : _lines)
        widest = std::max(widest, GetRenderDevice().GetTextWidth(_fontName, line));
    // Each line's box is centred on its middle, one line height a line below the one before.
    const int height = int(_lines.size()) * _lineHeight;
    // Two lines of height 20, the widest 100, with a margin of 4 give x -54, y 10 - 40 - 4 = -34,
    // width 108 and height 48. The lines' boxes reach from -30 to 10, so 4 pixels remain on every
    // side.
    _plate = Rect(-widest / 2 - margin, _lineHeight / 2 - height - margin, widest + 2 * margin, height + 2 * margin);
}

void DynamicTextControl::ReadLines(ObjectWeakPointer<XmlElement> div)
{
    ObjectWeakPointer<XmlElement> lineXml = div->GetFirstChildElement("line");
    ASSERT(lineXml != NULL);
    // Only the first element is looked up by name; every element after it is taken as a line too.
    for (; lineXml != NULL; lineXml = lineXml->GetNextElement()) {
        if (lineXml->HasAttribute("resourceName"))
            _lines.push_back(GetResourceManager().GetString(lineXml->GetStringAttribute("resourceName")));
        else
            _lines.push_back(lineXml->GetText());
    }
}

void DynamicTextControl::Update(float dt)
{
    dt = std::min(dt, LONGEST_STEP);
    // Time left over in the frame that ends the pause is dropped, so the animation starts with the
    // next Update.
    if (_pause > 0) {
        _pause -= dt;
        return;
    }
    if (IsOneCurve()) {
        _timeFlare->Update(dt);
        return;
    }
    // The phases follow one another: only the first one still running advances.
    for (FlarePosition* flare : {_startFlare.operator->(), _idleFlare.operator->(), _finishFlare.operator->()})
        if (flare->IsFlaring()) {
            flare->Update(dt);
            return;
        }
}

std::string DynamicTextControl::GetPhase() const
{
    if (_pause > 0)
        return "pause";
    if (IsOneCurve())
        return "curve";
    if (_startFlare->IsFlaring())
        return "start";
    if (_idleFlare->IsFlaring())
        return "idle";
    if (_finishFlare->IsFlaring())
        return "finish";
    return "done";
}

void DynamicTextControl::DrawLines()
{
    RenderDevice& device = GetRenderDevice();
    if (_hasPlate) {
        // The plate and rim are plain coloured rectangles, so texturing is off for them and must
        // be back on before the text is drawn.
        device.EnableTexture(false);
        if (_rimWidth > 0) {
            // Four strips around the plate, none under it, so a fading plate
            // shows nothing of the rim through itself.
            const Rect& p = _plate;
            const int r = _rimWidth;
            device.PushColor(_rimColor);
            // The first two strips include the corners and the side strips span only the plate's
            // height, so a translucent rim is not blended twice at the corners.
            device.DrawRect(p.x - r, p.y - r, p.width + 2 * r, r);
            device.DrawRect(p.x - r, p.y + p.height, p.width + 2 * r, r);
            device.DrawRect(p.x - r, p.y, r, p.height);
            device.DrawRect(p.x + p.width, p.y, r, p.height);
            device.PopColor();
        }
        device.PushColor(_plateColor);
        device.DrawRect(_plate);
        device.PopColor();
        device.EnableTexture(true);
    }
    for (std::size_t i = 0; i < _lines.size(); ++i)
        device.DrawString(0, -int(i) * _lineHeight, _lines[i], 1.0f, CENTRED, true);
}

void DynamicTextControl::TurnAndScale(float scale, float angle)
{
    RenderDevice& device = GetRenderDevice();
    // Half the scaled distance from the first line to the last, which puts the pivot in the middle
    // of the block. Three lines of height 20 at scale 1 give 20, the position of the middle line.
    float v = scale * float(_lines.size() - 1) * float(_lineHeight) * 0.5f;
    device.Translate(0, -v, 0);
    device.Rotate(Vector3(0, 0, 1), angle);
    device.Translate(0, v, 0);
    // Comes after the turn because v already includes the scale; scaling first would apply it to v
    // twice.
    device.ScaleUniform(scale);
}

void DynamicTextControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    // Rounded to whole pixels: a line height of 21 gives 31.5 and so 32.
    device.Translate(float(screen.x), float(screen.y) - float(std::lround(float(_lineHeight) * TOP_LINES)), 0);
    device.SetFont(_fontName);
    // The pause is not tested here: while it lasts, Update leaves the flares alone and the phase
    // drawn stays the same.
    if (IsOneCurve()) {
        float p = _timeFlare->GetFlarePhase();
        device.PushAlpha(DynamicTextControlClamp01(_alpha.GetScale(p)));
        device.ScaleUniform(_showScale.GetScale(p));
        DrawLines();
        device.PopAlpha();
    } else if (_startFlare->IsFlaring()) {
        float p = _startFlare->GetFlarePhase();
        device.PushAlpha(p);
        FPoint offset = _moveIn.GetPosition(p);
        // The offset precedes the turn and scale, so the block moves along the screen's axes
        // however it is turned.
        device.Translate(offset._x, offset._y, 0);
        TurnAndScale(_showScale.GetScale(p), _showAngle.GetAngle(p));
        DrawLines();
        device.PopAlpha();
    } else if (_idleFlare->IsFlaring()) {
        DrawLines();
    } else if (_finishFlare->IsFlaring()) {
        float p = _finishFlare->GetFlarePhase();
        // Fades linearly with the phase, the reverse of the start; the alpha spline serves the
        // single curve only.
        device.PushAlpha(1 - p);
        TurnAndScale(_hideScale.GetScale(p), _hideAngle.GetAngle(p));
        DrawLines();
        device.PopAlpha();
    }
    device.PopMatrix();
}
