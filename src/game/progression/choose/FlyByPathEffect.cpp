#include "game/progression/choose/FlyByPathEffect.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>
#include <string>

namespace {

// Degrees within which a heading takes its target at once, and the share of
// the difference it turns by otherwise.
constexpr float HEADING_SNAP_LIMIT = 5.0f;
constexpr float HEADING_TURN_FACTOR = 0.02f;
// The first key closes a group's flight; flying starts with the second.
constexpr int CLOSING_KEY = 0;
constexpr int FIRST_FLOWN_KEY = 1;

constexpr float FULL_TURN = 360.0f;
constexpr float HALF_TURN = 180.0f;
constexpr float QUARTER_TURN = 90.0f;
// A turn larger than this is taken the other way round.
constexpr float LONG_TURN = 250.0f;

// Once the effect's time is over, waiting objects fade at this many alpha units a second.
constexpr float FADE_SPEED = 2.0f;
// An entry time just before now, so that the star of a "to star" piece has
// begun to grow on the object's first step there.
constexpr float ENTRY_TIME_OFFSET = 0.00001f;
// A star grows out of its circle in a third of the effect's time.
constexpr float STAR_GROWTH_SPEED = 3.0f;
// An animated object shows its next frame every this many pixels of its way.
constexpr float FRAME_STEP = 10.0f;
// How far a "radius out" spiral winds per pixel of radius it still has to go (radians).
constexpr float SPIRAL_WINDING = 0.004f;

// A five-pointed star: ten edges, big vertex 0 straight up; a round starts a
// quarter on, halfway along the third edge.
constexpr int STAR_EDGES = 10;
constexpr float STAR_START_SHARE = 0.25f;
constexpr float STAR_BIG_VERTEX_ANGLE = 0.5f * Math::PI;
constexpr float STAR_SMALL_VERTEX_ANGLE = 0.3f * Math::PI;
constexpr float STAR_VERTEX_STEP = 0.4f * Math::PI;

// Animated pictures are drawn smaller and mirrored.
constexpr float ANIMATION_SCALE = 0.7f;
const Vector3 SCREEN_NORMAL(0, 0, 1);
const Vector3 VERTICAL_AXIS(0, 1, 0);

// The heading of a direction in degrees; a null direction heads 0.
float Degrees(FPoint direction) { return std::atan2(direction._y, direction._x) * Math::RADIANS_TO_DEGREES; }

// Whole turns taken off until the angle is within one turn either way.
float WithinTurn(float degrees)
{
    if (!(std::fabs(degrees) < FULL_TURN * 65536.0f))
        degrees = std::fmod(degrees, FULL_TURN);
    while (std::fabs(degrees) > FULL_TURN)
        degrees -= Sign(degrees) * FULL_TURN;
    return degrees;
}

// The share of a run that the time is; a run of no length is over at once,
// which keeps the places finite when the data gives a time of 0.
float Share(float time, float run) { return run > 0 ? time / run : 1.0f; }

FPoint OnRadius(FPoint centre, float radius, float angle) { return centre + FPoint(radius, 0.0f).Rotate(angle); }

// The place on the outline of a five-pointed star at share s of one round;
// the heading is the way of the edge it is on.
FlyByPathEffect::PiecePlace OnStar(FPoint centre, float bigRadius, float smallRadius, float s)
{
    float u = (s + STAR_START_SHARE) * STAR_EDGES;
    int edge = static_cast<int>(u);
    float along = u - static_cast<float>(edge);
    int j = edge / 2;
    FPoint big = OnRadius(centre, bigRadius, STAR_BIG_VERTEX_ANGLE - STAR_VERTEX_STEP * static_cast<float>(j));
    FPoint small = OnRadius(centre, smallRadius, STAR_SMALL_VERTEX_ANGLE - STAR_VERTEX_STEP * static_cast<float>(j));
    FPoint from = big;
    FPoint to = small;
    if (edge % 2 != 0) {
        from = small;
        to = OnRadius(centre, bigRadius, STAR_BIG_VERTEX_ANGLE - STAR_VERTEX_STEP * static_cast<float>(j + 1));
    }
    return FlyByPathEffect::PiecePlace{from + (to - from) * along, Degrees(to - from)};
}

} // namespace

