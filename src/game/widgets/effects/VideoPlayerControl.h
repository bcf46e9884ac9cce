#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/video/VideoTexture.h"

// One video played in an endless loop without a seam: shortly before it ends
// a second decoder of the same file starts from the beginning and fades in
// over the end of the first, then the two swap roles.
class VideoPlayerControl : public MouseTransparentControl {
public:
    // The child "video" names the file ("path", required).
    VideoPlayerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    bool IsCrossFading() const { return _loopState == CROSS_FADING; }
    ObjectWeakPointer<VideoTexture> GetCurrent() const { return _current; }
    ObjectWeakPointer<VideoTexture> GetNext() const { return _next; }

private:
    enum LoopState { PLAYING, CROSS_FADING };

    float _crossFadeTime;
    ObjectSmartPointer<VideoTexture> _current;
    ObjectSmartPointer<VideoTexture> _next;
    LoopState _loopState = PLAYING;
};
