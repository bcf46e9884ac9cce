#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/files/SFileReader.h"
#include "game/core/curves/SplinePath.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/particles/EffectBase.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/tank/fish/FishAnimation.h"
#include "game/tank/fish/FishCommand.h"
#include "game/tank/fish/FishGroup.h"
#include "game/tank/fish/FishPace.h"
#include "game/tank/fish/FishReaction.h"
#include "game/tank/fish/FishStates.h"
#include "game/tank/fish/FishWay.h"
#include "game/tank/fish/FishWishes.h"
#include "game/tank/fish/LandingNet.h"
#include "game/tank/scene/ZOrderClientControl.h"

#include <memory>
#include <vector>
#include <optional>
#include <string>

class FishCommandSeconds;
class FishScene;
class FishSlave;
class Texture;

// One fish of the aquarium: a client of the tank scene that swims along its
// paths, takes its behaviour from the script "fish.s", obeys text commands from
// the tank and other fish, and can be sold. Made by the control factory from a
// "FishControl" element whose "name" picks the template name + "ControlTemplate";
// a "state" child restores a saved fish, without one the fish is released into
// the tank from above.
class FishControl : public ZOrderClientControl, public MousePosRememberer, public FishStates, public FishWay {
public:
    static constexpr const char* SCRIPT_FILE = "fish.s";
    // The meeting point's x before the partner has stopped anywhere.
    static constexpr float NO_MEETING = -999999.875f;

    FishControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~FishControl() noexcept override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    ObjectSmartPointer<XmlElement> SaveState() override;
    std::string GetTemplateName() override { return _name + "ControlTemplate"; }
    float GetDepth() override { return GetPointB().Depth(); }
    float GetLeft() override { return GetPosition().x; }
    float GetTop() override;
    float GetWidth() override;
    float GetHeight() override;
    bool ExecuteCommand(const std::string& command) override;
    void SetPartner(ObjectWeakPointer<ZOrderClientControl> partner) override;
    bool JoinGroupPath(const GroupPath& path, int memberIndex, const std::string& groupName) override;
    // Its own volume, then its followers'.
    void CreateVolumeObject(VolumeList& volumes) override;
    // The remembered mouse position lies on an opaque pixel of the fish's picture.
    bool IsMouseOver() override;

    // Abandons the current activity for a new random target.
    virtual void BreakOff();
    // Leaves the group path: back to the state saved when joining, or a short swim.
    virtual void Ungroup();
    // Shows the wish clouds for "show wish" or "show wish " + an icon name;
    // false when no wish is shown.
    virtual bool ShowWish(const std::string& command);
    // Prepares the landing net's lift.
    virtual void MarkSold();

    // The command parser of the script lines and of the messages it does not
    // answer itself; source names where the command came from in a log line
    // about a malformed number or a negative time.
    bool RunCommand(const std::string& command, const std::string& source = "fish command");
    // Swims to a point at distance from the anchor in the heading (degrees:
    // 0 up, 90 right), arriving at arrivalTime (-1: none).
    void SwimInDirection(float x, float y, int z, float distance, float heading, float arrivalTime);

    // FishWay's hooks.
    bool CanChangeDepth() const override;
    bool IsCruising() const override { return FishStates::IsCruising(GetState()); }

    const std::string& GetName() const { return _name; }
    float GetMinSpeed() const { return _pace.GetMinSpeed(); }
    // The frame drawn last (the first swim frame before the first draw).
    // The wish showing now, empty for none.
    ObjectWeakPointer<FishWishes> GetWish() const { return _wish; }
    // The partner being chased; empty for none.
    ObjectWeakPointer<FishControl> GetPartner() const
    {
        return HasPartner() ? _partner : ObjectWeakPointer<FishControl>();
    }
    float GetLookTimer() const { return _lookTimer; }
    std::size_t GetPuffCount() const { return _puffs.size(); }
    // The followers of a schooling fish, which it makes, moves and draws.
    const std::vector<ObjectSmartPointer<FishSlave>>& GetFollowers() const { return _followers; }
    // Where the fish is drawn (a sold fish is carried up, a bought one sinks
    // in), and where its landing net stands with how many followers the net
    // holds: a sold school is gathered fish by fish, the leader last.
    FPoint GetDrawPoint() const;
    FPoint GetNetPlace(int& caught) const;
    std::size_t GetHeartCount() const { return _hearts.Count(); }
    bool IsReleasing() const { return _releaseTimer.has_value(); }
    bool HasPill() const { return _pill; }
    int GetPillPhase() const { return _pillPhase; }
    const FishPoint& GetStudyPoint() const { return _studyPoint; }
    float GetActionLife() const { return _actionTimer.GetFlareLife(); }

private:
    // The commands and the group a leader and its followers share.
    template <class Fish>
    friend std::optional<bool> RunSharedFishCommand(Fish& fish, FishCommand::Kind kind, FishCommandSeconds& seconds,
                                                    FishGroup::Quorum quorum);
    template <class Fish>
    friend bool FormFishGroup(Fish& fish, FishGroup::Quorum quorum);

