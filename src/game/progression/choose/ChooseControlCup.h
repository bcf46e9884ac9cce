#pragma once
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/CupEffect.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/tree/Control.h"
#include "game/media/particles/EffectList.h"
#include "game/media/textures/Texture.h"
#include "game/tank/scenery/BaseSprite.h"
#include "game/progression/choose/ChooseControlItem.h"

#include <string>
#include <vector>

class XmlElement;

// A cup on the tank-choice screen: a tank's Silver or Gold cup, or the mega
// cup. In its place it stands with a shadow, glows under the pointer and now
// and then plays its idle effect. Not yet won it is a faint swaying ghost
// that shows under the pointer. Just won, "First Show" presents it once: it
// flies along its key frames while the screen darkens, a message grows and
// fades, the path effect plays (the mega cup is revealed from below by a band
// and fireworks go off), and at the end it reports "cup at the position".
class ChooseControlCup : public ChooseControlItem {
public:
    // placed: the cup stands in its place already. child: the screen's tank
    // view, drawn under the darkening (none for the mega cup).
    ChooseControlCup(ObjectWeakPointer<XmlElement> xe, bool placed, ObjectWeakPointer<Control> child);
    ~ChooseControlCup() noexcept(false) override;

    float GetDepth() override { return _z; }
    float GetX() override { return _x; }
    float GetY() override { return _y; }
    bool IsPointInside(int x, int y) override;
    bool IsBusy() override { return _busy; }
    void Draw() override;
    void Update(float dt) override;
    // Taken once: a second call returns nothing.
    std::string GetPendingMessage() override;
    // Only "First Show".
    void ExecuteCommand(const std::string& command) override;
    void OnClick() override;
    void OnMouseEnter() override { _hovered = true; }
    void OnMouseLeave() override { _hovered = false; }

    // Read back by the tests.
    bool IsPlaced() const { return _placed; }
    float GetScale() const { return _scale; }
    float GetGlowAlpha() const { return _glowAlpha; }
    bool IsMessageShown() const { return _messageRunning; }
    const std::string& GetMessageText() const { return _messageText; }
    bool HasPathEffect() const { return _pathEffect != NULL; }
    bool IsDarkening() const { return _darkenIn != NULL || _darkenOut != NULL; }
    std::size_t GetIdleEffectCount() const { return _idleEffect.Count(); }
    std::vector<const ParticleEffect*> GetFireworks() const { return _fireworks.GetEffects(); }

    // The part of the cup picture between the shares start and end of its
    // height, its alpha fading from startAlpha to endAlpha; a band that
    // reaches outside the picture is cut to it, its alphas in proportion.
    void DrawBand(float start, float end, float startAlpha, float endAlpha);

private:
    void ReadTimes(ObjectWeakPointer<XmlElement> xe);
    void ReadPictures(ObjectWeakPointer<XmlElement> xe);
    void ReadPlace(ObjectWeakPointer<XmlElement> xe);
    void ReadEffects(ObjectWeakPointer<XmlElement> xe);
    void MakeMessageMotion();
    void SetFromKeys(float time);
    void UpdateTimers(float dt);
    void UpdateIdleEffect(float dt);
    // The cup stands in its place: the shadow fades in and, with an idle
    // effect, the presentation ends once it has played a while.
    void Arrive();
    void Finish();
    void StartIdleEffect();
    static void Advance(ObjectSmartPointer<FlarePosition>& timer, float dt);
    static bool IsRunning(const ObjectSmartPointer<FlarePosition>& timer) { return timer != NULL; }
    static bool IsFlaring(const ObjectSmartPointer<FlarePosition>& timer)
    {
        return timer != NULL && timer->IsFlaring();
    }

    void DrawTankCup();
    void DrawMegaCup();
    void DrawBackdrop();
    void DrawAnotherEffect();
    void DrawMoving();
    void DrawGlow();
    void DrawGhost();
    void DrawIdleEffect();
    void DrawMessage();

    // Times.
    float _showTime = 0;
    float _showStartTime = 0;
    float _flyStartTime = 0;
    float _flyTime = 0;
    float _fadeStartTime = 0;
    float _fadeTime = 0;

    bool _mega = false;
    std::string _tank;
    std::string _type;
    std::string _soundFly;
    std::string _soundClick;

    UsingPointer<Texture> _picture;
    UsingPointer<Texture> _aura;
    UsingPointer<Texture> _shadow;
    Point _shadowDisplacement;
    Point _auraDisplacement;

    float _x = 0;
    float _y = 0;
    float _z = 0;
    float _scale = 1;
    float _alpha = 1;
    bool _hasKeys = false;
    KeySpline _xKeys;
    KeySpline _yKeys;
    KeySpline _zKeys;
    KeySpline _scaleKeys;
    KeySpline _alphaKeys;

    bool _placed;
    bool _busy = false;
    bool _hovered = false;
    float _glowAlpha = 0;

    std::string _messageText;
    float _messageClock = 0;
    bool _messageRunning = false;
    KeySpline _messageRotation;
    KeySpline _messageX;
    KeySpline _messageY;
    KeySpline _messageAlpha;
    KeySpline _messageScale;

    ObjectSmartPointer<FlarePosition> _showTimer;
    ObjectSmartPointer<FlarePosition> _flightTimer;
    ObjectSmartPointer<FlarePosition> _darkenIn;
    ObjectSmartPointer<FlarePosition> _darkenOut;
    ObjectSmartPointer<FlarePosition> _shadowTimer;
    float _arrivalCountdown = 0;
    float _idleCountdown;
    float _revealLine;

    ObjectSmartPointer<BaseSprite> _ghost;
    std::string _idleEffectName;
    float _idleDx = 0;
    float _idleDy = 0;
    EffectList _idleEffect;
    std::string _anotherEffectName;
    Point _anotherEffectPoint;
    EffectList _anotherEffect;
    EffectList _fireworks;
    ObjectSmartPointer<CupEffect> _pathEffect;

    ObjectWeakPointer<Control> _child;
    std::string _message;
};
