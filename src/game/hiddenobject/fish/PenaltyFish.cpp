/*
 * Drives one penalty fish on top of FishBase's swimming. Each frame UpdateInLayer ages the fish,
 * takes a time scale from the speed source, moves it and counts down to the next bubble. Leaving
 * works through a named exit point: Leave puts it in place of the next point, and OnPointReached
 * recognises the name and marks the fish dead. Bubbles are requested by a posted message that
 * carries the position, not created here.
 */
#include "game/hiddenobject/fish/PenaltyFish.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

// Until the search field sets its own, the fish swims at twice its speed.
constexpr float START_TIME_SCALE = 2.0f;
// Exit points off the 800-pixel-wide screen on either side.
constexpr float EXIT_RIGHT = 1000.0f;
constexpr float EXIT_LEFT = -200.0f;
constexpr float EXIT_BEYOND_TARGET = 200.0f;
constexpr float HIT_DISTANCE = 50.0f;
// A bubble starts 30 to 49 units below the fish.
constexpr float BUBBLE_DROP = 30.0f;
constexpr float BUBBLE_SPREAD = -19.999f;
constexpr float PENALTY_FISH_RANGE_MARGIN = 0.001f;

// Evaluated as the argument of the base constructor, so a missing template or child is reported
// before FishBase reads anything.
ObjectWeakPointer<XmlElement> FishElement(ObjectSmartPointer<XmlElement> xml)
{
    ASSERT_TEXT(xml != NULL, "the penalty fish's template is missing");
    if (xml == NULL)
        return ObjectWeakPointer<XmlElement>();
    ObjectWeakPointer<XmlElement> fish = xml->GetFirstChildElement("FishBase");
    ASSERT_TEXT(fish != NULL,
                "element <" + xml->GetName() + "> has no child <FishBase>, which it needs" + xml->Place());
    return fish;
}

} // namespace

// The template is fetched once and handed on, because the base class and this class's own fields
// read different children of the same element.
PenaltyFish::PenaltyFish(const std::string& templateName, bool ignoresLifeTime)
    : PenaltyFish(TemplateLib::TryGetTemplate(templateName, true), ignoresLifeTime)
{
}

PenaltyFish::PenaltyFish(ObjectSmartPointer<XmlElement> xml, bool ignoresLifeTime)
    : FishBase(FishElement(xml)), _ignoresLifeTime(ignoresLifeTime)
{
    Init();
    SetTimeScale(START_TIME_SCALE);
    ObjectWeakPointer<XmlElement> life = xml->GetFirstChildElement("lifeTime");
    ASSERT_TEXT(life != NULL,
                "element <" + xml->GetName() + "> has no child <lifeTime>, which it needs" + xml->Place());
    if (life != NULL)
        _lifeTime = life->GetFloatAttribute("value");
    ObjectWeakPointer<XmlElement> bubbles = xml->GetFirstChildElement("bubbles");
    if (bubbles != NULL) {
        _minBubblePeriod = bubbles->GetFloatAttributeOrDef("minPeriod", 0);
        _maxBubblePeriod = bubbles->GetFloatAttributeOrDef("maxPeriod", 0);
    }
}

PenaltyFish::~PenaltyFish() noexcept(false) {}

void PenaltyFish::Leave(bool byClick)
{
    if (_isLeaving)
        return;
    _isLeaving = true;
    // The scare speed is looked up by the time since this stamp; the early return above keeps a
    // second call from restarting it.
    _leaveStartAge = _age;
    FPoint target = GetTargetPoint();
    // Off the screen on the side the fish heads to. A swimming rectangle that
    // reaches past an exit would put the exit behind the fish and fail the
    // look-ahead's side check: the exit then lies as far beyond the target.
    bool headsRight = target._x < GetNextPoint()._x;
    // Heading right, a target x of 700 gives the exit 1000, while 950 gives 1150. Heading left,
    // 100 gives -200 and -50 gives -250.
    float exitX = headsRight ? Math::Max(EXIT_RIGHT, target._x + EXIT_BEYOND_TARGET)
                             : Math::Min(EXIT_LEFT, target._x - EXIT_BEYOND_TARGET);
    // The exit keeps the target's y, so the last segment runs level.
    ReplaceNextPoint(FPoint(exitX, target._y), EXIT_POINT_NAME);
    if (byClick)
        Sound::GetSoundSystem().PlaySample("fish_click", Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

void PenaltyFish::OnPointReached()
{
    // Random points carry no name, so reaching one of them does not end the fish.
    if (GetReachedPointName() == EXIT_POINT_NAME)
        _isDead = true;
}

void PenaltyFish::UpdateInLayer(float dt, PenaltyFishSpeedSource& speeds)
{
    _age += dt;
    float speed = 0;
    if (_isLeaving) {
        speed = speeds.GetInScareSpeed(_age - _leaveStartAge);
    } else {
        speed = speeds.GetSpeed(_age);
        // The life time runs down only while it counts, so a fish released late still has all of
        // it. One that starts at 0 does not leave by itself.
        if (!_ignoresLifeTime && _lifeTime > 0) {
            _lifeTime -= dt;
            // The speed for this frame is already chosen, so the scare speed takes over from the
            // next frame.
            if (_lifeTime <= 0)
                Leave(false);
        }
    }
    SetTimeScale(speed);
    Update(dt);
    // The timer runs in the fish's scaled time: at a speed of 2, a period of 3 lasts 1.5. It
    // starts at 0, so the first frame with a positive speed drops a bubble.
    _bubbleTimer -= speed * dt;
    if (_bubbleTimer < 0)
        DropBubble();
}

void PenaltyFish::DropBubble()
{
    // Periods of 2 and 5 with a share of 0.5 give about 3.5. The new wait replaces the timer, so
    // any overshoot is dropped.
    _bubbleTimer =
        _minBubblePeriod + Random::Share() * (_maxBubblePeriod - _minBubblePeriod - PENALTY_FISH_RANGE_MARGIN);
    FPoint at = GetPosition();
    // This is zero or negative, so subtracting it adds to the drop: a draw at half the range gives
    // -9.9995, cut to -9, and the bubble starts 39 below.
    float below = std::trunc(static_cast<float>(Random::Rand()) * BUBBLE_SPREAD / Random::RANDOM_MAX);
    GameFieldReceiver::PostMakePenaltyBubbleAt(Float::ToStoredString(at._x),
                                               Float::ToStoredString(at._y - (BUBBLE_DROP - below)));
}

bool PenaltyFish::IsHitAt(FPoint point) const { return (GetPosition() - point).Length() < HIT_DISTANCE; }
