/*
 * Draws an information panel that fades in and out on messages. ReceiveMessage switches _state and
 * starts a fade, Update advances the fade and settles the state when it ends, and GetOpacity
 * derives the alpha that Draw applies to panel, stars and children alike. While the state is
 * INVISIBLE_STATE, nothing is updated or drawn and no child is visited. The panel mesh is
 * stretched once, in the constructor.
 */
#include "game/gui/text/DescriptionControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

const float DEFAULT_FADE_TIME = 0.25f;
// The panel's grid: three columns (the middle one stretches) and six rows
// (the band between rows 4 and 5 stretches).
const int MESH_COLUMNS = 3;
const int MESH_ROWS = 6;
const int STRETCHED_ROW = 5;
const int FIXED_ROWS = 4;
const int STAR_COUNT = 5;
const int MIDDLE_STAR = 3;
// The stars and the divider centre on the panel without its left rim.
const int LEFT_RIM = 32;

// Keeps the opacity within 0 to 1 wherever the alpha curve leaves that range.
float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

} // namespace

DescriptionControl::DescriptionControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _infoLineTexture(GetResourceManager().GetTexture("info_line")), _lineY(0),
      _starTexture(GetResourceManager().GetTexture("star")),
      _emptyStarTexture(GetResourceManager().GetTexture("star_empty")),
      _alphaChanger(xe->GetFirstChildElement("AlphaChanger"))
{
    ObjectWeakPointer<XmlElement> resizeable = xe->GetFirstChildElement("resizeable");
    UsingPointer<Texture> panel = GetResourceManager().GetTexture(resizeable->GetStringAttribute("texture"));
    _lineY = resizeable->GetIntAttribute("lineY");
    _height = resizeable->GetIntAttribute("height");
    _width = resizeable->GetIntAttribute("width");
    ObjectWeakPointer<XmlElement> stars = xe->GetFirstChildElement("stars");
    _starsAmount = stars->GetIntAttribute("amount");
    _starsY = stars->GetIntAttribute("y");
    _starsInterval = stars->GetIntAttribute("interval");
    ObjectWeakPointer<XmlElement> times = xe->GetFirstChildElement("actionsTime");
    // The "actionsTime" element is optional, but when present it must give both times.
    _showTime = times != NULL ? times->GetFloatAttribute("showTime") : DEFAULT_FADE_TIME;
    _hideTime = times != NULL ? times->GetFloatAttribute("hideTime") : DEFAULT_FADE_TIME;
    _mesh = ObjectSmartPointer<TextureMesh>(new TextureMesh(panel, MESH_COLUMNS, MESH_ROWS, 1.0f, 1.0f));
    // Needs _mesh, _width and _height, so it comes last.
    StretchMesh();
}

void DescriptionControl::StretchMesh()
{
    TextureMesh& mesh = *_mesh.operator->();
    // The right column keeps its own width: with a width of 400 and a right column of 50, the
    // inner edge goes to 350 and the middle column takes up the difference.
    float rightColumn = mesh.GetGridPoint(3, 0)._x - mesh.GetGridPoint(2, 0)._x;
    mesh.GetPoint(0, 0) = mesh.GetGridPoint(0, 0);
    mesh.GetPoint(1, 0) = mesh.GetGridPoint(1, 0);
    mesh.GetPoint(2, 0) = FPoint(float(_width) - rightColumn, 0.0f);
    mesh.GetPoint(3, 0) = FPoint(float(_width), 0.0f);
    // The height of one grid row, kept for the last row. With rows of 32 and a height of 300, row
    // 4 lies at 128, row 5 at 268 and row 6 at 300, so only the band from 128 to 268 stretches.
    float gridRow = mesh.GetGridPoint(0, 3)._y - mesh.GetGridPoint(0, 2)._y;
    for (int i = 0; i <= MESH_COLUMNS; ++i) {
        // Row 0 must be placed before this loop, since the other rows take their x from it.
        FPoint bottom = mesh.GetPoint(i, 0);
        for (int j = 1; j <= FIXED_ROWS; ++j)
            mesh.GetPoint(i, j) = bottom + mesh.GetGridPoint(0, j);
        mesh.GetPoint(i, STRETCHED_ROW) = bottom + FPoint(0.0f, float(_height) - gridRow);
        mesh.GetPoint(i, MESH_ROWS) = bottom + FPoint(0.0f, float(_height));
    }
}

