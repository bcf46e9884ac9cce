#pragma once
#include "game/core/geometry/CyclicFloat.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/particles/EffectList.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"
#include "game/tank/comforts/BaseComfort.h"
#include "game/tank/scenery/Kroshki.h"

#include <memory>
#include <string>

// The food box. Bought, it comes down into view from above its place, settles
// with a short bounce and then sways for ever, dropping crumbs. It hangs
// either on a rope (a bent mesh; the box swings as a pendulum) or on chains
// (the chains swing, the box stays upright).
class FeedComfort : public BaseComfort {
public:
    static constexpr float ROPE_DESCENT_TIME = 1.0f;
    static constexpr float CHAINS_DESCENT_TIME = 0.7f;

    explicit FeedComfort(ObjectWeakPointer<XmlElement> xe);

    void Show() override;
    void Update(float dt) override;
    void Draw() override;

    bool IsInPlace() const { return _inPlace; }
    bool IsBouncing() const { return _bouncing; }
    bool IsChainsMode() const { return _chainsMode; }
    Point GetCurrentPosition() const { return _currentPosition; }
    // The swing's peak in degrees (rope) or pixels (chains).
    float GetSwingAmplitude() const;
    float GetSwingPeriod() const { return _swingCycle.GetLifeTime(); }

private:
    // The mesh over the part of the rope or chains picture that hangs.
    std::unique_ptr<TextureMesh> MakeRopeMesh() const;
    void RopeStep(float dt);
    void ChainsStep(float dt);
    void BendRope(float factor);
    void NewRopeSwing();
    void NewChainSwing();
    void SetSwing(float first, float second);
    float SwingNow() const;
    void StopEffectsOnce();
    void MoveVertices(int row, FPoint left, FPoint right);
    void DrawRopeMode();
    void DrawChainsMode();
    void DrawBox(FPoint at, float angle);
    void DrawMesh(FPoint at);

    UsingPointer<Texture> _back;
    UsingPointer<Texture> _front;
    UsingPointer<Texture> _rope;
    std::string _ropeId;
    bool _chainsMode;
    std::unique_ptr<TextureMesh> _ropeMesh;
    ObjectSmartPointer<Kroshki> _crumbs;
    EffectList _frontEffects;
    EffectList _backEffects;
    std::string _frontEffectName;
    std::string _backEffectName;
    bool _staticEffect = false;
    Point _basePosition;
    Point _currentPosition;
    FPoint _boxAnchor;
    float _xCenter = 0;
    float _yCenter = 0;
    float _ropeUp;
    float _ropeWidth = 0;
    bool _ropeOnTop = false;
    float _currentY = 0;
    CyclicFloat _swingCycle;
    float _countdown;
    float _amplitude = 0;
    SplinePath<float> _swing;
    SplinePath<float> _bounce;
    float _bounceProgress = 0;
    bool _inPlace = false;
    bool _bouncing = false;
    bool _effectsStopped = false;
};
