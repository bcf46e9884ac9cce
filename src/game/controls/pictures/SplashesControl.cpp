/*
 * Plays the branding sequence as a state machine driven by time. Update adds to _time and moves
 * _state on, Skip cuts the current item short, and Draw shows the current item with a black cover
 * whose strength follows from both. All files are loaded in the constructor; _videoIndex runs
 * through the videos first, then _pictureIndex through the pictures. At the end the index steps
 * back to the last item, the cover stays full and the application is told.
 */
#include "game/controls/pictures/SplashesControl.h"

#include "game/app/frame/Application.h"
#include "game/core/failure/Assert.h"
#include "game/core/files/Files.h"
#include "game/core/failure/HtmlLog.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/video/VideoTexture.h"

#include <cstdio>

namespace {

const char* const BRANDING_FOLDER = "..\\screenbranding";
const char* const LAST_FRAME_SUFFIX = "_lastframe.png";
// The length of ".ogg", which a video's still replaces.
constexpr std::size_t EXTENSION_LENGTH = 4;
const Color COVER_COLOR(0, 0, 0);
const Rect SCREEN(0, 0, RenderDevice::SCENE_WIDTH, RenderDevice::SCENE_HEIGHT);
const Point ORIGIN(0, 0);
// "№" in the log's code page.
const char* const NUMBER_SIGN = "\xB9";

// Any entry, whatever its attributes.
const FileAttributesCondition ANY_ENTRY(0, 0);

// The branding files are plain files beside the game, never packed variants.
class PlainFilesScope {
public:
    // The flag is global, so it is saved here and put back by the destructor, also when loading
    // throws.
    PlainFilesScope() : _saved(useCompressedData) { useCompressedData = false; }
    ~PlainFilesScope() { useCompressedData = _saved; }
    PlainFilesScope(const PlainFilesScope&) = delete;
    PlainFilesScope& operator=(const PlainFilesScope&) = delete;

private:
    bool _saved;
};

} // namespace

SplashesControl::SplashesControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe)
{
    LoadFiles();
    // Nothing to show: covered from the start, and over at the first update.
    if (_videos.empty() && _pictures.empty()) {
        _state = FADE_OUT;
        _time = FADE_OUT_TIME;
    }
}

void SplashesControl::LoadFiles()
{
    // An empty listing leaves all three lists empty, which the constructor turns into an immediate
    // end.
    if (GetDirectoryListing(BRANDING_FOLDER, ANY_ENTRY).empty())
        return;
    PlainFilesScope plainFiles;
    const std::string folder = std::string(BRANDING_FOLDER) + "\\";
    for (const std::string& name : GetDirectoryListing(folder + "*.jpg", ANY_ENTRY))
        _pictures.push_back(GetRectangleTexture(folder + name));
    for (const std::string& name : GetDirectoryListing(folder + "*.ogg", ANY_ENTRY)) {
        _videos.push_back(ObjectSmartPointer<VideoTexture>(new VideoTexture(folder + name)));
        // For "intro.ogg" the stem is "intro" and the still is "intro_lastframe.png".
        std::string stem = name.substr(0, name.size() - EXTENSION_LENGTH);
        // One still is added per video, in the same order, so _videoIndex serves both lists.
        _lastFrames.push_back(GetRectangleTexture(folder + stem + LAST_FRAME_SUFFIX));
    }
}

SplashesControl::~SplashesControl() noexcept(false)
{
    // The videos were created here and go with their pointers; the textures below are handed back
    // to the device one by one.
    _videos.clear();
    RenderDevice& device = GetRenderDevice();
    for (ObjectSmartPointer<RectangleTexture>& picture : _pictures)
        device.ReleaseTexture(picture.operator->());
    for (ObjectSmartPointer<RectangleTexture>& still : _lastFrames)
        device.ReleaseTexture(still.operator->());
}

void SplashesControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent>) { Skip(); }

void SplashesControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent>) {}

void SplashesControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Key presses arrive through this handler too; for a plain mouse move the cast gives null and
    // nothing happens.
    KeyDownEvent* key = dynamic_cast<KeyDownEvent*>(e.operator->());
    if (key == nullptr || key->IsKeyHandled())
        return;
    key->SetKeyHandled();
    Skip();
}

