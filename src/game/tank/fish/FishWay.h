#pragma once
#include "game/core/geometry/CyclicFloat.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/curves/SwayOscillator.h"
#include "game/tank/fish/FishPause.h"
#include "game/tank/fish/FishTrajectory.h"
#include "game/tank/fish/GroupPathPoint.h"

#include <deque>
#include <string>
#include <vector>

// The movement engine of a tank fish: one curved segment at a time from the
// fish (_pointA) to a destination (_pointB), a queue of further destinations, a
// turn on the spot when the direction reverses, depth changes only in turns,
// and speed control (arrival times, pacing of a group, slow approach and pause
// at a study point). The fish classes give orders with GoTo and call Step once
// a frame; the behaviour lives in them.
class FishAnimation;
class Texture;
class XmlElement;

class FishWay : public FishTrajectory {
public:
    // The pause at a study point and the dip of a nod.
    static constexpr float PAUSE_LIFE = 11.0f;
    static constexpr float NOD_DEPTH = 40.0f;
    static constexpr float NOD_START = 0.8f;
    // A fish is let into a tank at a size from MIN_SIZE up to MIN_SIZE +
    // SIZE_SPAN, and keeps it: the only sizes it is drawn, hit and saved at.
    static constexpr float MIN_SIZE = 0.8f;
    static constexpr float SIZE_SPAN = 0.2f;

    // The values of the fish template's fishInfo element.
    struct Info {
        float maxAngle; // degrees
        float turnTime; // seconds
        float distPerAnimation = DEFAULT_DIST_PER_ANIMATION;
    };
    static constexpr float DEFAULT_DIST_PER_ANIMATION = 30.0f;
    // From the fish template: its fishInfo child, which must exist.
    static Info ReadInfo(ObjectWeakPointer<XmlElement> fishTemplate);

    FishWay(const FishTank& tank, const Info& info);

    // Replaces every queued destination with the pending point (if any) and this one.
    void GoTo(float x, float y, int z, float arrivalTime, float arrivalAngle, bool stopFlag);
    // A point to pass on the way to the next GoTo's destination.
    void SetPendingPoint(float x, float y, int z, float arrivalAngle);
    // Advances dt seconds; false when the segment has ended and nothing is queued.
    bool Step(float dt);

    // The slope in degrees at p (0..1; outside it: where the fish is now),
    // mirrored for a leftward path so that it reads as the picture's tilt.
    float GetPathAngle(float p) const;
    // Arc length of the curve between p0 and p1; estimate is the chord length
    // known for that stretch (0 for none).
    float GetPathLength(float p0, float p1, float estimate) const;
    float GetRemainingDistanceX(bool currentOnly) const;
    // Rebuilds the curve of the current segment with the given slopes (a restored fish).
    void SetPathAngles(float endAngle, float startAngle);
    // The farthest from the scene's floor line, up or down, that the curve of
    // a segment from start to end with these path angles may reach: what
    // SetSegment would make a restored fish swim through.
    static float CurveReach(const FishPoint& start, const FishPoint& end, float endAngle, float startAngle);
    // Makes the segment run from start to end with the given path angles (as
    // GetPathAngle reads them) and puts the fish on it where its x lies, so that
    // a restored or fleeing fish goes on from where it is.
    void SetSegment(const FishPoint& start, const FishPoint& end, float endAngle, float startAngle);
    // The gentle swimming wobble of the picture around the fish's place.
    FPoint GetWobble() const;
    // A point of the picture (relative to the frame centre) in scene offsets.
    FPoint TransformPoint(int px, int py) const;

    // The phase of the swim cycle at the current place: one cycle covers
    // distPerAnimation of arc length, continuing the phase the segment started
    // with; the last cycle stretches to end exactly at the segment's end.
    // cycleIndex and cycleCount receive the cycle and the segment's cycles.
    float GetAnimationPhase(int& cycleIndex, int& cycleCount) const;
    // Picks the animation and its phase for this moment: the turn's progress
    // while turning, else the distance swum (sped up during a pause), and the
    // swim variants of a fish with two or four side swims.
    void ChooseFrame(int sideSwimCount);
    // Chooses the frame and draws it centred on the origin of the current
    // transform, with wobble, heading, mirroring and size; answers the frame.
    ObjectWeakPointer<Texture> DrawFrame(FishAnimation& animation);
    float GetSize() const { return _size; }
    void SetSize(float size) { _size = size; }
    float GetHeading() const { return _heading; }
    // How much of the turn is left: 1 when it starts, 0 when it is over.
    float GetTurnLeft() const { return _turnTime > 0 ? _turnTimer / _turnTime : 0; }
    bool IsSwimmingRight() const { return _pointA.x < _pointB.x; }

