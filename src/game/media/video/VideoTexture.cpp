/*
 * Plays a Theora video held in memory through one dynamic device texture. Upload fills _fileBytes,
 * lets _stream parse them, takes size and timing from the headers and makes the texture; no frame
 * can show before it succeeds. Then Update turns elapsed time into a frame number, SetFrame moves
 * the decoder to it, and ShowPicture converts the planes in the shared ImageBuffer and copies them
 * to the texture that Draw binds. _fileBytes stays filled, because _stream works on it and Reload
 * starts again from it.
 */
#include "game/media/video/VideoTexture.h"

#include "game/core/failure/Assert.h"
#include "game/core/files/FileWrapper.h"
#include "game/core/time/TimeCounter.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/video/YuvTables.h"

#include <cstdio>

namespace {

constexpr int VIDEO_TEXTURE_PIXEL_BYTES = 4;
constexpr float PLAYING_STARTS = -1;

} // namespace

VideoTexture::VideoTexture(const std::string& path) : _path(path)
{
    if (!Upload())
        REPORT_ERROR("Cannot upload \"" + _path + "\"");
}

VideoTexture::~VideoTexture() noexcept(false)
{
    if (_texture != NULL)
        _texture->Release();
}

RectangleTexture* VideoTexture::GetDisplayTexture() const { return _texture != NULL ? _texture.operator->() : nullptr; }

void VideoTexture::ReadFile()
{
    FileWrapper file(_path, "rb");
    file.Seek(0, SEEK_END);
    long fileSize = file.Tell();
    ASSERT_TEXT(fileSize > 0, "the video file \"" + _path + "\" is empty");
    if (fileSize <= 0)
        return;
    file.Seek(0, SEEK_SET);
    _fileBytes.resize(std::size_t(fileSize));
    file.Read(_fileBytes);
}

bool VideoTexture::Upload()
{
    if (_fileBytes.empty())
        ReadFile();
    if (_fileBytes.empty())
        return false;
    _elapsedTime = 0;
    // The limit is the size of ImageBuffer, so ShowPicture can convert a whole device texture into
    // it without a check of its own.
    if (!_stream.Start(_fileBytes, ImageBuffer::SIZE)) {
        if (_stream.IsTooLarge())
            REPORT_ERROR("Cannot upload \"" + _path + "\": video too large (" + std::to_string(_stream.GetWidth()) +
                         " x " + std::to_string(_stream.GetHeight()) + ")");
        return false;
    }
    // At 25 / 1 a frame lasts 0.04 s. A rate of 0 keeps the old _frameTime, and while that is 0
    // Update never steps.
    float frameRate = float(_stream.GetFpsNumerator()) / float(_stream.GetFpsDenominator());
    if (frameRate > 0)
        _frameTime = 1 / frameRate;
    _width = _stream.GetWidth();
    _height = _stream.GetHeight();
    _firstFrame = 0;
    // Frame numbers are ints: a longer video stops at the last one that fits.
    _lastFrame = int(std::min<std::int64_t>(_stream.GetLastFrame(), INT32_MAX - 1));
    _framesCount = _lastFrame + 1;
    if (!CreateDisplayTexture())
        return false;
    // The picture fills only part of the power-of-two texture: 300 x 200 lies in 512 x 256, which
    // gives the fractions 0.586 and 0.781.
    _window = TextureWindow{0, float(_width) / float(_deviceWidth), float(_height) / float(_deviceHeight), 0};
    _currentFrame = -1;
    _pictureShown = false;
    SetFrame(0);
    return true;
}