    void Restore(ObjectWeakPointer<XmlElement> state);
    void Release();
    // The frame's step, concern by concern, in the order Update runs them.
    void UpdateJump(float dt);
    void UpdateWishDelay(float dt);
    void UpdatePill(float dt);
    void UpdatePartnerTimer(float dt);
    void UpdateEffects(float dt);
    // Studies, studies by click and the medicine errand end on arrival.
    void EndVisitsOnArrival();
    void RunActionTimer(float dt);
    void UpdateBreath(float dt);
    // The breath bubbles and the love hearts follow the mouth and the head.
    void KeepEffectsOnTheFish();
    void UpdateSpeed(float step);
    // Moves along the path and reacts when it ends.
    void FollowPath(float step);
    void RunNextScriptLine();
    void React(FishStates::Reaction reaction);
    void GoToRandomTarget();
    void PassStudyPoint();
    void RunAway(int x);
    // The partner game: swim after the partner, and blow it a bubble puff
    // when both have arrived.
    void ChasePartner(float dt);
    void MeetPartner();
    void ForgetPartner();
    // A living partner is set.
    bool HasPartner() const;
    // The look reaction to a still cursor and the study point that follows
    // the cursor of a "love" fish.
    void ReactToCursor(float step);
    // Makes the wish clouds whatever the state.
    bool MakeWish(const std::string& command);
    // Where the wish and the hearts hang, and which way the wish faces.
    void DrawWish(FPoint emotion);
    void StartTimer(float seconds) { _actionTimer = FlarePosition(seconds, true, 0, 0, 0); }
    // Logs a command whose number does not read or cannot be taken (fault
    // says which); the command is then ignored.
    void LogRefused(const std::string& command, const std::string& source, const char* fault) const;
    void RestartAcceleration();
    void StopTransientEffects();
    bool IsMarkedFish() const;
    void ClearMarkedFish();
    // The fish's screen y: its y through the depth projection at its depth.
    float ScreenY() const;
    // A point of the picture (relative to the frame centre) in the scene.
    FPoint ScenePoint(FPoint offset) const;
    // On the floor line of the fish's depth, fogged like the fish (device depth z).
    void DrawShadow(FPoint at, float z);
    Color GetTint() const;

    // The tank as the fish sees it; a view made for the tank scene control.
    std::unique_ptr<FishScene> _sceneView;
    FishScene& _scene;
    std::string _name;
    std::string _currentTank;
    SFileReader _script;
    FishAnimation _animation;
    FlarePosition _actionTimer;
    FlarePosition _acceleration;
    FishPace _pace;
    FishReaction _reaction = FishReaction::NONE;
    int _minAction = 0;
    float _school = 0;
    float _race = 0;
    float _curiosity = 0;
    bool _study = false;
    FPoint _emotion;
    FPoint _mouth;
    bool _jump = false;
    UsingPointer<Texture> _shadow;
    ParticleEffectCollection _bubbles;
    ParticleEffectCollection _hearts;
    ObjectSmartPointer<ParticleEffectWrapper> _breath;
    ObjectSmartPointer<ParticleEffectWrapper> _love;
    float _breathTimer = 0;
    std::unique_ptr<LandingNet> _net;
    SplinePath<FPoint> _netLift;
    float _studyStartSpeed = 0;
    float _studyStartDist = 0;
    float _studyAngle = 0;
    FishPoint _studyPoint;
    bool _isObject = false;
    bool _pill = false;
    std::optional<FlarePosition> _pillFlare;
    int _pillPhase = 0;
    // The partner's target when it stopped there; x is NO_MEETING before that.
    FPoint _meetingPoint = FPoint(NO_MEETING, 0.0f);
    ObjectWeakPointer<FishControl> _partner;
    float _partnerTimer = 0;
    Point _lookMouse;
    float _lookTimer = 0;
    std::vector<std::unique_ptr<EffectBase>> _puffs;
    float _wishDelay = 0;
    ObjectSmartPointer<FishWishes> _wish;
    std::optional<FlarePosition> _releaseTimer;
    float _releaseDepth = 0;
    ObjectWeakPointer<Texture> _currentFrame;
    bool _removalAsked = false;
    FishGroup _group;
    std::vector<ObjectSmartPointer<FishSlave>> _followers;
};

// Enters "FishControl" in the scene's control table (once).
void RegisterFishControl();