    // A screen y as the unprojected y at the fish's own depth.
    virtual float ScreenToPathY(float y) const;
    // Asked when a turn begins; false keeps the depth.
    virtual bool CanChangeDepth() const { return true; }
    // The behaviour state allows the swim variants.
    virtual bool IsCruising() const = 0;

    bool IsTurning() const { return _turnTimer > 0; }
    bool IsPausing() const { return _pause.IsRunning(); }
    bool HasStopFlag() const { return _stop; }
    const FishPoint& GetPointA() const { return _pointA; }
    const FishPoint& GetPointB() const { return _pointB; }
    float GetLength() const { return _length; }
    float GetTravelled() const { return _travelled; }
    std::size_t GetQueueSize() const { return _queue.size(); }
    float GetTurnOffset() const { return _turnOffset; }
    // The animation the frame drawing is to show ("side_swim", "front_turn", "back_turn").
    const std::string& GetAnimationName() const { return _animation; }
    int GetSwimVariant() const { return _swimVariant; }

    float GetSpeed() const { return _speed; }
    float GetMaxSpeed() const { return _maxSpeed; }
    float GetDistPerAnimation() const { return _distPerAnimation; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetSpeedLimits(float minSpeed, float maxSpeed, float acceleration);
    void SetStudyX(float x) { _studyX = x; }
    void SetNod(bool nod) { _nod = nod; }
    // Kept by the frame drawing: the running phase of the swim cycle.
    float GetAnimationPhase() const { return _animationPhase; }
    void SetAnimationPhase(float phase) { _animationPhase = phase; }
    void SetHeading(float degrees) { _heading = degrees; }
    // Pacing of a group path: the player's float variable that carries the
    // group's progress and this fish's place in the group (1 publishes its
    // progress, 0 is no group). An empty name paces by arrival time alone.
    void SetGroupPace(const std::string& variable, int groupNumber);
    const std::string& GetGroupVariable() const { return _groupVariable; }
    int GetGroupNumber() const { return _groupNumber; }
    // The timing of the running segment: seconds left and the segment's own
    // arrival time (-1: none).
    void SetSegmentTiming(float arrivalTimeLeft, float segmentArrivalTime);
    // Further destinations after those already queued, without stop flags.
    void AppendDestinations(const std::vector<GroupPathPoint>& points);
    void ClearQueue() { _queue.clear(); }
    void SetLag(float lag) { _lag = lag; }
    void SetEndTime(float seconds) { _endTime = seconds; }
    const SwayOscillator& GetScatterSway() const { return _scatter; }

private:
    struct Destination {
        FishPoint point;
        float arrivalTime;
        float arrivalAngle; // degrees
        bool stop;
    };

    void StartSegment(Destination target);
    // The unsigned slope angle of the curve (degrees) at p, as a key gradient reads it.
    float GetCurveAngle(float p) const;
    float CurveX(float p) const;
    float CurveY(float p) const;
    float DeltaX() const { return _pointB.x - _pointA.x; }
    // Share of the segment covered, 0..1; a segment of no length counts as done.
    float Progress() const;
    float GetPathLength(float p0, float p1, float estimate, int depth) const;
    void PlaceOnCurve(float p);
    float SegmentLength() const { return GetPathLength(0, LENGTH_END, 0); }
    float MiddleX() const;

    static constexpr float LENGTH_END = 0.99f;

    FishPoint _pointA;
    FishPoint _pointB;
    SplinePath<float> _curve;
    float _length = 0;
    float _travelled = 0;
    float _speed = 100;
    float _minSpeed = 0;
    float _maxSpeed = 200;
    float _acceleration = 0;
    float _arrivalTimeLeft = -1;
    float _segmentArrivalTime = -1;
    bool _stop = false;
    float _studyX = 0;
    FishPause _pause;
    bool _nod = false;
    float _savedEndY = 0;
    float _turnTimer = 0;
    float _turnTime;
    float _turnReferenceSpeed = 0;
    float _turnOffset = 0;
    float _turnStartHeading = 0;
    float _heading = 0;
    float _animationPhase = 0;
    float _segmentStartPhase = 0;
    int _segmentCycles = 0;
    int _swimVariant = -1;
    // A turn has ended and the variant that follows a turn has not played yet.
    bool _turned = false;
    float _size = 1.0f;
    float _distPerAnimation;
    std::deque<Destination> _queue;
    float _lag = 0;
    bool _hasPending = false;
    Destination _pending{};
    CyclicFloat _wobble7;
    CyclicFloat _wobble5;
    SwayOscillator _scatter;
    SwayOscillator _pacing;
    std::string _groupVariable;
    int _groupNumber = 0;
    float _endTime = 0;
    std::string _animation;
};