void DescriptionControl::StartFade(float time)
{
    // A new object for each fade, so the phase starts afresh and nothing of the previous fade
    // remains.
    _flare = ObjectSmartPointer<FlarePosition>(new FlarePosition(time, true, 0, 0, 0));
}

void DescriptionControl::ReceiveMessage(const std::string& message)
{
    if (message == "show") {
        // "show" is accepted only while the panel is fully hidden, not during a running "hide".
        ASSERT(_state == INVISIBLE_STATE);
        _state = SHOWING_STATE;
        StartFade(_showTime);
    } else if (message == "hide") {
        // A second "hide" must not restart the fade that is already running.
        if (_state == HIDING_STATE)
            return;
        // Read before the state and _flare change, because GetOpacity depends on both. A "hide"
        // that comes at opacity 0.6 fades from 0.6 instead of jumping to 1.
        _hideAlpha = GetOpacity();
        _state = HIDING_STATE;
        StartFade(_hideTime);
    } else if (message == "fast") {
        if (_state == SHOWING_STATE)
            _state = VISIBLE_STATE;
        else if (_state == HIDING_STATE)
            _state = INVISIBLE_STATE;
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

float DescriptionControl::GetOpacity() const
{
    switch (_state) {
    case SHOWING_STATE: return Clamp01(_alphaChanger.GetScale(_flare->GetFlarePhase()));
    case VISIBLE_STATE: return 1.0f;
    // Runs the show curve backwards: phase 0.25 reads it at 0.75, scaled by the opacity at which
    // hiding began.
    case HIDING_STATE: return Clamp01(_alphaChanger.GetScale(1 - _flare->GetFlarePhase())) * _hideAlpha;
    default: return 0.0f;
    }
}

void DescriptionControl::Update(float dt)
{
    if (_state == INVISIBLE_STATE)
        return;
    // _flare exists here: the only ways out of INVISIBLE_STATE are "show" and "hide", and both
    // start a fade.
    _flare->Update(dt);
    if (!_flare->IsFlaring()) {
        if (_state == SHOWING_STATE)
            _state = VISIBLE_STATE;
        else if (_state == HIDING_STATE)
            _state = INVISIBLE_STATE;
    }
    FixedChildrenListControl::Update(dt);
}

void DescriptionControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    if (_state != INVISIBLE_STATE)
        FixedChildrenListControl::ForEachShownChild(visit);
}

void DescriptionControl::DrawStars(Point origin)
{
    // With a width of 232 the centre lies 32 + 200 / 2 = 132 pixels from the left edge.
    int centre = origin.x + LEFT_RIM + (_width - LEFT_RIM) / 2;
    _infoLineTexture->Draw(centre - _infoLineTexture->GetRect().width / 2, origin.y + _lineY);
    for (int k = 1; k <= STAR_COUNT; ++k) {
        ObjectWeakPointer<Texture> star = (k <= _starsAmount ? _starTexture : _emptyStarTexture).GetPointer();
        // Star 3 sits on the centre. An interval of 30 puts the five at -60, -30, 0, 30 and 60,
        // and the first _starsAmount of them are full.
        star->Draw(centre - star->GetRect().width / 2 + (k - MIDDLE_STAR) * _starsInterval, origin.y + _starsY);
    }
}

void DescriptionControl::Draw()
{
    if (_state == INVISIBLE_STATE)
        return;
    RenderDevice& device = GetRenderDevice();
    Point origin = GetScreenPos();
    device.PushAlpha(GetOpacity());
    device.PushMatrix();
    device.Translate(float(origin.x), float(origin.y), 0);
    _mesh->Draw();
    // Popped before the stars, because DrawStars adds the origin to its coordinates itself.
    device.PopMatrix();
    // A negative amount leaves out the stars and the divider with them; 0 draws five empty stars.
    if (_starsAmount >= 0)
        DrawStars(origin);
    FixedChildrenListControl::Draw();
    device.PopAlpha();
}
