#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/status/CappedBar.h"
#include "game/core/geometry/Color.h"
#include "game/core/geometry/CyclicFloat.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/tree/Control.h"
#include "game/gui/tree/TimedMessageQueue.h"
#include "game/media/particles/EffectList.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>

class Texture;

// The tank indicator bar of the shop: a stored rating of the current tank
// (fish, beauty or comfort) as a filling that grows with a flash at every
// change. "hint value add " + amount previews what a purchase would do;
// reaching the goal plays a sound, starts an effect once and shows a 100 %
// picture. Before the tank's first cup the bar shows the way to it (values 0
// to 1); once a cup is won it shows the way beyond it (1 to 2) with the cup
// beside it, which "overcup_now" brings in. Only a complete stage fills the
// whole bar, so that a full bar always means the goal is reached. The bar
// takes no clicks but hides what lies under its pictures from the mouse.
class ProgressBarControl : public Control, public MessageReceiver, public MousePosRememberer {
public:
    static constexpr int BAR_LENGTH = 194;
    // The stored cup of a tank before its first one.
    static constexpr const char* NO_CUP = "None";

    // The filling's animations.
    enum State { STILL = 0, HINTING = 1, CHANGING = 2, HOLDING = 3 };

    ProgressBarControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ProgressBarControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    // Filled pixels for the value in the current stage.
    int ValueToWidth(float value) const { return ValueToWidth(value, _cup); }
    // The same for the stage the cup chooses.
    static int ValueToWidth(float value, const std::string& cup);
    // One screen serves all tanks: the first ".tankId." of a stored name
    // becomes the tank.
    static void ReplaceTankId(std::string& name, const std::string& tankId);

    int GetState() const { return _state; }
    const std::string& GetCup() const { return _cup; }
    // The solid part and the end of the flashing part as shown, in pixels.
    int GetStaticWidth() const { return ValueToWidth(_staticValue); }
    int GetFlashWidth() const;
    const EffectList& GetEffects() const { return _effects; }

private:
    void ReadTextures(ObjectWeakPointer<XmlElement> xe);
    void ReadFlash(ObjectWeakPointer<XmlElement> xe);
    void ReadOptionalParts(ObjectWeakPointer<XmlElement> xe);
    // The animation timer runs for the time the filling needs to cover the
    // way between the two values at the change speed.
    void StartAnimation(float from, float to);
    void Animate();
    void Celebrate();
    // The value held in the current stage.
    float Clamped(float value) const;
    float ReadNumber(const std::string& message, const std::string& number) const;

    void DrawCup();
    void DrawFlash(int staticWidth, int flashWidth);
    void DrawFull();

    int _fillWidth = BAR_LENGTH;
    UsingPointer<Texture> _megaTexture;
    std::string _cup = NO_CUP;
    Point _megaPos;
    Point _indPos;
    UsingPointer<Texture> _backgroundTexture;
    UsingPointer<Texture> _fillingTexture;
    CappedBar _filling;
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _valueVariable;
    Color _flashColor;
    float _flashPeriod = 0;
    float _flashMaxAlpha = 0;
    ObjectSmartPointer<FlarePosition> _animTimer;
    float _targetValue = 0;
    float _hintFromValue = 0;
    float _value = 0;
    float _changeFromValue = 0;
    int _state = CHANGING;
    float _changeSpeed = 0;
    UsingPointer<Texture> _verticalLineTexture;
    int _verticalLineStartOffset = 0;
    int _verticalLineFlashOffset = 0;
    CyclicFloat _flashCycle;
    float _startTime = 0;
    ObjectSmartPointer<FlarePosition> _overcupTimer;
    EffectList _effects;
    std::string _effectName;
    Point _effectPos;
    TimedMessageQueue _messageQueue;
    bool _isFull = false;
    float _fullFadeTime;
    float _fullTimer;
    UsingPointer<Texture> _fullTexture;
    Point _fullTexturePos;
    float _staticValue = 0;
    float _flashValue = 0;
    float _effectDelay;
    float _holdTime;
};
