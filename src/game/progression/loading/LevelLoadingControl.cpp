/*
 * Runs the curtain shown around a level load: a textured mesh closes over the screen through a
 * shrinking round hole, stays shut while the level loads, then opens again. The constructor reads
 * the XML sections and sets the timers from them; after that Update drives the stages Closing,
 * Loading, Opening and Done. One timer counts down while closing and up while opening, and the
 * hole, the fades and the stage changes are derived from it. The script is told "Load level start"
 * once the curtain is shut, and the control then waits for "animate" before it opens and reports
 * "Load level done". Draw only reads this state.
 */
#include "game/progression/loading/LevelLoadingControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>
#include <utility>

namespace {

// The wave of the inner vertices: stronger while the screen closes, half as
// strong once it opens, so that the mesh visibly settles.
constexpr float CLOSING_WAVE = 30.0f;
constexpr float OPENING_WAVE = 15.0f;
constexpr float WAVE_PHASE_SCALE = 3.0487990e-05f;
// A vertex this close to the centre has no direction to move in.
constexpr float MIN_WAVE_DISTANCE = 1.0f;
// The iris: the hole grows to this radius, with a soft edge this wide.
constexpr float IRIS_RADIUS = 300.0f;
constexpr float IRIS_EDGE = 200.0f;
// Equals 1 / IRIS_EDGE (1 / 200 = 0.005). Change both together: with a larger value the alpha
// would fall below 0 before the inner rim of the edge.
constexpr float IRIS_FADE = 0.005f;
constexpr float OPAQUE = 255.0f;
// Bubbles start at a random phase and a speed of 80 to 120 % of the given one.
constexpr float BUBBLE_PHASE_SCALE = 0.999f;
constexpr float BUBBLE_SPEED_BASE = 0.8f;
constexpr float BUBBLE_SPEED_SCALE = 1.2176886e-05f;
constexpr float SHUFFLE_MARGIN = 0.001f;
// The mask starts large and high and settles as the screen closes.
constexpr float MASK_ZOOM = 4.0f;
constexpr float MASK_RISE = 60.0f;
// The background fades in three times as fast as the iris, the text last.
constexpr float LEVEL_LOADING_CONTROL_FADE_SPEED = 3.0f;

// Where execution goes on after the failed check, the caller receives null, and each caller then
// skips its section.
ObjectWeakPointer<XmlElement> Child(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL,
                "element <" + xe->GetName() + "> has no child <" + name + ">, which it needs" + xe->Place());
    return child;
}

float Clamp01(float value) { return Math::Clamp(0.0f, 1.0f, value); }

} // namespace

LevelLoadingControl::LevelLoadingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ObjectWeakPointer<XmlElement> progress = Child(xe, "progress");
    if (progress != NULL)
        _gauge.Read(progress);
    ReadBackground(xe);
    // Needs the mesh and the phases that ReadBackground has just made, so it cannot move above it.
    ApplyWave(CLOSING_WAVE);
    ReadMask(xe);
    ReadBubbles(xe);
    // The XML gives the mask's top left corner; half the size is added so that DrawMask can scale
    // about the middle. A mask 800 wide at x = 0 gets its centre at 400.
    if (_mask != NULL) {
        Rect size = _mask->GetRect();
        _maskCenter += FPoint(static_cast<float>(size.width) / 2, static_cast<float>(size.height) / 2);
    }
    // Both times come from ReadBackground. Starting at their sum means the closing lasts timeIn,
    // since it ends when the timer has come down to firstStageTime.
    _timer = _timeIn + _firstStageTime;
    _maskTime = _timeIn;
    ReadText(xe);
}

LevelLoadingControl::~LevelLoadingControl() noexcept(false) {}

