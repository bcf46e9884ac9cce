#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/curves/SplinePath.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/tank/fish/FishAnimation.h"
#include "game/tank/fish/FishCommand.h"
#include "game/tank/fish/FishGroup.h"
#include "game/tank/fish/FishPace.h"
#include "game/tank/fish/FishReaction.h"
#include "game/tank/fish/FishStates.h"
#include "game/tank/fish/FishWay.h"
#include "game/tank/fish/LandingNet.h"
#include "game/tank/scene/ZOrderClientControl.h"

#include <memory>
#include <optional>
#include <string>

class FishCommandSeconds;
class FishControl;
class FishScene;

// A follower of a schooling fish: made and owned by its leader, it chases the
// leader's destination and speed and is drawn at its own place in the
// formation, 5 to 15 behind the leader and, by its index, above, level with or
// below the leader's line. It has the leader's kind, pictures and reaction to
// the mouse, answers a few of the tank's messages and runs a reduced command
// parser of its own. It has no behaviour script: its leader's choices lead it.
class FishSlave : public ZOrderClientControl, public MousePosRememberer, public FishStates, public FishWay {
public:
    static constexpr int FOLLOWER_COUNT = 3;

    // xe is the leader's element and state its saved state (none for a
    // released fish); index (0..2) picks the place in the formation.
    FishSlave(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<XmlElement> state,
              ObjectWeakPointer<FishControl> leader, int index);
    ~FishSlave() noexcept override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    // Draws the fish inside its leader's landing net, at the given screen
    // point, while the net gathers a sold school.
    void DrawCaught(FPoint at);

    ObjectSmartPointer<XmlElement> SaveState() override;
    std::string GetTemplateName() override { return _name + "ControlTemplate"; }
    float GetDepth() override { return GetPointB().Depth(); }
    float GetLeft() override;
    float GetTop() override;
    float GetWidth() override;
    float GetHeight() override;
    bool JoinGroupPath(const GroupPath& path, int memberIndex, const std::string& groupName) override;
    bool ExecuteCommand(const std::string& command) override;

    // Gives up a study (states 1, 2 and 7 become swimming) and its love.
    virtual void BreakOff();
    virtual void Ungroup();
    // A follower shows no wishes.
    virtual bool ShowWish() { return false; }
    virtual void MarkSold();

    // The follower's own command parser.
    bool RunCommand(const std::string& command);
    // Brings the fish's mouth distance in front of the point, arriving at the
    // angle (degrees), and stops there.
    void StudyPoint(const FishPoint& point, float distance, float angle);
    bool IsMouseOverFish();

    bool CanChangeDepth() const override { return true; }
    bool IsCruising() const override { return FishStates::IsCruising(GetState()); }

    const std::string& GetName() const { return _name; }
    FPoint GetFormationOffset() const { return _formation; }
    // Where the fish is drawn when nothing carries it: its place in the tank
    // plus its place in the formation.
    FPoint GetDrawPoint() const;
    float GetMinSpeed() const { return _pace.GetMinSpeed(); }
    bool IsInLove() const { return _loveFlag; }
    bool IsShowingLove() const { return _love != NULL; }
    float GetActionLife() const { return _actionTimer.GetFlareLife(); }
    const FishPoint& GetStudyPoint() const { return _studyPoint; }

private:
    // The commands and the group a leader and its followers share.
    template <class Fish>
    friend std::optional<bool> RunSharedFishCommand(Fish& fish, FishCommand::Kind kind, FishCommandSeconds& seconds,
                                                    FishGroup::Quorum quorum);
    template <class Fish>
    friend bool FormFishGroup(Fish& fish, FishGroup::Quorum quorum);

    void Restore(ObjectWeakPointer<XmlElement> state);
    void Release();
    void StartTimer(float seconds) { _actionTimer = FlarePosition(seconds, true, 0, 0, 0); }
    void RestartAcceleration();
    void RunAway(int x);
    void Follow();
    void SetFollowingSpeed();
    void StopLove();
    void ShowLoveOnArrival();
    float ScreenY() const;
    FPoint EmotionPoint();
    bool SoldWithSchool() const;
    void DrawAt(FPoint at, bool ownNet);

    std::unique_ptr<FishScene> _sceneView;
    FishScene& _scene;
    ObjectWeakPointer<FishControl> _leader;
    FPoint _formation;
    std::string _name;
    FishAnimation _animation;
    FlarePosition _actionTimer;
    FlarePosition _acceleration;
    FishPace _pace;
    FishReaction _reaction = FishReaction::NONE;
    FPoint _emotion;
    FPoint _mouth;
    ParticleEffectCollection _bubbles;
    ParticleEffectCollection _hearts;
    ObjectSmartPointer<ParticleEffectWrapper> _love;
    ObjectSmartPointer<ParticleEffectWrapper> _releaseBubbles;
    std::optional<FlarePosition> _releaseTimer;
    float _releaseDepth = 0;
    std::unique_ptr<LandingNet> _net;
    SplinePath<FPoint> _netLift;
    FishPoint _studyPoint;
    PermanentVariableOrDef<Local, bool> _inLove;
    bool _loveFlag = false;
    ObjectWeakPointer<Texture> _currentFrame;
    FishGroup _group;
};
