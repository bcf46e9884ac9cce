#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/animations/Animation.h"
#include "game/media/textures/Texture.h"
#include "game/widgets/basket/IntoBasketMover.h"

#include <string>

// The shop's basket into which the player drops a tank item to sell it, or to
// take back one being bought. Its lid opens while the pointer (normally with
// the tank's dragged item) is over it, and the item's icon hovers there. The
// tank freezes the icon where it was dropped while the shop decides; then the
// icon flies into the basket or goes away. The front picture says which of
// the two the basket does.
class BasketControl : public MouseTransparentControl, public MessageReceiver, public MousePosRememberer {
public:
    BasketControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    bool IsOpen() const { return _isOpen; }
    // How far the lid is open, 0..1.
    float GetLidTime() const { return _time; }
    // The lid frame shown now; the first and the last only when fully shut or open.
    int GetLidFrame();
    bool HasIcon() const { return _iconTexture != NULL; }
    bool HasFrozenIcon() const { return _frozenTexture != NULL; }
    Point GetFrozenPos() const { return _frozenPos; }
    ObjectWeakPointer<IntoBasketMover> GetMover() { return _mover; }
    ObjectWeakPointer<Control> GetHelp() { return _help; }

    // Over frame 0 of the lid or the back picture, both at the basket's own
    // place; p is relative to the basket's screen position.
    bool IsHit(Point p);

private:
    void DrawCentred(ObjectWeakPointer<Texture> icon, Point centre);

    UsingPointer<Animation> _animation;
    Point _animationPos;
    float _animationTime;
    UsingPointer<Texture> _back;
    UsingPointer<Texture> _sellFront;
    UsingPointer<Texture> _cancelFront;
    UsingPointer<Texture> _front;
    ObjectSmartPointer<IntoBasketMover> _mover;
    std::string _helpCancelTemplate;
    std::string _helpSellTemplate;

    bool _isOpen = false;
    float _time = 0;
    UsingPointer<Texture> _iconTexture;
    UsingPointer<Texture> _frozenTexture;
    Point _frozenPos;
    ObjectSmartPointer<Control> _help;
};