FlyByPathEffect::Path::Path(ObjectWeakPointer<XmlElement> xe)
    : _count(xe->GetIntAttribute("count")), _deltaTime(xe->GetFloatAttribute("deltaTime"))
{
    if (xe->HasAttribute("textureId"))
        _texture = GetResourceManager().GetTexture(xe->GetStringAttribute("textureId"));
    else
        _animation = GetResourceManager().GetUsingAnimation(xe->GetStringAttribute("animationId"));
    float pause = xe->GetFloatAttributeOrDef("pause", 0);
    float startX = xe->GetFloatAttributeOrDef("xS", 0);
    float startY = xe->GetFloatAttributeOrDef("yS", 0);
    float startAngle = xe->GetFloatAttributeOrDef("angleS", 0);
    ObjectWeakPointer<XmlElement> pathKey = xe->GetFirstChildElement("pathKey");
    ASSERT(pathKey != NULL);
    for (ObjectWeakPointer<XmlElement> key = pathKey; key != NULL; key = key->GetNextElement())
        _keys.push_back(PathKey{key->GetIntAttribute("n"), key->GetFloatAttribute("startTime"),
                                key->GetFloatAttribute("finishTime"), key->GetBoolAttributeOrDef("notRecalc", false)});
    for (int i = 0; i < _count; ++i) {
        FlyingObject object;
        object.x = startX;
        object.y = startY;
        object.keyIndex = FIRST_FLOWN_KEY;
        object.localTime = -(static_cast<float>(i) * _deltaTime) - pause;
        object.heading = SmoothedAngle{startAngle, HEADING_SNAP_LIMIT, HEADING_TURN_FACTOR};
        _objects.push_back(object);
    }
}

FlyByPathEffect::FlyByPathEffect(ObjectWeakPointer<XmlElement> xe) : _time(xe->GetFloatAttribute("time"))
{
    ObjectWeakPointer<XmlElement> paths = xe->GetFirstChildElement("paths");
    ASSERT(paths != NULL);
    ObjectWeakPointer<XmlElement> pathPiece = paths->GetFirstChildElement("path");
    ASSERT(pathPiece != NULL);
    for (; pathPiece != NULL; pathPiece = pathPiece->GetNextElement("path"))
        _pieces[pathPiece->GetIntAttribute("n")] = ReadPiece(pathPiece);
    ObjectWeakPointer<XmlElement> itemsGroup = xe->GetFirstChildElement("itemsGroup");
    ASSERT(itemsGroup != NULL);
    for (; itemsGroup != NULL; itemsGroup = itemsGroup->GetNextElement("itemsGroup")) {
        _groups.emplace_back(itemsGroup);
        CheckKeys(_groups.back());
    }
}

FlyByPathEffect::PathPiece FlyByPathEffect::ReadPiece(ObjectWeakPointer<XmlElement> xe)
{
    PathPiece piece;
    piece.timeMul = xe->GetFloatAttribute("timeMul");
    std::string type = xe->GetStringAttribute("type");
    bool isCircle = type == "circle" || type == "circle sin";
    bool isSpiral = type == "radius in" || type == "radius out" || type == "radius out2";
    bool isStar = type == "star" || type == "to star";
    if (type == "line") {
        piece.kind = LINE;
        piece.lineStart = FPoint(xe->GetFloatAttribute("xB"), xe->GetFloatAttribute("yB"));
        piece.lineEnd = FPoint(xe->GetFloatAttribute("xE"), xe->GetFloatAttribute("yE"));
        return piece;
    }
    if (isCircle) {
        bool reversed = xe->GetBoolAttributeOrDef("reverce", false);
        if (type == "circle") {
            piece.kind = reversed ? CIRCLE_REVERSED : CIRCLE;
        } else {
            piece.kind = reversed ? CIRCLE_SIN_REVERSED : CIRCLE_SIN;
            piece.sinTimeMul = xe->GetFloatAttribute("sinTimeMul");
            piece.sinAmplitude = xe->GetFloatAttribute("sinAmplitude");
        }
        piece.radiusA = xe->GetFloatAttribute("radius");
    } else if (isSpiral) {
        piece.kind = type == "radius in" ? RADIUS_IN : type == "radius out" ? RADIUS_OUT : RADIUS_OUT2;
        piece.radiusA = xe->GetFloatAttribute("rStart");
        piece.radiusB = xe->GetFloatAttribute("rEnd");
    } else if (isStar) {
        piece.kind = type == "star" ? STAR : TO_STAR;
        piece.radiusA = xe->GetFloatAttribute("rBig");
        piece.radiusB = xe->GetFloatAttribute("rSmall");
        if (piece.kind == TO_STAR)
            piece.radiusC = xe->GetFloatAttribute("rMiddle");
    } else {
        ASSERT_TEXT(false, "path " + xe->GetStringAttribute("n") + " has an unknown type '" + type + "'");
        return piece;
    }
    piece.centre = FPoint(xe->GetFloatAttribute("xC"), xe->GetFloatAttribute("yC"));
    return piece;
}