void SplashesControl::Skip()
{
    switch (_state) {
    case SHOW: {
        char time[32];
        std::snprintf(time, sizeof time, "%f", double(_time));
        GetLog().WriteLine("Click (skip) splash " + std::string(NUMBER_SIGN) + std::to_string(_videoIndex) +
                           ", time: " + time);
        // A video holds its still first, while a picture starts to fade out at once.
        _state = IsVideoCurrent() ? LAST_FRAME : FADE_OUT;
        _time = 0;
        break;
    }
    case FADE_IN:
        if (IsVideoCurrent()) {
            _time = 0;
            _state = LAST_FRAME;
        } else {
            // The cover goes on darkening from where the fade-in left it.
            _time = (1 - _time / FADE_IN_TIME) * FADE_OUT_TIME;
            // A picture skipped at 0.1 has a cover of 1 - 0.1 / 0.5 = 0.8, so _time becomes 0.4
            // and the fade-out starts at 0.4 / 0.5 = 0.8 without a jump.
            _state = FADE_OUT;
        }
        break;
    // Already on the way out: further presses neither shorten the still nor restart the fade.
    case LAST_FRAME:
    case FADE_OUT: break;
    }
}

void SplashesControl::Update(float dt)
{
    _time += dt;
    // The video already runs under the fade-in cover. It stands during the last two states, where
    // Draw shows the still instead.
    if (IsVideoCurrent() && (_state == FADE_IN || _state == SHOW))
        _videos[std::size_t(_videoIndex)]->Update(dt);
    switch (_state) {
    case FADE_IN:
        if (_time >= FADE_IN_TIME) {
            _time = 0;
            _state = SHOW;
        }
        break;
    case SHOW:
        // A video lasts until it stops playing, a picture for a fixed time.
        if (IsVideoCurrent() ? !_videos[std::size_t(_videoIndex)]->IsPlaying() : _time >= PICTURE_TIME) {
            _time = 0;
            _state = FADE_OUT;
        }
        break;
    case LAST_FRAME:
        if (_time >= LAST_FRAME_TIME) {
            _time = 0;
            _state = FADE_OUT;
        }
        break;
    case FADE_OUT:
        if (_time >= FADE_OUT_TIME)
            FinishFadeOut();
        break;
    default: ASSERT(false);
    }
}

// Each step below acts only while the state is still FADE_OUT. When the last video gives way to
// the first picture, the state becomes FADE_IN, so the picture step is passed over and that
// picture is not skipped.
void SplashesControl::FinishFadeOut()
{
    if (IsVideoCurrent()) {
        ++_videoIndex;
        if (!IsVideoCurrent() && !IsPictureCurrent()) {
            // Stepping back keeps the last video current, so Draw still has an item and the final
            // check below does not end the sequence twice.
            --_videoIndex;
            EndSequence();
        } else {
            _time = 0;
            _state = FADE_IN;
        }
    }
    if (_state == FADE_OUT && IsPictureCurrent()) {
        ++_pictureIndex;
        if (!IsPictureCurrent()) {
            --_pictureIndex;
            EndSequence();
        } else {
            _time = 0;
            _state = FADE_IN;
        }
    }
    // Nothing was there at all: over just the same.
    if (_state == FADE_OUT && !IsVideoCurrent() && !IsPictureCurrent())
        EndSequence();
}

void SplashesControl::EndSequence()
{
    if (Core::appInstance != nullptr)
        Core::appInstance->EndSplash();
    // The state stays FADE_OUT, so a full _time keeps the cover at 1. Each further update comes
    // back here, so ending must bear being repeated.
    _time = FADE_OUT_TIME;
}

void SplashesControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    if (IsVideoCurrent()) {
        if (_state == LAST_FRAME || _state == FADE_OUT) {
            RectangleTexture* still = _lastFrames[std::size_t(_videoIndex)].operator->();
            device.SetTexture(still);
            still->Draw(ORIGIN);
        } else {
            _videos[std::size_t(_videoIndex)]->Draw(ORIGIN);
        }
    } else if (IsPictureCurrent()) {
        RectangleTexture* picture = _pictures[std::size_t(_pictureIndex)].operator->();
        device.SetTexture(picture);
        picture->Draw(ORIGIN);
    }
    switch (_state) {
    case FADE_IN:
        ASSERT(FADE_IN_TIME > 0.0f);
        // Update leaves this state once the time is reached, so the cover falls from 1 towards 0
        // and never below: at 0.125 it is 0.75.
        DrawCover(1 - _time / FADE_IN_TIME);
        break;
    case FADE_OUT:
        ASSERT(FADE_OUT_TIME > 0.0f);
        DrawCover(_time / FADE_OUT_TIME);
        break;
    case SHOW:
    case LAST_FRAME: break;
    default: ASSERT(false);
    }
}

void SplashesControl::DrawCover(float alpha)
{
    RenderDevice& device = GetRenderDevice();
    device.SetAlphaBlending(true);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.EnableTexture(false);
    // Alpha and colour are pushed and must be popped in reverse order; the blending settings above
    // are simply left as set.
    device.PushAlpha(alpha);
    device.PushColor(COVER_COLOR);
    device.DrawRect(SCREEN);
    device.PopColor();
    device.PopAlpha();
    device.EnableTexture(true);
}
