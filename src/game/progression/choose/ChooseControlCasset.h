#pragma once
#include "game/core/curves/ExactPositionSpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/render/VertexBuffer.h"
#include "game/media/textures/OwnedPictures.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/textures/Texture.h"
#include "game/progression/choose/CassetteRols.h"
#include "game/progression/choose/ChooseControlItem.h"
#include "platform/d3d8/D3d8Types.h"
#include "platform/d3dx/D3dxMath.h"

#include <string>

class XmlElement;

// The cassette of the tank-choice screen, which starts one of the game's
// movies. At rest a flat picture with its label written on it, lifting,
// tilting and pulsing under the pointer. Pressed, it flies as a 3D cassette
// into a player near the viewer, where its reels spin while the screen
// darkens and black bars close in from the top and bottom edges; then it asks
// for its movie. Given its text id back after the movie, it reappears in the
// player with its reels slowing, the bars open, and it flies back to its place.
class ChooseControlCasset : public ChooseControlItem {
public:
    explicit ChooseControlCasset(ObjectWeakPointer<XmlElement> xe);
    ~ChooseControlCasset() noexcept(false) override;

    float GetDepth() override { return _depthKey; }
    float GetX() override { return _flight.x; }
    float GetY() override { return _flight.y; }
    bool IsPointInside(int x, int y) override;
    bool IsBusy() override { return _busy; }
    void Draw() override;
    void Update(float dt) override;
    // Taken once: a second call returns nothing.
    std::string GetPendingMessage() override;
    // Its own text id (the movie ended) brings it back; other texts are ignored.
    void ExecuteCommand(const std::string& command) override;
    void OnClick() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool IsClickable() override { return true; }

    // Read back by the tests.
    const ExactPositionSpline& GetFlight() const { return _flight; }
    bool IsShown() const { return _shown; }
    bool IsReturning() const { return _returning; }
    bool IsInPlayer() const { return _playerTimer != NULL; }
    float GetLowerBar() const { return _lowerBar; }
    float GetUpperBar() const { return _upperBar; }
    float GetLift() const { return _lift; }
    float GetTilt() const { return _tilt; }
    float GetPulse() const { return _pulse; }
    float GetLabelScale() const;
    const CassetteRols& GetReels() const { return _reels; }

    // The distance of the eye from a cassette at depth 1 seen at its natural size.
    static const float EYE_DISTANCE;

private:
    void ReadFlight(ObjectWeakPointer<XmlElement> xe);
    void FlyIn(float dt);
    void FlyBack(float dt);
    void UpdatePulse(float dt);
    // A timer of the player's length after the delay.
    static ObjectSmartPointer<FlarePosition> PlayerTimer(float delay);

    void DrawModel();
    // The player's top view and bars are flat: drawn under the 2D scene's projection.
    void DrawPlayer(const d3d8::D3DMATRIX& flatProjection);
    void DrawBars();
    void DrawTopView();
    void DrawLabel();
    static d3dx::D3DXMATRIX Projection();
    void ApplyPlacement();

    float _lowerBarLimit;
    float _upperBarLimit;
    float _lowerBar = 0;
    float _upperBar = 0;
    float _hoverLift = 0;
    float _hoverTilt = 0;
    float _lift = 0;
    float _tilt = 0;
    float _depthKey = 0;
    float _restDepthKey = 0;
    ExactPositionSpline _flight;
    bool _busy = false;
    bool _returning = false;
    bool _shown = false;
    ObjectSmartPointer<FlarePosition> _playerTimer;
    std::string _label;
    std::string _textId;
    ObjectWeakPointer<VertexBuffer> _model;
    // The skin, when loaded from a file, is the cassette's own: its device
    // texture goes back when the cassette goes (each visit of the screen
    // makes its cassettes anew).
    OwnedPictures _ownPictures;
    ObjectSmartPointer<RectangleTexture> _skin;
    std::string _message;
    UsingPointer<Texture> _flatPicture;
    int _flatX = 0;
    int _flatY = 0;
    bool _darkened = false;
    CassetteRols _reels;
    float _pulse = 1;
    bool _hovered = false;
    float _pulsePhase = 0;

    // The projection a 3D drawing found, put back at its end.
};