// A key must name a piece; a group of the closing key alone has nothing to fly.
void FlyByPathEffect::CheckKeys(Path& group) const
{
    for (const PathKey& key : group.GetKeys())
        if (_pieces.find(key.n) == _pieces.end())
            REPORT_ERROR("itemsGroup has a pathKey to path " + std::to_string(key.n) + ", which paths does not hold");
    if (group.GetKeys().size() <= static_cast<std::size_t>(FIRST_FLOWN_KEY))
        for (FlyingObject& object : group.GetObjects())
            object.isFinished = true;
}

float FlyByPathEffect::RunTime(const PathKey& key) const { return _pieces.at(key.n).timeMul * _time; }

FlyByPathEffect::PiecePlace FlyByPathEffect::PlaceOnPiece(const PathPiece& piece, FPoint p, float s, float m)
{
    const FPoint& centre = piece.centre;
    float circleAngle = 2 * Math::PI * s;
    float circleHeading = s * FULL_TURN + QUARTER_TURN;
    switch (piece.kind) {
    case LINE:
        return PiecePlace{piece.lineStart + (piece.lineEnd - piece.lineStart) * s,
                          Degrees(piece.lineEnd - piece.lineStart)};
    case CIRCLE: return PiecePlace{OnRadius(centre, piece.radiusA, circleAngle), circleHeading};
    case CIRCLE_REVERSED: return PiecePlace{OnRadius(centre, piece.radiusA, -circleAngle), -circleHeading};
    case CIRCLE_SIN:
    case CIRCLE_SIN_REVERSED: {
        float radius = piece.radiusA - std::sin(Math::PI * piece.sinTimeMul * s) * piece.sinAmplitude;
        bool reversed = piece.kind == CIRCLE_SIN_REVERSED;
        return PiecePlace{OnRadius(centre, radius, reversed ? -circleAngle : circleAngle),
                          reversed ? -circleHeading : circleHeading};
    }
    case RADIUS_IN: {
        FPoint place = OnRadius(centre, math::lerp(piece.radiusA, piece.radiusB, s),
                                std::atan2(p._y - centre._y, p._x - centre._x));
        return PiecePlace{place, Degrees(place - centre) + HALF_TURN};
    }
    case RADIUS_OUT:
    case RADIUS_OUT2: {
        // The radius never shrinks below where the object already is; one still
        // inside the start radius comes out by as much as it lacks.
        float distance = (p - centre).Length();
        float radius = math::lerp(piece.radiusA, piece.radiusB, s);
        if (radius < distance)
            radius = distance;
        else if (distance < piece.radiusA)
            radius -= piece.radiusA - distance;
        float winding = std::fabs(radius - distance) * SPIRAL_WINDING;
        float angle = std::atan2(p._y - centre._y, p._x - centre._x);
        angle += piece.kind == RADIUS_OUT ? -winding : winding;
        FPoint place = OnRadius(centre, radius, angle);
        return PiecePlace{place, Degrees(place - centre)};
    }
    case STAR: return OnStar(centre, piece.radiusA, piece.radiusB, s);
    case TO_STAR: {
        float big = Math::Min(piece.radiusC + (piece.radiusA - piece.radiusC) * m, piece.radiusA);
        float small = Math::Max(piece.radiusC - (piece.radiusC - piece.radiusB) * m, piece.radiusB);
        return OnStar(centre, big, small, s);
    }
    default: ASSERT(false); return PiecePlace{p, 0};
    }
}

void FlyByPathEffect::TurnTowards(SmoothedAngle& heading, float target)
{
    float diff = WithinTurn(WithinTurn(target) - heading.angle);
    if (std::fabs(diff) > LONG_TURN)
        diff -= Sign(diff) * FULL_TURN;
    if (std::fabs(diff) > heading.snapLimit)
        diff *= heading.turnFactor;
    heading.angle += diff;
}

