#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/geometry/Point.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/textures/Texture.h"

#include <string>
#include <vector>

// The pocket watch of a hidden-object level: the icon and title of the current
// mode and, in timed levels, the time left as "m:ss", pulsing warm with one
// warning sample once the time runs low. The large watch ("big_icon") stands
// in the middle of the screen from the start; on "hide" it hands its place to
// the working watch ("small_icon"), which appears there, lifts, swings along a
// curve to its own place and settles while its title and time fade in.
class ISpyClockControl : public MouseTransparentControl, public MessageReceiver {
public:
    // The time stands this far above the watch's centre, on its dial.
    static constexpr float TIME_RISE = 30.0f;

    ISpyClockControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override { _time += dt; }

    void ReceiveMessage(const std::string& message) override;
    std::string ReceiveMessageReply(const std::string& query) override;

    const std::string& GetTimeText() const { return _timeText; }
    const std::string& GetTitle() const { return _title; }
    // The title as the dial shows it: its lines and the scale that fits them on the face.
    const std::vector<std::string>& GetTitleLines() const { return _titleLines; }
    float GetTitleScale() const { return _titleScale; }
    bool IsVisible() const { return _isVisible; }
    bool IsTimeOut() const { return _isTimeOut; }
    float GetTimeOutTime() const { return _timeOutTime; }
    Point GetStartPos() const { return _startPos; }

private:
    // How reports name the clock: a level screen holds two, told apart by the
    // names they are heard by.
    std::string Describe() const;
    void SetupMode();
    void LayOutTitle();
    void DrawTitle(float alpha);
    void SetTime(float seconds);
    void ShowAt(const std::string& position);
    void StartFlight();
    float Progress() const;
    void DrawCentred(UsingPointer<Texture>& texture);

    UsingPointer<Texture> _watchTexture;
    UsingPointer<Texture> _shadowTexture;
    UsingPointer<Texture> _glareTexture;
    std::string _timeFont;
    std::string _timeText;
    std::string _title;
    std::string _titleFont;
    std::vector<std::string> _titleLines;
    float _titleScale = 1;
    UsingPointer<Texture> _textureIcon;
    UsingPointer<Texture> _textureIconSmall;
    std::string _view;
    FPoint _iconBase;
    bool _isVisible;
    Point _startPos;
    float _time = 0;
    float _showTime = 0;
    float _showDuration;
    KeySpline _timeFade;
    KeySpline _titleFade;
    KeySpline _iconMove;
    KeySpline _lift;
    SplinePath<FPoint> _path;
    KeySpline _swing;
    float _timeIsOut = 0;
    bool _isTimeOut = false;
    float _timeOutTime = 0;
};
