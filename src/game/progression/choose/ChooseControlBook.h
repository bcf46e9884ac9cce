#pragma once
#include "game/core/curves/ExactPositionSpline.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/tree/Control.h"
#include "game/media/particles/EffectList.h"
#include "game/media/render/VertexBuffer.h"
#include "game/media/textures/OwnedPictures.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/textures/Texture.h"
#include "game/progression/choose/ChooseControlItem.h"
#include "platform/d3d8/D3d8Types.h"
#include "platform/d3dx/D3dxMath.h"

#include <string>
#include <vector>

class XmlElement;

// One tank on the tank-choice screen. At rest a flat picture (with a lock
// over it while the tank is locked) that rises under the pointer; pressed
// while unlocked it becomes a 3D book of three models (base, page, cover)
// that flies towards the viewer along a spline, opens its cover and shows the
// tank inside, then asks the screen to leave. Pressed while locked it shakes
// along its lock spline. Told "TryUnlock" it opens its lock once the tank
// before it has a cup, and records that in the store at once.
class ChooseControlBook : public ChooseControlItem {
public:
    // A message sent to a receiver when an animation starts and when it ends.
    struct AnimationItem {
        std::string messageStart;
        std::string messageEnd;
        std::string receiver;
    };

    // The screen's child control is the tank shown inside the open book.
    ChooseControlBook(ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<Control> aquarium, bool unlocked);
    ~ChooseControlBook() noexcept(false) override;

    float GetDepth() override;
    float GetX() override;
    float GetY() override;
    bool IsPointInside(int x, int y) override;
    bool IsBusy() override { return _busy; }
    void Draw() override;
    void Update(float dt) override;
    std::string GetPendingMessage() override { return _messageFlag ? _message : std::string(); }
    // "Undo", "Stand by" and "TryUnlock"; other texts are ignored.
    void ExecuteCommand(const std::string& command) override;
    std::string GetHelpToolTip() override { return _helpToolTip; }
    void OnClick() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool IsClickable() override { return true; }

    bool IsUnlocked() const { return _unLocked; }
    bool IsUnlocking() const { return _unlockFlare != NULL; }
    bool IsFlyingBack() const { return _flyingBack; }
    bool IsOpening() const { return _opening; }
    bool IsResting() const { return _resting; }
    float GetCoverAngle() const { return _coverAngle; }
    const ExactPositionSpline& GetSpline() const { return _position[std::size_t(_curFly)]; }
    bool IsLockAnimationOn() const { return _lockAnimationOn; }

    // The distance from the eye at which a book of depth 1 is seen at its
    // natural size: 300 / tan 10 degrees, half the screen's height over half
    // the field of view.
    static const float EYE_DISTANCE;

private:
    void ReadPlacement(ObjectWeakPointer<XmlElement> xe);
    void ReadPictures(ObjectWeakPointer<XmlElement> xe);
    void ReadChildren(ObjectWeakPointer<XmlElement> xe);
    void ReadSplines(ObjectWeakPointer<XmlElement> xe);
    void ReadModels(ObjectWeakPointer<XmlElement> xe);
    // A picture of the 3D book, a resource or one of the book's own files.
    ObjectSmartPointer<RectangleTexture> LinearPicture(const std::string& name);
    void ReadEffects(ObjectWeakPointer<XmlElement> xe);
    static std::vector<AnimationItem> ReadAnimation(ObjectWeakPointer<XmlElement> xe, float& time);
    static std::vector<std::string> ReadEffectNames(ObjectWeakPointer<XmlElement> xe);
    void ChooseSplineByCup();
    ExactPositionSpline& Current() { return _position[std::size_t(_curFly)]; }
    void StartEffects(const std::vector<std::string>& names);
    static void SendStart(const std::vector<AnimationItem>& items);
    static void SendEnd(const std::vector<AnimationItem>& items);

