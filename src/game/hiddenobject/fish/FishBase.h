#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/core/objects/UsingPointer.h"
#include "game/hiddenobject/fish/SwimPoint.h"
#include "game/media/animations/Animation.h"
#include "game/media/textures/Texture.h"

#include <list>
#include <string>

class XmlElement;

// The swimming of the fish that cross a hidden-object level. A fish swims in
// straight segments from point to point; the side-view animation plays a
// whole number of loops per segment, so that a stroke never stops half-way at
// a point, and the heading blends into the next segment during the last loop.
// Where the horizontal direction reverses, the fish stops at the point, swings
// out along the corner's bisector and plays the front-view animation once.
// Points come from a queue the owner fills, or at random from a rectangle.
// Coordinates are the GUI's (y up); angles are radians from the +x axis.
class FishBase {
public:
    // Reads the element "FishBase": "animations" (side, front), "rect" (x, y,
    // width, height, minDistX, maxAngleDegrees) and "speed" (value).
    explicit FishBase(ObjectWeakPointer<XmlElement> xe);
    virtual ~FishBase() noexcept(false);
    FishBase(const FishBase&) = delete;
    FishBase& operator=(const FishBase&) = delete;

    // Fixes the first three points; once, before anything else.
    void Init();
    void Update(float dt);
    void Draw();
    // The frame centred on (x, y), turned to the heading; the pictures face
    // left, so a fish moving right is mirrored.
    void DrawFrame(float x, float y, float angle, bool movingLeft, UsingPointer<Texture> frame, float scale);

    void AddPoint(FPoint position, const std::string& name);
    // The new look-ahead point must lie on the same side of the target as the
    // old one, so that the decision whether to turn there still holds.
    void ReplaceNextPoint(FPoint position, const std::string& name);
    // Only before Init or while OnPointReached runs.
    void SetSpeed(float speed);
    void SetTimeScale(float timeScale);

    FPoint GetPosition() const;
    FPoint GetStartPoint() const;
    FPoint GetTargetPoint() const;
    FPoint GetNextPoint() const;
    std::string GetReachedPointName() const;
    std::string GetTargetPointName() const;
    UsingPointer<Texture> GetCurrentFrame() const;
    // The heading before CorrectAngle, and where in its animations the fish is.
    float GetAngle() const;
    bool IsTurning() const;
    int GetFrameIndex() const;
    float GetSpeed() const { return _speed; }
    // How far along its current segment the fish is, 0 to 1; 1 while it turns.
    float GetSegmentProgress() const { return _segmentProgress; }

    // The angle of a non-null vector in [0, 2 pi).
    static float AngleOf(FPoint v);
    // A difference of angles brought into [-pi, pi].
    static float WrapDifference(float d);

protected:
    // The fish has moved on to the next segment; the point just reached is
    // the start point.
    virtual void OnPointReached() {}
    virtual float CorrectAngle(float angle) { return angle; }
    // The fish has arrived at its target and a turn begins there.
    virtual void OnSwimStep() {}

    // A random point after from: at least minDistX away horizontally where
    // the rectangle allows it, no steeper than the largest climbing angle.
    FPoint MakeRandomNextPoint(FPoint from);

private:
    void AdvanceToNextPoint();
    void UpdateSwimming(float dt);
    void UpdateTurning(float dt);
    SwimPoint TakeQueuedOr(FPoint randomFrom);
    bool IsTurnBetween() const;
    void CheckInited() const;

    float _animationFps = 25;
    float _speed = 0;
    float _timeScale = 1;
    UsingPointer<Animation> _sideAnimation;
    UsingPointer<Animation> _frontAnimation;
    Rect _swimRect;
    float _minDistX = 0;
    float _maxAngleDegrees = 0;
    bool _isTurning = false;
    float _turnProgress = 0;
    float _segmentProgress = 0;
    SwimPoint _previousPoint;
    SwimPoint _startPoint;
    SwimPoint _targetPoint;
    SwimPoint _nextPoint;
    bool _wasTurnAhead = false;
    bool _isTurnAhead = false;
    FPoint _position;
    UsingPointer<Texture> _currentFrame;
    int _frameIndex = 0;
    float _angle = 0;
    bool _wasInited = false;
    std::list<SwimPoint> _pointQueue;
    bool _canSetSpeed = true;
};