void FlyByPathEffect::Update(float dt)
{
    _elapsedTime += dt;
    for (Path& group : _groups)
        for (FlyingObject& object : group.GetObjects())
            UpdateObject(group, object, dt);
}

void FlyByPathEffect::UpdateObject(Path& group, FlyingObject& object, float dt)
{
    object.localTime += dt;
    if (_elapsedTime >= _time) {
        // Time is over: every object flies the closing piece from its start.
        if (object.keyIndex != CLOSING_KEY) {
            object.keyIndex = CLOSING_KEY;
            object.localTime = 0;
        }
        object.alpha = Math::Max(0.0f, object.alpha - FADE_SPEED * dt);
    }
    if (object.localTime <= 0 || object.isFinished)
        return;
    const std::vector<PathKey>& keys = group.GetKeys();
    const PathKey& key = keys[static_cast<std::size_t>(object.keyIndex)];
    float duration = RunTime(key) * key.finishTime;
    if (object.localTime >= duration) {
        if (object.keyIndex == CLOSING_KEY) {
            object.isFinished = true;
        } else {
            if (!key.notRecalc)
                object.localTime -= duration;
            ++object.keyIndex;
            // The group's objects share the first one's entry, so that a star
            // grows once for all of them.
            FlyingObject& first = group.GetObjects().front();
            object.pathStartTime = &object == &first ? _elapsedTime - ENTRY_TIME_OFFSET : first.pathStartTime;
            if (static_cast<std::size_t>(object.keyIndex) >= keys.size()) {
                object.alpha = 0;
                object.isFinished = true;
            } else if (!key.notRecalc) {
                const PathKey& next = keys[static_cast<std::size_t>(object.keyIndex)];
                object.localTime += RunTime(next) * next.startTime;
            }
        }
    }
    if (!object.isFinished)
        MoveObject(group, object);
}

void FlyByPathEffect::MoveObject(Path& group, FlyingObject& object)
{
    const PathKey& key = group.GetKeys()[static_cast<std::size_t>(object.keyIndex)];
    float s = Share(object.localTime, RunTime(key));
    float growth = Share(_elapsedTime - object.pathStartTime, _time) * STAR_GROWTH_SPEED;
    if (growth == 0)
        growth = s;
    growth = Math::Min(growth, 1.0f);
    FPoint previous(object.x, object.y);
    PiecePlace place = PlaceOnPiece(_pieces.at(key.n), previous, s, growth);
    object.previousX = object.x;
    object.previousY = object.y;
    object.x = place.position._x;
    object.y = place.position._y;
    TurnTowards(object.heading, place.heading);
    object.alpha = 1;
    ObjectWeakPointer<Animation> animation = group.GetAnimation();
    if (animation == NULL)
        return;
    object.distance += (place.position - previous).Length();
    if (object.distance >= FRAME_STEP) {
        object.distance = 0;
        if (++object.frameIndex >= animation->GetFramesCount())
            object.frameIndex = 0;
    }
}

void FlyByPathEffect::Draw()
{
    for (Path& group : _groups)
        for (const FlyingObject& object : group.GetObjects())
            if (!object.isFinished)
                DrawObject(group, object);
}

void FlyByPathEffect::DrawObject(Path& group, const FlyingObject& object) const
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(object.alpha);
    device.PushMatrix();
    device.Translate(object.x, object.y, 0);
    device.Rotate(SCREEN_NORMAL, object.heading.angle);
    ObjectWeakPointer<Texture> texture = group.GetTexture();
    if (texture != NULL) {
        Rect rect = texture->GetRect();
        device.Translate(-0.5f * static_cast<float>(rect.width), -0.5f * static_cast<float>(rect.height), 0);
        texture->Draw(0, 0);
    } else {
        UsingPointer<Texture> frame = group.GetAnimation()->GetFrame(object.frameIndex);
        Rect rect = frame->GetRect();
        device.Translate(-0.5f * static_cast<float>(rect.width), -0.5f * static_cast<float>(rect.height), 0);
        device.ScaleUniform(ANIMATION_SCALE);
        device.Rotate(VERTICAL_AXIS, HALF_TURN);
        frame->Draw(0, 0);
    }
    device.PopMatrix();
    device.PopAlpha();
}
