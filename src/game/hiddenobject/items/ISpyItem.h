#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/hiddenobject/items/ISpyItemCommon.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/media/particles/ParticleEffectWrapper.h"
#include "game/media/textures/Texture.h"

#include <string>

class XmlElement;

// One thing placed on a hidden-object level's picture: a texture of the level
// (placed, turned, scaled, tinted) or a particle effect that plays once or
// again and again. An enabled picture belongs to a group and can become part
// of a target; found, it pulses, wobbles and flies up out of the field. A hint
// item, found, spins away and turns into the seahorse that brings a hint.
//
// Messages go by name: "GameField" hears the finds and the surfacing,
// "FishContainerControl" the seahorse, "HintVesselCoverControl" its "open".
class ISpyItem : public Interface {
public:
    static constexpr int TYPE_PICTURE = 0;
    static constexpr int TYPE_EFFECT = 1;

    // From an element of the level's "objects", a "picture" or an "effect".
    ISpyItem(ObjectWeakPointer<ISpyItemCommon> common, ObjectWeakPointer<XmlElement> xe);
    ~ISpyItem() noexcept(false) override {}

    void Update(float dt);
    // The item as placed, when shown and not found.
    void Draw();
    // A found picture's pulse and flight.
    void DrawFlight();
    // A found hint item's spin.
    void DrawHintSpin();
    void DrawAt(const FPoint& position, float scale, float extraAngle);

    // The item was clicked; it keeps the trail and moves it along its flight.
    void OnFound(ObjectSmartPointer<ParticleEffectWrapper> trail);
    void OnHintFound();

    void SetTarget(int targetNumber);
    void ShowAsHint();
    void ClearTarget() { _isWanted = false; }
    void SetShine(float phase);
    float GetVisibility() const;
    void LockHint();
    void UnlockHint();
    void Hide();

    std::string GetId() const { return _objectId; }
    std::string GetGroup() const { return _group; }
    bool IsFound() const { return _isFound; }
    bool IsWanted() const { return _isWanted; }
    bool IsEnabled() const { return _bEnabled; }
    bool IsHint() const { return _isHint; }
    bool IsShown() const { return _doShow; }
    bool IsHintLocked() const { return _isHintLocked; }
    bool IsShining() const { return _isShining; }
    int GetType() const { return _type; }
    int GetTargetNumber() const { return _targetNumber; }
    int GetClickRadius() const { return _clickRadius; }
    const FPoint& GetPosition() const { return _pos; }
    float GetAngle() const { return _angle; }
    float GetXZoom() const { return _xZoom; }
    float GetYZoom() const { return _yZoom; }
    // Empty for effect items.
    ObjectWeakPointer<Texture> GetTexture() const
    {
        return _texture != NULL ? _texture.operator->() : ObjectWeakPointer<Texture>();
    }
    // The centre of the picture on the field.
    FPoint GetCenter() const;

    // The flight and the shine as the drawing follows them.
    float GetFlightTime() const { return _flightTime; }
    float GetPulseTime() const { return _pulseTime; }
    const SplinePath<FPoint>& GetFlightPath() const { return _flightPath; }
    const SplinePath<float>& GetWobble() const { return _wobble; }
    float GetShinePhase() const { return _shinePhase; }
    // How strongly the gold band lights a picture corner (0: (0, 0), 1:
    // (w - 1, 0), 2: (0, h - 1), 3: (w - 1, h - 1)) at the current phase.
    float GetCornerShine(int corner) const;
    // The effect items' own effects running now.
    std::size_t CountOwnEffects() const { return _ownEffects.Count(); }
    // The effects the field attaches to the item (hint bubbles, say).
    ParticleEffectCollection& Effects() { return _effects; }

    // The seahorse's spin and size take this long after a hint item's find.
    static constexpr float HINT_DELAY = 1.5f;
    static constexpr float HINT_GROW_TIME = 1.0f;
    // Found items fly up to this height, out of the 600-high field.
    static constexpr float FLIGHT_TARGET_Y = 900.0f;

private:
    static constexpr int CORNERS = 4;

    void ReadPicture(ObjectWeakPointer<XmlElement> xe);
    void ReadEffect(ObjectWeakPointer<XmlElement> xe);
    void StartEffects();
    void PrepareShine();
    float ShineDistance(int px, int py) const;
    float ShineIntensity(float distance) const;
    void UpdateSeahorse(float dt);
    void SendSeahorseShape(const std::string& name, float angle, float scale) const;
    void DrawPicture();
    // A level-data fault, named with the element and its file.
    void ReportData(const std::string& what) const;

    UsingPointer<Texture> _texture;
    float _xZoom = 0;
    float _yZoom = 0;
    FPoint _pos;
    float _angle = 0;
    bool _doShow = true;
    std::string _group;
    float _foundTime = 0;
    float _flightTime = 0;
    SplinePath<FPoint> _flightPath;
    float _pulseTime = 0;
    SplinePath<float> _pulse;
    bool _isFound = false;
    bool _isWanted = false;
    bool _bEnabled = false;
    ObjectWeakPointer<ISpyItemCommon> _common;
    float _targetZoom = 1.0f;
    ObjectSmartPointer<ParticleEffectWrapper> _trainEffect;
    bool _trainReleased = false;
    int _targetNumber = 0;
    ParticleEffectCollection _effects;
    SplinePath<float> _wobble;
    int _type = TYPE_PICTURE;
    std::string _effectName;
    ParticleEffectCollection _ownEffects;
    Color _color;
    float _time = 0;
    float _addPeriod = 0;
    float _variation = 0;
    bool _useAddPeriod = false;
    float _nextEffectTime = 0;
    bool _isHint = false;
    KeySpline _hintAngle;
    KeySpline _hintScale;
    float _hintDelay = HINT_DELAY;
    float _hintGrowTime = HINT_GROW_TIME;
    int _halfWidth = 0;
    int _halfHeight = 0;
    std::string _objectId;
    int _clickRadius = 0;
    int _hintFinds = 0;
    bool _isHintLocked = false;
    bool _isVisibilityAccessable = false;
    float _visibility = 0;
    float _shinePhase = -1.0f;
    bool _isShining = false;
    float _cornerDistances[CORNERS] = {0, 0, 0, 0};
    float _shineDistMax = 0;
    float _shineDistMin = 0;
    KeySpline _shineRotation;
    KeySpline _shineScale;
    // Where the element stands and what it is called, for the reports.
    std::string _place;
    std::string _reportName;
};
