/*
 * Draws a frame of nine texture pieces around the inscribed text and keeps it in place on the
 * screen. Layout does the central work: it measures the content, chooses the frame's corner by
 * _mode, and sets the grid lines _x and _y for Draw and the text origin _screenPos that
 * GetScreenPos returns. It runs at the end of construction and on every mouse move, not in Update
 * or Draw, so content that changes size is framed anew at the next move. Screen y grows upward,
 * and an optional extra control receives the same events after the text.
 */
#include "game/gui/text/ToolTipControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/media/textures/TextureWindow.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <vector>

namespace {

// The frame stays this far inside the 800 x 600 screen.
const int MARGIN_LEFT = 10;
const int MARGIN_RIGHT = 790;
const int MARGIN_BOTTOM = 10;
const int MARGIN_TOP = 590;
// A frame below the pointer leaves room for the cursor picture; one above it
// sits closer.
const int GAP_BELOW_POINTER = 30;
const int GAP_ABOVE_POINTER = 10;

// The start of a span of the size, moved as little as it takes to lie within
// [low, high]; a span longer than that starts at low.
int ClampSpan(int start, int size, int low, int high) { return std::max(low, std::min(start, high - size)); }

} // namespace

ToolTipControl::ToolTipControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : InscribableConsumer(parent, xe), _mode(xe->GetStringAttribute("mode"))
{
    _texture = GetResourceManager().GetTexture(xe->GetFirstChildElement("texture")->GetStringAttribute("textureId"));
    ObjectWeakPointer<XmlElement> indent = xe->GetFirstChildElement("indent");
    _indentLeft = indent->GetIntAttribute("left");
    _indentRight = indent->GetIntAttribute("right");
    _indentTop = indent->GetIntAttribute("top");
    _indentBottom = indent->GetIntAttribute("bottom");
    ObjectWeakPointer<XmlElement> fixed = xe->GetFirstChildElement("fixed");
    _fixedLeft = fixed->GetIntAttribute("left");
    _fixedRight = fixed->GetIntAttribute("right");
    _fixedTop = fixed->GetIntAttribute("top");
    _fixedBottom = fixed->GetIntAttribute("bottom");

    Rect picture = _texture->GetRect();
    int textureWidth = picture.width;
    int textureHeight = picture.height;
    // The borders must leave a middle strip in both directions, or the texture coordinates below
    // would not rise strictly. A picture 64 wide with 16 fixed on each side gives u = 0, 0.25,
    // 0.75, 1.
    ASSERT(0 < _fixedLeft && _fixedLeft < textureWidth);
    ASSERT(0 < _fixedRight && _fixedRight < textureWidth);
    ASSERT(0 < _fixedTop && _fixedTop < textureHeight);
    ASSERT(0 < _fixedBottom && _fixedBottom < textureHeight);
    ASSERT(_fixedLeft + _fixedRight < textureWidth);
    ASSERT(_fixedTop + _fixedBottom < textureHeight);
    float tw = float(textureWidth);
    float th = float(textureHeight);
    _u[0] = 0;
    _u[1] = _fixedLeft / tw;
    _u[2] = 1 - _fixedRight / tw;
    _u[3] = 1;
    _v[0] = 0;
    // The bottom border comes first, since v is paired index by index with _y, which runs from the
    // bottom of the frame to its top.
    _v[1] = _fixedBottom / th;
    _v[2] = 1 - _fixedTop / th;
    _v[3] = 1;
    ASSERT(_u[0] < _u[1] && _u[1] < _u[2] && _u[2] < _u[3]);
    ASSERT(_v[0] < _v[1] && _v[1] < _v[2] && _v[2] < _v[3]);

    ObjectWeakPointer<XmlElement> extra = xe->GetFirstChildElement("extra");
    if (extra != NULL)
        _extraControl = CreateControl(ObjectWeakPointer<Control>(this), extra->GetFirstChildElement());
    // Comes last because it needs the indents and fixed borders. It gives the frame a place before
    // the first mouse move; the parent modes ignore the point passed.
    Layout(_position.x, _position.y);
}

