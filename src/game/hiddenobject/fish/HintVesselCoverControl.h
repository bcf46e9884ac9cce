#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/media/textures/Texture.h"

// The lid of the hint vessel. "open" swings it open by a quarter turn about
// its pivot with a puff of bubbles, holds it open and swings it shut; a
// further "open" while open restarts the hold, one while closing turns the
// lid back from where it is. Its picture cross-fades between the normal and
// the highlighted version on "set texture to normal" / "set texture to active".
class HintVesselCoverControl : public MouseTransparentControl, public MessageReceiver {
public:
    enum CoverState { CLOSED = 0, OPENING = 1, OPEN = 2, CLOSING = 3 };

    // "position", "messageReceiver" and the children "RotatePoint" (the pivot
    // inside the picture) and "BubblesPos" (where the puff starts, on screen).
    HintVesselCoverControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~HintVesselCoverControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    int GetCoverState() const { return _coverState; }
    // 0 closed, 1 fully open, eased in between.
    float GetOpenFraction() const;
    std::size_t GetEffectCount() const { return _effects.Count(); }

private:
    static float Ease(float n);

    UsingPointer<Texture> _activeTexture;
    UsingPointer<Texture> _normalTexture;
    ObjectSmartPointer<SmoothTextureChanger> _changer;
    Point _rotatePoint;
    float _openTime;
    float _holdTime;
    Point _bubblesPos;
    ParticleEffectCollection _effects;
    int _coverState = CLOSED;
    float _openProgress = 0;
    float _closeProgress = 0;
    float _holdProgress = 0;
};
