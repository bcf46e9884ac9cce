#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"

#include <vector>

class RectangleTexture;
class VideoTexture;

// The branding screens before the game: every video of the branding folder,
// then every picture, each faded in from black and out to black. A press or
// a key skips the current one; a skipped video holds its last frame for a
// moment first. When the last one has faded out the application's splash
// flag is cleared, which ends its splash loop; the screen stays black.
class SplashesControl : public Control {
public:
    SplashesControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~SplashesControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    void Skip();

private:
    enum State { FADE_IN = 0, SHOW = 1, LAST_FRAME = 2, FADE_OUT = 3 };

    static constexpr float FADE_IN_TIME = 0.5f;
    static constexpr float PICTURE_TIME = 3.5f;
    static constexpr float FADE_OUT_TIME = 0.5f;
    static constexpr float LAST_FRAME_TIME = 1.0f;

    void LoadFiles();
    bool IsVideoCurrent() const { return _videoIndex < int(_videos.size()); }
    bool IsPictureCurrent() const { return _pictureIndex < int(_pictures.size()); }
    void FinishFadeOut();
    // The screen stays covered and the application leaves its splash loop.
    void EndSequence();
    void DrawCover(float alpha);

    std::vector<ObjectSmartPointer<VideoTexture>> _videos;
    std::vector<ObjectSmartPointer<RectangleTexture>> _pictures;
    std::vector<ObjectSmartPointer<RectangleTexture>> _lastFrames;
    State _state = FADE_IN;
    float _time = 0;
    int _videoIndex = 0;
    int _pictureIndex = 0;
};