// Releases the extra control first, while the members of this object, its parent, are all still
// alive.
ToolTipControl::~ToolTipControl() noexcept(false)
{
    _extraControl = ObjectSmartPointer<Control>();
    _texture = UsingPointer<Texture>();
}

// Gives the text's origin within the frame, or the extra control's point while PassToExtra runs,
// instead of the position Control would work out.
Point ToolTipControl::GetScreenPos() { return _screenPos; }

Rect ToolTipControl::GetContentRect()
{
    // The text is inscribed from the origin (0, 0), so the box is relative to the text's own
    // origin and does not depend on where the frame stood before. Its x and y need not be 0: text
    // centred on its origin and 100 wide gives x = -50.
    Point saved = _screenPos;
    _screenPos = Point(0, 0);
    std::vector<FPoint> points;
    GetInscribedPoints(points);
    _screenPos = saved;
    ASSERT(points.size() != 0);
    if (points.empty())
        return Rect();
    float minXf = points[0]._x, maxXf = points[0]._x, minYf = points[0]._y, maxYf = points[0]._y;
    for (const FPoint& p : points) {
        minXf = std::min(minXf, p._x);
        maxXf = std::max(maxXf, p._x);
        minYf = std::min(minYf, p._y);
        maxYf = std::max(maxYf, p._y);
    }
    int minX = int(minXf), maxX = int(maxXf), minY = int(minYf), maxY = int(maxYf);
    ASSERT(minX < maxX);
    ASSERT(minY < maxY);
    return Rect(minX, minY, std::max(0, maxX - minX), std::max(0, maxY - minY));
}

void ToolTipControl::Layout(int px, int py)
{
    Rect r = GetContentRect();
    int drawingWidth = _indentLeft + _indentRight + r.width;
    int drawingHeight = _indentTop + _indentBottom + r.height;
    // Asks the base class by name, because this class's GetScreenPos returns the result of the
    // previous layout, not the anchor.
    Point c = Control::GetScreenPos();
    int x0 = 0;
    int y0 = 0;
    // The pointer modes used to give up when the frame did not fit between
    // the margins; it is pushed inside them instead.
    if (_mode == "mouse-moving-down-right") {
        x0 = ClampSpan(px, drawingWidth, MARGIN_LEFT, MARGIN_RIGHT);
        // Below the pointer first: for a frame 100 high and the pointer at y 300, it spans 170 to
        // 270. At y 100 it would start at -30, under the margin, so it goes above and spans 110 to
        // 210.
        y0 = py - drawingHeight - GAP_BELOW_POINTER;
        if (y0 < MARGIN_BOTTOM)
            y0 = py + GAP_ABOVE_POINTER;
        // Needed when neither side has room: a frame 560 high with the pointer at 300 would start
        // at 310 and is pulled down to 30, over the pointer.
        y0 = ClampSpan(y0, drawingHeight, MARGIN_BOTTOM, MARGIN_TOP);
    } else if (_mode == "mouse-moving-top-right") {
        x0 = ClampSpan(px, drawingWidth, MARGIN_LEFT, MARGIN_RIGHT);
        // The mirror case, above the pointer first: with the pointer at 550, a frame 100 high
        // would reach 660, past the top margin, so it goes below and starts at 420.
        y0 = py + GAP_ABOVE_POINTER;
        if (y0 + drawingHeight > MARGIN_TOP)
            y0 = py - drawingHeight - GAP_BELOW_POINTER;
        y0 = ClampSpan(y0, drawingHeight, MARGIN_BOTTOM, MARGIN_TOP);
    } else if (_mode == "parent-center-middle") {
        x0 = c.x - drawingWidth / 2;
        y0 = c.y - drawingHeight / 2;
        // Halfway across the frame, at the height where the text area begins.
        _extraPos = Point(x0 + drawingWidth / 2, y0 + _indentBottom);
    } else if (_mode == "parent-center-bottom") {
        // Centred across the anchor, with the frame's bottom edge on it, so taller content grows
        // upward.
        x0 = c.x - drawingWidth / 2;
        y0 = c.y;
        // Subtracting r.x and half the width makes a box of the text's extent, placed from this
        // point, lie in the middle of the frame. For text centred on its origin, x -50 and width
        // 100, the two cancel out.
        _extraPos = Point(x0 + drawingWidth / 2 - r.width / 2 - r.x, y0 + _indentBottom);
    } else if (_mode == "parent-right-top") {
        // The frame's top right corner lies on the anchor.
        x0 = c.x - drawingWidth;
        y0 = c.y - drawingHeight;
    } else {
        REPORT_ERROR("ToolTipControl: unknown mode '" + _mode + "'");
    }
    // The fixed borders keep their size, so a frame no larger than their sum would have no middle
    // strip and its grid lines would meet or cross.
    ASSERT(_fixedLeft + _fixedRight < drawingWidth);
    ASSERT(_fixedBottom + _fixedTop < drawingHeight);
    _x[0] = x0;
    _x[1] = x0 + _fixedLeft;
    _x[2] = x0 + drawingWidth - _fixedRight;
    _x[3] = x0 + drawingWidth;
    _y[0] = y0;
    _y[1] = y0 + _fixedBottom;
    _y[2] = y0 + drawingHeight - _fixedTop;
    _y[3] = y0 + drawingHeight;
    ASSERT(_x[0] < _x[1] && _x[1] < _x[2] && _x[2] < _x[3]);
    ASSERT(_y[0] < _y[1] && _y[1] < _y[2] && _y[2] < _y[3]);
    // Takes the content's own offset back out, so that its lower left corner, not its origin,
    // meets the indents. With x0 = 200, a left indent of 12 and r.x = -50, the origin goes to 262
    // and the text starts at 212.
    _screenPos = Point(x0 + _indentLeft - r.x, y0 + _indentBottom - r.y);
}