    // Motion.
    void UpdateUnlock(float dt);
    void FlyForward(float dt);
    void FlyBack(float dt);
    void MoveLock(float dt);
    void Hover(float dt);
    void UpdateTitle(float dt);
    void UpdateLockAnimation(float dt);
    void SetCoverFromFraction();

    // Drawing.
    void DrawAtRest();
    void DrawInFlight();
    // The book's placement at the spline's present values, in a scene with
    // no depth test and no culling yet.
    void PlaceInScene();
    void ApplyPlacement();
    // The book's perspective, wider on a wide full screen.
    d3dx::D3DXMATRIX BookProjection();
    void DrawModel(ObjectWeakPointer<VertexBuffer> model, ObjectWeakPointer<RectangleTexture> picture);
    // The tank is flat: it is drawn under the 2D scene's projection.
    void DrawAquarium(const d3d8::D3DMATRIX& flatProjection);
    void DrawChildren(bool asUnlocked);
    void DrawShadow();
    void DrawLockPicture();
    void DrawLockedTitle();
    float FlarePhase() const { return _unlockFlare != NULL ? _unlockFlare->GetFlarePhase() : 0.0f; }

    std::string _helpToolTip;
    std::string _normalToolTip;
    std::string _lockToolTip;

    float _maxCoverAngle;
    std::string _bookId;
    bool _clicked = false;
    bool _busy = false;
    bool _messageFlag = false;
    bool _flyingBack = false;
    bool _opening = false;
    bool _unLocked;
    ObjectSmartPointer<FlarePosition> _unlockFlare;
    bool _hovered = false;
    bool _resting = true;

    UsingPointer<Texture> _icon;
    UsingPointer<Texture> _lockedIcon;
    UsingPointer<Texture> _shadow;
    UsingPointer<Texture> _lockPicture;
    float _lockX = 0;
    float _lockY = 0;
    float _lockZoom = 1;
    UsingPointer<Texture> _lockWave;

    ObjectWeakPointer<Control> _aquarium;
    ObjectSmartPointer<Control> _child;
    ObjectSmartPointer<Control> _lockChild;
    ObjectSmartPointer<Control> _titleChild;

    ObjectWeakPointer<VertexBuffer> _coverModel;
    ObjectWeakPointer<VertexBuffer> _baseModel;
    ObjectWeakPointer<VertexBuffer> _pageModel;
    // Of the three pictures, those loaded from files are the book's own: their
    // device textures go back when the book goes (each visit of the screen
    // makes its books anew).
    OwnedPictures _ownPictures;
    ObjectSmartPointer<RectangleTexture> _coverPicture;
    ObjectSmartPointer<RectangleTexture> _basePicture;
    ObjectSmartPointer<RectangleTexture> _pagePicture;

    KeySpline _savedYSpline;
    std::vector<ExactPositionSpline> _position;
    int _curFly = 0;
    int _defaultSpline = 0;
    int _silverSpline = 0;
    int _goldSpline = 0;
    int _lockSpline = 0;
    bool _hasLockSpline = false;

    float _iconX = 0;
    float _iconY = 0;
    float _iconZ = 0;
    std::string _message;
    std::string _messageValue;
    float _aquaScale = 1;
    float _aquaX = 0;
    float _aquaY = 0;
    float _openStartTime = 0;
    float _openTime = 1;
    float _zUpTime = 0;
    float _openFraction = 0;
    float _coverAngle = 0;
    float _modelScale;

    EffectList _effects;
    std::vector<std::string> _mouseEffects;
    std::vector<std::string> _lockMouseEffects;
    std::vector<std::string> _lockEffects;
    float _effectsX = 0;
    float _effectsY = 0;

    std::vector<AnimationItem> _titleItems;
    std::vector<AnimationItem> _lockItems;
    int _titleState = 0;
    float _titleTimer = 0;
    float _titleTime = 0;
    bool _lockAnimationOn = false;
    float _lockTimer = 0;
    float _lockTime = 0;

    KeySpline _unlockScale;
    // The projection a 3D drawing found, put back at its end.
};
