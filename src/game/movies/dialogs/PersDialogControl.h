#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/BaseButtonManager.h"
#include "game/gui/buttons/Button.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/tree/ClickTargetSource.h"
#include "game/gui/tree/SafeControl.h"
#include "game/media/textures/Texture.h"
#include "game/movies/dialogs/Pers.h"
#include "game/movies/dialogs/PersDialogMessage.h"

#include <map>
#include <string>

// A dialogue between the character on the left ("brask") and the one on the
// right ("velni"). Its steps come from a steps file; one step at a time shows
// its speaker beside a speech panel with the text, the step's button(s) and an
// optional arrow, and the change from step to step fades and slides. While
// shown it is modal: it takes every press outside the step's click-through
// rectangles and every key, and a release, Enter or Space moves on. Scripts
// send "show " + id (an id ending in '*' runs a numbered sequence: intro*
// shows intro1, intro2 ...), "next", "hide" and "Set arrow pos to " x ":" y.
class PersDialogControl : public SafeControl, public MessageReceiver, public ClickTargetSource {
public:
    PersDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~PersDialogControl() noexcept(false) override;

    // Gives the step a new speech panel over the picture, bent for its
    // speaker and stretched to its height.
    static void PrepareAvatarMesh(PersDialogMessage& msg, UsingPointer<Texture> panel);

    void Draw() override;
    void Update(float dt) override;
    bool IsMouseIn() override;
    bool OnCapturedMouseDown() override;
    void OnCapturedMouseUp() override;
    bool WantsActiveCursor() override;
    bool OnKeyDown(int key) override;
    // The step's button(s) once the step stands still.
    void ForEachClickTarget(const Visit& visit) override;
    void ReceiveMessage(const std::string& message) override;

    bool IsHidden() const { return _hidden; }
    // The name the last "show " gave, as sent.
    const std::string& GetShownId() const { return _lastId; }
    const PersDialogMessage& GetCurrentStep() const { return _curMsg; }
    bool IsStepShown() const { return _appearFlare != NULL && _appearFlare->IsFinished(); }
    ObjectWeakPointer<Pers> GetPers(const std::string& pers) const;

private:
    void Show(const std::string& id);
    void Next();
    void Hide();
    void SetArrowPos(const std::string& place);

    // The buttons of a step with one button, by the current step's kind.
    BaseButtonManager& SingleButtons();
    BaseButtonManager& ButtonsOf(const PersDialogMessage& msg);
    bool IsLeft(const PersDialogMessage& msg) const;
    bool IsRight(const PersDialogMessage& msg) const;
    // Where the panel's text and buttons start, from the panel's origin.
    static int PanelShift(const PersDialogMessage& msg);

    void DrawBody();
    void DrawOutgoing(float phase);
    void DrawIncoming(float phase);
    void DrawSteady();
    void BeginStep();
    void EndStep();
    // The speaker and its back picture, moved by shift under the alpha.
    void DrawAvatar(const PersDialogMessage& msg, FPoint shift, float alpha);
    void DrawPanel(const PersDialogMessage& msg);
    void DrawArrow(const PersDialogMessage& msg, float alpha);

    UsingPointer<Texture> _avatarBack;
    Point _dialogPosition;
    ObjectSmartPointer<Pers> _leftPers;
    Point _leftPos;
    Point _leftBackPos;
    ObjectSmartPointer<Pers> _rightPers;
    Point _rightPos;
    Point _rightBackPos;
    BaseButtonManager _nextButtons;
    ObjectSmartPointer<Button> _nextButton;
    BaseButtonManager _okButtons;
    ObjectSmartPointer<Button> _okButton;
    BaseButtonManager _yesNoButtons;
    ObjectSmartPointer<FlarePosition> _appearFlare;
    ObjectSmartPointer<FlarePosition> _replaceFlare;
    ObjectSmartPointer<FlarePosition> _hideFlare;
    KeySpline _panelRise;
    bool _hidden = true;
    bool _avatarSlides = true;
    std::string _lastId;
    int _stepCounter = 0;
    std::string _hideMessage;
    std::string _hideReceiver;
    std::map<std::string, PersDialogMessage> _messages;
    PersDialogMessage _curMsg;
    PersDialogMessage _prevMsg;
    float _hidePause;
    float _clickLock = 0;
    float _fadeTime;
};