Rect ToolTipControl::GetFrameRect() const { return Rect(_x[0], _y[0], _x[3] - _x[0], _y[3] - _y[0]); }

template <class Call>
void ToolTipControl::PassToExtra(Call call)
{
    if (_extraControl == NULL)
        return;
    // The extra control stands relative to its own point, not to the text.
    Point saved = _screenPos;
    // The extra control has this one as its parent, so for the length of the call GetScreenPos
    // answers with _extraPos; the text's origin is put back afterwards.
    _screenPos = _extraPos;
    call(_extraControl);
    _screenPos = saved;
}

void ToolTipControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    InscribableConsumer::OnMouseDown(e);
    PassToExtra([&](ObjectSmartPointer<Control>& c) { c->OnMouseDown(e); });
}

void ToolTipControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    InscribableConsumer::OnMouseUp(e);
    PassToExtra([&](ObjectSmartPointer<Control>& c) { c->OnMouseUp(e); });
}

void ToolTipControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    Point at = e->GetMousePos();
    // The frame moves before the event is passed on, so the text and the extra control handle it
    // at their new place.
    Layout(at.x, at.y);
    InscribableConsumer::OnMouseMove(e);
    PassToExtra([&](ObjectSmartPointer<Control>& c) { c->OnMouseMove(e); });
}

void ToolTipControl::Update(float dt)
{
    InscribableConsumer::Update(dt);
    PassToExtra([&](ObjectSmartPointer<Control>& c) { c->Update(dt); });
}

void ToolTipControl::Draw()
{
    // The corner pieces are drawn as large as the fixed borders in the texture, and only the
    // middle strips stretch with the content. The frame comes first so that the text and then the
    // extra control lie over it.
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 3; ++i)
            _texture->DrawRectF(float(_x[a]), float(_x[a + 1]), float(_y[i]), float(_y[i + 1]),
                                TextureWindow{_u[a], _u[a + 1], _v[i], _v[i + 1]});
    InscribableConsumer::Draw();
    PassToExtra([&](ObjectSmartPointer<Control>& c) { c->Draw(); });
}
