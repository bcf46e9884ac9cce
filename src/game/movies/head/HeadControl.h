#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"
#include "game/media/textures/Texture.h"
#include "game/movies/head/HeadSpeechPanel.h"

#include <string>
#include <vector>

// The talking head of the main menu: lips, goggles, irises, lids and brows,
// each cross-fading between the pictures of its set. Left alone the face
// blinks, glances and pulls faces at random; a pointer near it makes it react.
// On a player's first visit it greets the player, and "bye user " puts the
// exit question in a second panel with Yes and No buttons, where a second
// "bye user " ends the program. "hello user" greets again, "clear" hides both
// speeches. A head whose data has no exit speech lets "bye user " pass.
class HeadControl : public Control, public MousePosRememberer, public MessageReceiver {
public:
    // The idle animation's states.
    enum State {
        IDLE = 0,
        BLINK = 1,
        LONG_BLINK = 2,
        BLINK_BACK = 3,
        GLANCE_DOWN = 4,
        GLANCE_UP = 5,
        RETURN_IRIS = 6,
        MULTI_BLINK = 7,
        SWEEP = 8
    };

    HeadControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~HeadControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    int GetState() const { return _state; }
    int GetLidIndex() const { return _lidIndex; }
    int GetBrowIndex() const { return _browIndex; }
    float GetIrisPos() const { return _irisPos; }
    FPoint GetIrisOffset() const { return _irisPath.getGlobalFrame(_irisPos); }
    float GetReactionLock() const { return _reactionLock; }
    int GetLastReaction() const { return _lastReaction; }
    float GetGreetingDelay() const { return _greetingDelay; }
    bool IsGreetingActive() const { return _greetingActive; }
    bool IsByeActive() const { return _byeActive; }
    const HeadSpeechPanel& GetGreeting() const { return _greeting; }
    const HeadSpeechPanel& GetBye() const { return _bye; }
    // The picture each part of the face is fading to.
    const UsingPointer<Texture>& GetLipsPicture() const { return _lipsChanger->GetTargetTexture(); }
    const UsingPointer<Texture>& GetBrowPicture() const { return _browChanger->GetTargetTexture(); }
    const UsingPointer<Texture>& GetLidPicture() const { return _lidChanger->GetTargetTexture(); }

private:
    void ReadFace(ObjectWeakPointer<XmlElement> xe);
    void ReadGreeting(ObjectWeakPointer<XmlElement> xe);
    void ReadBye(ObjectWeakPointer<XmlElement> xe);
    void CheckSpeech(const HeadSpeechPanel& panel, const std::string& templateName) const;

    void SpeakFrom(HeadSpeechPanel& panel);
    void UpdateIdle(float dt);
    void UpdateIdleState();
    void StartIdleEvent();
    void EndLongBlink();
    void UpdateGlanceDown(float dt);
    void UpdateGlanceUp(float dt);
    void UpdateReturnIris(float dt);
    void UpdateMultiBlink();
    void UpdateSweep(float dt);
    void CloseEyesFor(int state, float irisSpeed);
    int PickLid(float percentage);
    void ReactToMouse();

    void SayBye();
    void Clear();
    void HideGreeting();

    void SetLips(int index);
    void SetBrow(int index);
    void SetLid(int index);
    // The current lid picture again, after a blink.
    void ShowLid();
    void CloseEyes();

    float _irisTimeScale = 1.0f;
    int _state = IDLE;
    bool _byeActive = false;
    HeadSpeechPanel _bye;
    bool _greetingActive = false;
    HeadSpeechPanel _greeting;
    std::vector<UsingPointer<Texture>> _lips;
    float _lipsTimer = 0.0f;
    int _lipsIndex = 0;
    std::vector<UsingPointer<Texture>> _eyebrow;
    float _browTimer = 0.0f;
    int _browIndex = 0;
    float _blinkClock = 0.0f;
    std::vector<UsingPointer<Texture>> _eyeLids;
    int _lidIndex = 0;
    std::vector<UsingPointer<Texture>> _eyeIris;
    UsingPointer<Texture> _eyeClose;
    UsingPointer<Texture> _eyeGoggle;
    float _stateTime = 0.0f;
    int _blinksLeft = 0;
    bool _eyesClosed = false;
    float _eventTimer = 0.0f;
    float _reactionLock = 0.0f;
    int _lastReaction = 0;
    int _sweepsLeft = 0;
    ObjectSmartPointer<SmoothTextureChanger> _browChanger;
    ObjectSmartPointer<SmoothTextureChanger> _lipsChanger;
    ObjectSmartPointer<SmoothTextureChanger> _lidChanger;
    ObjectSmartPointer<SmoothTextureChanger> _irisChanger;
    SplinePath<FPoint> _irisPath;
    float _irisPos = 0.5f;
    float _irisLow = 0.0f;
    float _irisHigh = 1.0f;
    float _irisSpeed = 1.0f;
    float _greetingDelay = -1.0f;
};
