/*
 * Loops a video through a two-state machine over two textures of the same file. Update moves the
 * clocks and changes the state, and Draw picks what to blend from that state. The outgoing copy
 * advances in both states, the incoming one just during the overlap.
 */
#include "game/widgets/effects/VideoPlayerControl.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <utility>

namespace {

// How long the incoming copy overlaps the end of the outgoing one.
constexpr float CROSS_FADE_TIME = 0.5f;

} // namespace

VideoPlayerControl::VideoPlayerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _crossFadeTime(CROSS_FADE_TIME)
{
    ObjectWeakPointer<XmlElement> videoXml = xe->GetFirstChildElement("video");
    ASSERT(videoXml != NULL);
    std::string path = videoXml->GetStringAttribute("path");
    _current = ObjectSmartPointer<VideoTexture>(new VideoTexture(path));
    _next = ObjectSmartPointer<VideoTexture>(new VideoTexture(path));
}

void VideoPlayerControl::Update(float dt)
{
    _current->Update(dt);
    switch (_loopState) {
    case PLAYING:
        // A 10 second video enters the overlap once its time passes 9.5.
        if (_current->GetDuration() - _current->GetTime() < _crossFadeTime)
            _loopState = CROSS_FADING;
        break;
    case CROSS_FADING:
        _next->Update(dt);
        // The incoming copy takes over after it has fully faded in, so the swap causes no jump in
        // picture or time.
        if (_next->GetTime() > _crossFadeTime) {
            _loopState = PLAYING;
            std::swap(_current, _next);
            // The copy that has just ended waits at its start for the next overlap.
            _next->Reload();
        }
        break;
    default: ASSERT(false);
    }
}

void VideoPlayerControl::Draw()
{
    Point position = GetScreenPos();
    _current->Draw(position);
    switch (_loopState) {
    case PLAYING: break;
    case CROSS_FADING: {
        RenderDevice& device = GetRenderDevice();
        // At 0.25 seconds into the overlap the alpha is 0.5.
        device.PushAlpha(_next->GetTime() / _crossFadeTime);
        _next->Draw(position);
        device.PopAlpha();
        break;
    }
    default: ASSERT(false);
    }
}
