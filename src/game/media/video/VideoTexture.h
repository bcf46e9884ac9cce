#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/media/animations/CAnimation.h"
#include "game/media/textures/TextureWindow.h"
#include "game/media/video/TheoraStream.h"

#include <string>
#include <vector>

class RectangleTexture;

// An Ogg Theora video shown as a picture. The file is read into memory once;
// frames are decoded forward only, converted to BGRA and uploaded into a
// dynamic texture of the device. Playing stops after the last frame, which
// stays on screen; users loop a video by reloading it.
class VideoTexture : public CAnimation {
public:
    // Reports "Cannot upload" with the path when the file holds no playable video.
    explicit VideoTexture(const std::string& path);
    ~VideoTexture() noexcept(false) override;

    // Reads the file (the first time only) and prepares the decoder; false
    // when the bytes hold no playable video. A frame too large for the
    // picture buffer is reported ("video too large") with the file name.
    bool Upload();
    // Back to frame 0, playing; the file is not read again.
    void Reload();

    // Frames wrap at the frame count; -1 is the last. Decoding only moves
    // forward: a frame behind the decoder leaves the picture as it is.
    void SetFrame(int frame) override;
    float Update(float dt) override;
    void Draw(Point position) override;

    float GetDuration() const { return float(_framesCount) * _frameTime; }
    float GetTime() const { return _elapsedTime; }
    Rect GetRect() const { return Rect(0, 0, _width, _height); }
    int GetCurrentFrame() const { return _currentFrame; }
    int GetFramesCount() const { return _framesCount; }
    bool IsPlaying() const { return _playing; }
    const TextureWindow& GetWindow() const { return _window; }
    // The display texture, for those who copy or inspect it.
    RectangleTexture* GetDisplayTexture() const;

private:
    // Plays mode 0: stop after the last frame.
    static constexpr int STOP_AT_END = 0;

    void ReadFile();
    bool CreateDisplayTexture();
    // The decoder's picture converted into the display texture, which is
    // made again first when a device reset took it.
    void ShowPicture();

    ObjectSmartPointer<RectangleTexture> _texture;
    int _width = 0;
    int _height = 0;
    int _deviceWidth = 0;
    int _deviceHeight = 0;
    int _framesCount = 0;
    int _currentFrame = -1;
    int _firstFrame = 0;
    int _lastFrame = 0;
    bool _playing = true;
    float _frameTime = 0;
    // -1: playing has just started, and the step that starts it does not count.
    float _frameTimeAccumulator = -1;
    TextureWindow _window{0, 0, 0, 0};
    int _step = 1;
    int _mode = STOP_AT_END;
    float _elapsedTime = 0;
    bool _pictureShown = false;
    TheoraStream _stream;
    std::string _path;
    std::vector<char> _fileBytes;
};