void LevelLoadingControl::ReadBackground(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> background = Child(xe, "background");
    if (background == NULL)
        return;
    // A grid needs a cell and the iris a time to open in; either written as
    // 0 is named with its file rather than failing inside the mesh or
    // dividing by zero.
    _rows = background->GetIntAttribute("rows");
    _columns = background->GetIntAttribute("cols");
    if (_rows < 1) {
        background->ReportBadValue("rows", IntToString(_rows), "a number above 0");
        _rows = 1;
    }
    if (_columns < 1) {
        background->ReportBadValue("cols", IntToString(_columns), "a number above 0");
        _columns = 1;
    }
    UsingPointer<Texture> texture = GetResourceManager().GetTexture(background->GetStringAttribute("textureId"));
    _background = ObjectSmartPointer<TextureMesh>(new TextureMesh(texture, _columns, _rows, 1.0f, 1.0f));
    _firstStageTime = background->GetFloatAttribute("firstStageTime");
    _timeIn = background->GetFloatAttribute("timeIn");
    // Negated rather than written as <= 0, so that a NaN is refused too. GetIrisOpening and Draw
    // divide by this value.
    if (!(_timeIn > 0)) {
        background->ReportBadValue("timeIn", background->GetStringAttribute("timeIn"), "a number above 0");
        _timeIn = 1;
    }
    // One entry per cell, though the mesh has one more vertex than cells each way. That is enough
    // because the wave loops stop at _columns - 2 and _rows - 2.
    _wavePhases.assign(static_cast<std::size_t>(_columns), std::vector<float>(static_cast<std::size_t>(_rows), 0.0f));
    for (int i = 2; i <= _columns - 2; ++i)
        for (int j = 2; j <= _rows - 2; ++j)
            _wavePhases[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                static_cast<float>(Random::Rand()) * WAVE_PHASE_SCALE;
}

FPoint LevelLoadingControl::GetTextureCentre() const
{
    Rect size = _background->GetTexture()->GetRect();
    return FPoint(static_cast<float>(size.width) / 2, static_cast<float>(size.height) / 2);
}

// Shifts each inner vertex along its line to the centre by amplitude * sin(PI * phase). With
// amplitude 30, phase 0.5 moves it 30 towards the centre and phase 1.5 moves it 30 away. The shift
// starts from the undisturbed grid point, so repeated calls do not add up.
void LevelLoadingControl::ApplyWave(float amplitude)
{
    if (_background == NULL)
        return;
    FPoint centre = GetTextureCentre();
    // The two outermost vertex lines on each side stay still, which keeps the mesh's border
    // straight. With fewer than 4 columns or rows nothing moves.
    for (int i = 2; i <= _columns - 2; ++i) {
        for (int j = 2; j <= _rows - 2; ++j) {
            FPoint grid = _background->GetGridPoint(i, j);
            FPoint d = centre - grid;
            float length = d.Length();
            if (!(length > MIN_WAVE_DISTANCE))
                continue;
            float phase = _wavePhases[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            _background->GetPoint(i, j) = grid + d * (amplitude * std::sin(Math::PI * phase) / length);
        }
    }
}

void LevelLoadingControl::ReadMask(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> mask = Child(xe, "maska");
    if (mask == NULL)
        return;
    ResourceManager& resources = GetResourceManager();
    _mask = resources.GetTexture(mask->GetStringAttribute("textureId"));
    _maskOverlay = resources.GetTexture(mask->GetStringAttribute("maskId"));
    _maskCenter = FPoint(mask->GetFloatAttribute("x"), mask->GetFloatAttribute("y"));
}

void LevelLoadingControl::ReadBubbles(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> bubbles = Child(xe, "bubbles");
    if (bubbles == NULL)
        return;
    _bubbleTexture = GetResourceManager().GetTexture(bubbles->GetStringAttribute("textureId"));
    _xAmplitude = bubbles->GetFloatAttribute("xAmplitude");
    _ySpeed = bubbles->GetFloatAttribute("ySpeed");
    for (ObjectWeakPointer<XmlElement> pos = bubbles->GetFirstChildElement("pos"); pos != NULL;
         pos = pos->GetNextElement("pos")) {
        LoadingBubble bubble{};
        bubble.x = pos->GetFloatAttribute("x");
        bubble.y = pos->GetFloatAttribute("y");
        bubble.baseX = bubble.x;
        bubble.size = static_cast<float>(pos->GetIntAttribute("size"));
        // The phase must be drawn before baseX is corrected below, as the correction uses it. With
        // x = 100, an amplitude of 10 and phase 0.5, baseX becomes 90, and the sway then runs
        // between 80 and 100.
        bubble.phase = static_cast<float>(Random::Rand()) * BUBBLE_PHASE_SCALE / Random::RANDOM_MAX;
        bubble.startPhase = bubble.phase;
        bubble.startY = bubble.y;
        // So that the first drawn x is the given one.
        bubble.baseX -= std::sin(Math::PI * bubble.phase) * _xAmplitude;
        bubble.speed = _ySpeed * (BUBBLE_SPEED_BASE + static_cast<float>(Random::Rand()) * BUBBLE_SPEED_SCALE);
        _bubbles.push_back(bubble);
    }
    // The order decides which bubbles show first as the progress grows.
    int count = static_cast<int>(_bubbles.size());
    // Swaps count / 2 random pairs, so some bubbles may keep their place. With none or one the
    // loop does not run, and pick is not called with an empty range.
    for (int swap = 0; swap < count / 2; ++swap) {
        auto pick = [count]() {
            // The margin keeps the highest random value inside the vector: for 10 bubbles it gives
            // 9.999, cut to 9, where a plain 10 would be past the end.
            return static_cast<std::size_t>(static_cast<float>(Random::Rand()) / Random::RANDOM_MAX *
                                            (static_cast<float>(count) - SHUFFLE_MARGIN));
        };
        std::size_t first = pick();
        std::size_t second = pick();
        std::swap(_bubbles[first], _bubbles[second]);
    }
}

void LevelLoadingControl::ReadText(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> text = Child(xe, "text");
    if (text == NULL)
        return;
    // The x is the middle of the line of text, not its left end; DrawText takes off half the
    // width.
    _textPos = Point(text->GetIntAttribute("x"), text->GetIntAttribute("y"));
    _text = GetResourceManager().GetString(text->GetStringAttribute("textResource"));
    _font = text->GetStringAttribute("font");
}

// The stage is not checked here, so the sender has to wait for "Load level start": sent earlier,
// "animate" turns the closing round and that message does not go out.
void LevelLoadingControl::ReceiveMessage(const std::string& message)
{
    if (message == "animate")
        _stage = Opening;
}

// Gives 1 for a fully open hole and 0 for a shut one. With firstStageTime 0.5 and timeIn 2, a
// timer of 2.5 gives 1, 1.5 gives 0.5, and 0.5 or less gives 0.
float LevelLoadingControl::GetIrisOpening() const { return Clamp01((_timer - _firstStageTime) / _timeIn); }

// Sets the alpha of every vertex, the border included, from its distance to the texture's centre.
// Distances use the undisturbed grid, so the wave does not make the hole's rim tremble.
void LevelLoadingControl::ComputeIris()
{
    float radius = IRIS_RADIUS * GetIrisOpening();
    FPoint centre = GetTextureCentre();
    for (int i = 0; i <= _columns; ++i) {
        for (int j = 0; j <= _rows; ++j) {
            float r = (_background->GetGridPoint(i, j) - centre).Length();
            unsigned char alpha = 0;
            // At radius 300 a vertex 300 away is opaque, one at 180 gets 0.4 * 255 = 102, and one
            // at 100 or nearer is clear. At radius 0 this first case takes every vertex, so the
            // shut curtain has no hole.
            if (r >= radius)
                alpha = static_cast<unsigned char>(OPAQUE);
            else if (r >= radius - IRIS_EDGE)
                alpha = static_cast<unsigned char>(Math::round((1 - (radius - r) * IRIS_FADE) * OPAQUE));
            _background->GetAlpha(i, j) = alpha;
        }
    }
}

void LevelLoadingControl::Update(float dt)
{
    switch (_stage) {
    case Closing:
        _timer -= dt;
        if (_timer <= _firstStageTime) {
            MessageServer::SendMessage(SCRIPT_RECEIVER, "Load level start");
            _stage = Loading;
            // Leaves before ComputeIris and the mask step, so both stay as the previous frame left
            // them throughout Loading.
            return;
        }
        ComputeIris();
        _maskTime -= dt;
        break;
    case Loading: break;
    case Opening:
        // Bubbles move only while opening; until then they stand where the XML put them. The sign
        // of ySpeed decides whether they go up or down.
        for (LoadingBubble& bubble : _bubbles) {
            bubble.phase += dt;
            bubble.x = std::sin(bubble.phase * Math::PI) * _xAmplitude + bubble.baseX;
            bubble.y += dt * bubble.speed;
        }
        _timer += dt;
        // The border phases advance as well, but ApplyWave does not read them.
        for (auto& column : _wavePhases)
            for (float& phase : column)
                phase += dt;
        ApplyWave(OPENING_WAVE);
        _gauge.SlideDown(dt);
        if (_timeIn + _firstStageTime <= _timer) {
            MessageServer::SendMessage(SCRIPT_RECEIVER, "Load level done");
            _stage = Done;
        }
        // The closing may have overshot firstStageTime by part of a frame. The mask waits until
        // the timer is back there, so that it and the iris start together.
        if (_timer >= _firstStageTime) {
            _maskTime += dt;
            ComputeIris();
        }
        break;
    case Done: break;
    }
}

// Bubbles are shown from the end of the shuffled list: with 40 of them and a gauge at 0.25 the
// index is 30 and the last ten are drawn. At 0 none show, at 1 all do.
int LevelLoadingControl::GetFirstShownBubble() const
{
    float value = _gauge.GetValue();
    return Math::round((1 - value) * static_cast<float>(_bubbles.size()));
}

void LevelLoadingControl::Draw()
{
    if (_stage == Done)
        return;
    // Runs opposite to GetIrisOpening: 0 when open, 1 when shut. At u = 0.5 the background is
    // already at full alpha and the text still at 0; at u = 0.8 the text has reached 0.4.
    float u = Clamp01(1 - (_timer - _firstStageTime) / _timeIn);
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(Math::Min(LEVEL_LOADING_CONTROL_FADE_SPEED * u, 1.0f));
    device.PushMatrix();
    Point screen = GetScreenPos();
    device.Translate(static_cast<float>(screen.x), static_cast<float>(screen.y), 0);
    _background->Draw();
    DrawText(Clamp01(LEVEL_LOADING_CONTROL_FADE_SPEED * u - 2));
    _gauge.Draw();
    DrawBubbles();
    // Drawn last, so that the mask lies over the background, text, gauge and bubbles.
    DrawMask(u);
    device.PopMatrix();
    device.PopAlpha();
}

void LevelLoadingControl::DrawText(float alpha) const
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    device.SetFont(_font);
    int width = device.GetTextWidth(_font, _text);
    device.DrawString(_textPos.x - width / 2, _textPos.y, _text, 1.0f, 0, false);
    device.PopAlpha();
}

void LevelLoadingControl::DrawBubbles() const
{
    std::size_t first = static_cast<std::size_t>(GetFirstShownBubble());
    for (std::size_t i = first; i < _bubbles.size(); ++i) {
        const LoadingBubble& bubble = _bubbles[i];
        float half = bubble.size / 2;
        _bubbleTexture->DrawRectF(bubble.x - half, bubble.x + half, bubble.y - half, bubble.y + half,
                                  TextureWindow::Whole());
    }
}

void LevelLoadingControl::DrawMask(float overlayAlpha) const
{
    RenderDevice& device = GetRenderDevice();
    Rect size = _mask->GetRect();
    // Squaring makes the mask slow down as it settles: time 1 gives scale 5 and a rise of 60, 0.5
    // gives 2 and 15, 0 gives 1 and 0. As the time starts at timeIn, a longer timeIn also means a
    // larger mask at the start.
    float squared = _maskTime * _maskTime;
    float x = -static_cast<float>(size.width) / 2;
    float y = -static_cast<float>(size.height) / 2 - MASK_RISE * squared;
    device.PushMatrix();
    device.Translate(_maskCenter._x, _maskCenter._y, 0);
    device.ScaleUniform(1 + MASK_ZOOM * squared);
    _mask->DrawAtF(x, y);
    device.PushAlpha(overlayAlpha);
    _maskOverlay->DrawAtF(x, y);
    device.PopAlpha();
    device.PopMatrix();
}