bool VideoTexture::CreateDisplayTexture()
{
    _deviceWidth = TheoraStream::DeviceSide(_width);
    _deviceHeight = TheoraStream::DeviceSide(_height);
    // The RectangleTexture is made once and kept through a reload; only its device texture is
    // replaced, so pointers from GetDisplayTexture stay valid.
    if (_texture == NULL) {
        _texture = ObjectSmartPointer<RectangleTexture>(new RectangleTexture());
        _texture->SetDynamic(true);
    }
    RectangleTexture& texture = *_texture.operator->();
    // A reload makes the device texture again: the old one goes first.
    texture.Release();
    texture.GetImage().width = _deviceWidth;
    texture.GetImage().height = _deviceHeight;
    texture.GetImage().components = VIDEO_TEXTURE_PIXEL_BYTES;
    texture.GetImage().alphaChannel = true;
    texture.SetSizes(_width, _height, _deviceWidth, _deviceHeight);
    GetRenderDevice().CreateTexture(&texture);
    return texture.GetDeviceTexture() != nullptr;
}

void VideoTexture::Reload()
{
    _playing = true;
    _step = 1;
    _mode = STOP_AT_END;
    _firstFrame = _currentFrame = _lastFrame = 0;
    _window = TextureWindow{0, 0, 0, 0};
    _frameTimeAccumulator = PLAYING_STARTS;
    TimeCounter counter("Time to reload " + _path + ": ");
    bool uploaded = Upload();
    ASSERT_TEXT(uploaded, "Upload()");
    SetFrame(0);
    counter.WriteToLog();
}

void VideoTexture::SetFrame(int frame)
{
    // No frames (a failed upload): nothing to wrap at, nothing to show.
    if (_lastFrame < 0 || _framesCount <= 0)
        return;
    // The remainder keeps the sign of its left side: with frames 0 to 99, 100 becomes 0, while -1
    // stays -1 and is raised to 99 below.
    frame %= _lastFrame + 1;
    if (frame < _firstFrame) {
        frame += _firstFrame;
        if (frame < 0)
            frame += _lastFrame + 1;
    }
    _currentFrame = frame;
    if (!_stream.DecodeTo(frame))
        return;
    ShowPicture();
}

void VideoTexture::ShowPicture()
{
    YuvTables::Planes planes{};
    if (_texture == NULL || !_stream.GetPlanes(planes))
        return;
    RectangleTexture& texture = *_texture.operator->();
    if (texture.GetDeviceTexture() == nullptr)
        GetRenderDevice().CreateTexture(&texture);
    static const YuvTables tables;
    tables.Convert(planes, ImageBuffer::Data(), _deviceWidth, _deviceHeight);
    OldTexture::CopyImageBufferToTexture(&texture);
    _pictureShown = true;
}

float VideoTexture::Update(float dt)
{
    if (!_playing)
        return 0;
    _elapsedTime += dt;
    if (_frameTimeAccumulator == PLAYING_STARTS)
        _frameTimeAccumulator = 0;
    else
        _frameTimeAccumulator += dt;
    bool stepped = false;
    // Stepping ends with playing, so a long dt costs at most one step a frame.
    while (_playing && _frameTime > 0 && _frameTimeAccumulator >= _frameTime) {
        // Whole frames are taken out and the rest waits for the next call: at 0.04 s a frame, a dt
        // of 0.1 gives two steps and leaves 0.02.
        _frameTimeAccumulator -= _frameTime;
        int next = _currentFrame + _step;
        // The number past the end is still stored: after frame 99 it is 100, which SetFrame wraps
        // to 0. That lies behind the decoder, so the picture decoded last stays up.
        if (next > _lastFrame && _mode == STOP_AT_END)
            _playing = false;
        _currentFrame = next;
        stepped = true;
    }
    // One call for all the steps, so frames in between are decoded but neither converted nor
    // uploaded.
    if (stepped)
        SetFrame(_currentFrame);
    return 0;
}

void VideoTexture::Draw(Point position)
{
    if (_texture == NULL)
        return;
    RectangleTexture& texture = *_texture.operator->();
    // A device reset took the picture: the decoder still holds it.
    if (texture.GetDeviceTexture() == nullptr && _pictureShown)
        ShowPicture();
    texture.Bind();
    GetRenderDevice().DrawRectUV(Rect(position.x, position.y, _width, _height), _window.xStart, _window.xEnd,
                                 _window.yStart, _window.yEnd);
}
