#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/media/particles/ParticleEffectWrapper.h"
#include "game/widgets/TextBlock.h"

#include <string>
#include <vector>

// One target's name on the targets panel: it fades in after its delay,
// changes to a new name with a swell and a shower of sparks, can flash, fades
// away (diver dives) or, once found, shows its first name struck through.
class TargetDisplay : public Interface {
public:
    // Seconds of a change of name.
    static const float CHANGE_TIME;

    // modeName: "submersion", "diver", "collector" or "gold rush".
    TargetDisplay(const std::string& name, const Rect& rect, const std::string& modeName);
    ~TargetDisplay() noexcept(false) override {}

    // The box of the target and its texts; the lines are not wrapped again.
    void SetRect(const Rect& rect);
    // Starts appearing once the delay (seconds) has passed.
    void Appear(float delay);
    // An empty name means found.
    void ChangeText(const std::string& name);
    void Hide();
    void Flash();
    void StopFlash() { _flash = 0; }

    void Update(float dt);
    void Draw();

    const TextBlock& GetText() const { return _text; }
    const TextBlock& GetNewText() const { return _newText; }
    int GetLineCount() const { return static_cast<int>(_text.GetLines().size()); }
    int GetHeight() const { return GetLineCount() * _text.GetLineHeight(); }
    const Rect& GetRect() const { return _rect; }
    bool IsAppearing() const { return _isAppearing; }
    float GetAppearTime() const { return _appearTime; }
    bool IsChanging() const { return _isChanging; }
    bool IsHiding() const { return _isHiding; }
    bool IsFlashing() const { return _flash != 0; }
    std::size_t GetSparkCount() const { return _effects.Count(); }

private:
    void EndChange();
    void SpawnSparks();
    void DrawFound(float scale);

    std::string _font;
    Rect _rect;
    TextBlock _text;
    TextBlock _newText;
    bool _isChanging = false;
    float _changeTime = 0;
    ParticleEffectCollection _effects;
    std::vector<ObjectSmartPointer<ParticleEffectWrapper>> _sparks;
    TextBlock _foundText;
    bool _isAppearing = false;
    float _appearTime = 0;
    std::string _modeName;
    float _appearDuration;
    bool _isSparked = false;
    bool _isHiding = false;
    float _hideTime = 0;
    float _flashTime = 0;
    float _flash = 0;
    float _wobbleTime;
};
