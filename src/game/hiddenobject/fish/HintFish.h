#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/hiddenobject/fish/FishBase.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/media/particles/ParticleEffectWrapper.h"

#include <list>
#include <string>

class XmlElement;

// A seahorse that carries a hint. Idle, it swims at random inside the hint
// vessel. Sent to an item it leaves the vessel by the point above it, shoots
// to the item trailing ghosts of itself, stays there growing and bobbing
// while an effect marks the item, and swims off the screen. A seahorse earned
// during a level waits a moment where it was made, then swims to the point
// above the vessel and dives in. Each leg is one named point in the fish's
// queue, so the journey is a state machine driven by the points it reaches;
// the level script's functions give the speed of each leg and its time scale.
class HintFish : public FishBase, public Interface {
public:
    enum SwimState {
        SWIM_NONE = 0,
        SWIM_IN_ROTATION = 1,
        SWIM_IN_BEFORE_ABOVE_POINT = 2,
        SWIM_IN_DONE = 3,
        SWIM_IN_AFTER_ABOVE_POINT = 4,
        SWIM_OUT_INIT = 5,
        SWIM_OUT_BEFORE_ABOVE_POINT = 6,
        SWIM_OUT_AFTER_ABOVE_POINT = 7,
        SWIM_OUT_POINT_TO_ITEM = 8,
        SWIM_OUT_SWIM_OUT = 9,
        SWIM_OUT_DONE = 10,
    };

    // The template's children "FishBase" (the swimming) and "scale" (value).
    HintFish(const std::string& templateName, const std::string& name);
    ~HintFish() noexcept(false) override;

    // Starts swimming at random in the vessel, ready to show a hint.
    void IdleAtTank();
    // A new seahorse: it waits a second at (x, y), then swims into the vessel.
    void StartSwimIn(int x, int y);
    // Once its current points are swum, off to the item at (x, y) and away.
    void ShowHintAt(int x, int y, const std::string& itemName);

    void Update(float dt);
    void Draw();

    const std::string& GetName() const { return _name; }
    int GetSwimState() const { return _swimState; }
    bool IsIdle() const { return _isIdle; }
    Point GetTankPoint() const { return _tankPoint; }
    float GetLevelWeight() const { return _levelWeight; }
    std::size_t GetTrainRecordCount() const { return _trainRecords.size(); }
    int GetTrainCount() const { return _trainCount; }
    bool IsMotionBlur() const { return _isMotionBlur; }
    void SetAdditionalAngle(float degrees) { _additionalAngle = degrees; }
    void SetAdditionalScale(float scale) { _additionalScale = scale; }
    float GetAdditionalAngle() const { return _additionalAngle; }
    float GetAdditionalScale() const { return _additionalScale; }
    // The growth and the lift in pixels while the seahorse shows its item.
    float GetShowScale() const;
    float GetShowLift() const;

    static constexpr const char* TEMPLATE_NAME = "SeahorseTemplate";

protected:
    void OnPointReached() override;
    float CorrectAngle(float angle) override;
    void OnSwimStep() override;

private:
    // A ghost of the seahorse left along its shot to the item.
    struct TrainRecord {
        float heading;
        bool movingLeft;
        FPoint position;
        UsingPointer<Texture> frame;
        float life;
    };

    HintFish(ObjectSmartPointer<XmlElement> xml, const std::string& name);
    void StartMotionBlur();
    void StopMotionBlur();
    void SpeedUp();
    void UpdateTimeScale();
    void AddTrainRecord();
    bool IsMovingLeft() const;

    float _swimInPauseFactor = 1.0f;
    float _showPauseFactor = 1.5f;
    Point _tankPoint;
    float _baseSpeed = 0;
    int _swimState = SWIM_NONE;
    bool _isIdle = false;
    float _showStartAge = 0;
    float _swimOutStartAge = 0;
    float _age = 0;
    std::string _name;
    float _additionalAngle = 0;
    float _additionalScale = 1;
    float _scale = 1;
    float _levelWeight = 0;
    float _levelWeightTarget = 0;
    float _levelWeightRate = 5;
    std::string _itemName;
    std::list<TrainRecord> _trainRecords;
    float _trainRecordLife = 0.2f;
    float _lastTrainProgress = 0;
    int _trainCount = 0;
    bool _isMotionBlur = false;
    ObjectSmartPointer<ParticleEffectWrapper> _trainEffect;
    KeySpline _offsetSpline;
    KeySpline _scaleSpline;
    ParticleEffectCollection _effects;
};
