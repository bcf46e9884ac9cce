#pragma once
#include "game/app/frame/WindowCloseListener.h"
#include "game/app/messages/MessageReceiver.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"
#include "game/gui/tree/TimedMessageQueue.h"
#include "game/hiddenobject/field/ClickModerator.h"
#include "game/hiddenobject/field/FieldLevel.h"
#include "game/hiddenobject/field/FieldPenaltyLayer.h"
#include "game/hiddenobject/effects/ISpyProcessesLayer.h"
#include "game/hiddenobject/clock/ISpyStat.h"
#include "game/media/particles/EffectBase.h"
#include "game/media/particles/ParticleEffectCollection.h"

#include <limits>
#include <list>
#include <memory>
#include <string>

class XmlElement;

// The search field of a hidden-object level ("GameField"): loads the level the
// locations chose, turns clicks into hits, misses and penalties, keeps the
// level's clock and counters, runs its effects and ends the level through the
// statistics screen and the exit to the level script. The items, groups and
// targets and the penalty layer come from the installed FieldParts. The
// game's close once the level is decided leaves it as the statistics' OK does.
class ISpyFieldControl : public Control, public MousePosRememberer, public MessageReceiver, public WindowCloseListener {
public:
    // The level states.
    enum State {
        STARTING = 0,
        PLAYING = 1,
        DIVER_SET_DONE = 2,
        DIVER_TARGETS_SHOWN = 3,
        COMPLETE = 4,
        STATISTICS = 5,
        LEFT = 6,
    };

    ISpyFieldControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ISpyFieldControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    void ReceiveMessage(const std::string& message) override;

    void InitLevel();
    void HandleClick(FPoint p);
    void PunishMisses();
    // A persona message of that name, once per player and not sooner than
    // minGap of play after the last one; true when shown.
    bool ShowPersDialog(const std::string& name, float minGap);
    void MarkMessageShown(const std::string& name);
    void ShowWelcomePanel();
    void EndLevel();
    void ExitToLua();
    // What a level has won is the player's from its last find (or the end of
    // its clock) on: a close from then on, before the statistics or on them,
    // credits its money and writes its record as their OK would.
    void BeforeCloseSave() override;

    int GetState() const { return _state; }
    ISpyStat& GetStat() { return *_stat.operator->(); }
    ClickModerator& GetClickModerator() { return *_clickModerator.operator->(); }
    float GetItemUpBubblesDelay() const { return _itemUpBubblesDelay; }
    int GetFoundGroupCount() const { return _foundGroupCount; }
    std::size_t GetFloatingTextCount() const { return _floatingTexts.size(); }
    std::size_t GetBonusCount() const { return _bonusProcesses.Count(); }
    // What rises over the field now: the finds' money texts and the bonus effects.
    const std::list<ObjectSmartPointer<EffectBase>>& GetFloatingTexts() const { return _floatingTexts; }
    const ISpyProcessesLayer& GetBonusProcesses() const { return _bonusProcesses; }
    std::size_t GetFinishCount() const { return _finishProcesses.Count(); }
    bool IsTutorialWindowOpen() const { return _isTutorialWindowOpen; }
    bool IsPersDialogShown() const { return _isPersDialogShow; }

    // A developer key that jumps to another level gives up on a mode the
    // locations have not chosen after this many choices.
    static constexpr int MAX_DEVELOPER_CHOICES = 1000;

private:
    void ReadSettings(const std::string& fileName);
    void ChooseTargets();
    void UpdatePlaying();
    void UpdateDiverSetDone();
    // After a diver's find: the next set, or the level won when none is left.
    void NextDive();
    void UpdateComplete();
    void Win();
    void TimeOut();
    void CompleteLevel(const std::string& exitType);
    void OnFoundGroup(const std::string& group);
    void OnFoundItem(const std::string& where);
    void OnFoundHint(const std::string& where);
    void OnFlashHint();
    void OnPersDialogHidden();
    void OnTargetsShown();
    void ShowTargets();
    bool AcceptsClick() const;
    void OnHintPressed();
    bool PickTargetPoint(Point& at, std::string& id);
    // The persona messages and the tutorial window of a playing step.
    void RunTutorials();
    void TryHintAboutHint();
    // "1 pressed" to "4 pressed" and "asterix pressed"; false for any other
    // message.
    bool OnDeveloperKey(const std::string& message);
    void OnPlusPressed();
    void OnHintWindowClosed();

    ObjectSmartPointer<ClickModerator> _clickModerator;
    std::unique_ptr<FieldLevel> _level;
    ObjectSmartPointer<XmlElement> _itemCommon;
    bool _isPaused = false;
    int _state = STARTING;
    std::string _levelPath;
    std::list<ObjectSmartPointer<EffectBase>> _floatingTexts;
    int _maxHints;
    ObjectSmartPointer<ISpyStat> _stat;
    int _currentStage = 0;
    int _modeIndex = 0;
    TimedMessageQueue _timedMessages;
    bool _isWelcomeShown = false;
    int _foundGroupCount = 0;
    float _goldRushMoney = 0;
    float _persDialogGap;
    float _lastPersDialogTime;
    ISpyProcessesLayer _bonusProcesses;
    ParticleEffectCollection _foundEffects;
    ParticleEffectCollection _hintFlashEffects;
    ParticleEffectCollection _wrongClickEffects;
    std::unique_ptr<FieldPenaltyLayer> _penaltyLayer;
    ISpyProcessesLayer _finishProcesses;
    float _itemUpBubblesDelay = 0;
    bool _isTutorialWindowOpen = false;
    bool _isPersDialogShow = false;
    // The window about hints itself is open (the submersion hint opens no
    // window, though clicks count under it too).
    bool _isHintWindowShown = false;
    // Seconds since the hint button last sent a seahorse; none sent yet counts
    // as long ago.
    float _sinceHintSent = std::numeric_limits<float>::infinity();
};
