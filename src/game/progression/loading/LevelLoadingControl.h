#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"
#include "game/progression/loading/ProgressGauge.h"
#include "game/widgets/LevelScriptReceiver.h"

#include <string>
#include <vector>

// The screen shown while a hidden-object level loads. It closes over the
// previous screen like an iris and then tells the level script to start
// loading ("Load level start"); while the script loads, a dial follows the
// progress variable and bubbles appear behind it; on "animate" the screen
// rises away, reopens the iris and tells the script it is done ("Load level
// done"). Both go to the script posted, so it runs outside this update.
class LevelLoadingControl : public MouseTransparentControl, public MessageReceiver {
public:
    enum LoadingStage { Closing = 0, Loading = 1, Opening = 2, Done = 3 };

    struct LoadingBubble {
        float x;
        float y;
        float baseX;
        float phase;
        float speed;
        float size;
        float startPhase;
        float startY;
    };

    static constexpr const char* SCRIPT_RECEIVER = LevelScriptReceiver::POST_LUA_NAME;

    LevelLoadingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~LevelLoadingControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    // "animate" starts the opening; anything else is ignored.
    void ReceiveMessage(const std::string& message) override;

    LoadingStage GetStage() const { return _stage; }
    // How far the iris is open, 0 (closed over the screen) to 1.
    float GetIrisOpening() const;
    const ProgressGauge& GetGauge() const { return _gauge; }
    const std::vector<LoadingBubble>& GetBubbles() const { return _bubbles; }
    // The first bubble drawn for the gauge's value: none at 0, all at 1.
    int GetFirstShownBubble() const;

private:
    void ReadBackground(ObjectWeakPointer<XmlElement> xe);
    void ReadMask(ObjectWeakPointer<XmlElement> xe);
    void ReadBubbles(ObjectWeakPointer<XmlElement> xe);
    void ReadText(ObjectWeakPointer<XmlElement> xe);
    // Moves the inner vertices out from the centre by the wave at its phase.
    void ApplyWave(float amplitude);
    void ComputeIris();
    FPoint GetTextureCentre() const;
    void DrawText(float alpha) const;
    void DrawBubbles() const;
    void DrawMask(float overlayAlpha) const;

    LoadingStage _stage = Closing;
    ObjectSmartPointer<TextureMesh> _background;
    int _columns = 1;
    int _rows = 1;
    float _firstStageTime = 0;
    float _timeIn = 1;
    float _timer = 0;
    std::vector<std::vector<float>> _wavePhases;
    UsingPointer<Texture> _mask;
    UsingPointer<Texture> _maskOverlay;
    FPoint _maskCenter;
    UsingPointer<Texture> _bubbleTexture;
    float _xAmplitude = 0;
    float _ySpeed = 0;
    std::vector<LoadingBubble> _bubbles;
    ProgressGauge _gauge;
    float _maskTime = 0;
    Point _textPos;
    std::string _text;
    std::string _font;
};
