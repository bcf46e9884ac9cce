/*
 * Draws a watch with icon, title and time left, and flies it from a given start to its own place.
 * Messages drive it: one sets the time text, one rebuilds the mode's look, and hide sends out a
 * show message with this watch's position, from which the receiver starts its flight. Draw turns
 * the time since the show into a progress from 0 to 1 and reads position, size and opacity from
 * curves that StartFlight fills. SetupMode flattens those curves, so it has to run before
 * StartFlight.
 */
#include "game/hiddenobject/clock/ISpyClockControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/core/curves/Ease.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/text/Float.h"
#include "game/core/geometry/Math.h"
#include "game/core/text/String.h"
#include "game/core/geometry/Vector3.h"
#include "game/gui/text/TextCuter.h"
#include "game/hiddenobject/levels/ModeLook.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/ISpyClockReceiver.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

const char* const BIG_VIEW = "big_icon";
const char* const SMALL_VIEW = "small_icon";
const char* const WARNING_SAMPLE = "time_is_out";
const char* const APPEAR_SAMPLE = "timer_appear";

const float SHOW_DURATION = 2.0f;
const FPoint ICON_BASE(0.0f, 5.0f);
const int CENTRED = 2;
const int SECONDS_A_MINUTE = 60;
const Vector3 Z_AXIS(0, 0, 1);

// Where the icon goes and how far it shrinks: under the time in a timed level,
// a little lower and full size otherwise; the title sits above or below it.
const FPoint TIMED_ICON_GOAL(0.0f, -30.0f);
const float TIMED_ICON_SCALE = 0.37f;
const FPoint TIMED_TITLE_OFFSET(0.0f, 2.0f);
const FPoint UNTIMED_ICON_SHIFT(0.0f, 5.0f);
const float UNTIMED_ICON_SCALE = 1.0f;
const FPoint UNTIMED_TITLE_OFFSET(0.0f, -40.0f);
const FPoint TIME_OFFSET(0.0f, ISpyClockControl::TIME_RISE);
// The title keeps to the dial's face, the middle part of the watch's width: a
// timed level wraps it into the room between the small icon and the time, an
// untimed one keeps it on one line under the large icon. Either shrinks what
// still does not fit.
const float TITLE_SHARE_OF_WATCH = 2.0f / 3.0f;
const float TIMED_TITLE_HEIGHT = 32.0f;

// The flight: the time fades in over the tenth of it after 0.4, the watch
// leaves its start at 0.6 and eases to its place over the rest.
const float TIME_FADE_START = 0.4f;
const float TIME_FADE_END = 0.5f;
// One over the length of the fade, 1 / (0.5 - 0.4), so that progress 0.45 reads the curve at 0.5.
// Change it together with the two bounds.
const float TIME_FADE_SPEED = 10.0f;
const float FLIGHT_START = 0.6f;
const float FLIGHT_SPEED = 2.5f;
const float FLIGHT_EASE = 0.4f;

// The shadow falls further and grows as the watch lifts, and pales a little.
const float SHADOW_OFFSET = 1.5f;
const float SHADOW_LIFT_OFFSET = 5.5f;
const float SHADOW_SCALE = 1.01f;
const float SHADOW_LIFT_SCALE = 0.19f;
const float SHADOW_ALPHA = 0.5f;
const float SHADOW_LIFT_ALPHA = 0.05f;
const float WATCH_LIFT_SCALE = 0.15f;

// The warning: the size pulses with a period of 2/3 s, the colour swings to a
// warm tone and back every 4/3 s.
const float PULSE_SPEED = 3.0f * Math::PI;
const float WARM_SPEED = 1.5f * Math::PI;
const float PULSE_SIZE = 0.03f;
const Color WHITE(255, 255, 255);
const Color WARM(0xFF, 0xAA, 0x80);

// Two keys of value 0 at times 0 and 1 keep the curve flat, so it can be read before a flight has
// filled it.
void ResetToZero(KeySpline& spline)
{
    spline.keys.clear();
    spline.AddKey(0, 0);
    spline.AddKey(0, 1);
    spline.CalculateGradient(false);
}

// Pairs are written as time, value; AddKey takes the value first, hence the swap.
void SetKeys(KeySpline& spline, std::initializer_list<std::pair<float, float>> timesAndValues)
{
    spline.keys.clear();
    for (const auto& key : timesAndValues)
        spline.AddKey(key.second, key.first);
    spline.CalculateGradient(false);
}

// Meant for t from 0 to 1, which Draw asserts before it blends. The fraction is dropped: 255 to
// 128 at 0.5 gives 191.
std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t)
{
    return static_cast<std::uint8_t>(float(from) + (float(to) - float(from)) * t);
}

Color LerpColor(Color from, Color to, float t)
{
    return Color(LerpByte(from.red, to.red, t), LerpByte(from.green, to.green, t), LerpByte(from.blue, to.blue, t),
                 LerpByte(from.alpha, to.alpha, t));
}

UsingPointer<Texture> Picture(const std::string& name) { return GetResourceManager().GetTexture(name); }

void PlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

} // namespace

// Members are initialised in the order the header declares them, so _view must stay declared
// before _isVisible, which is worked out from it.
ISpyClockControl::ISpyClockControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _watchTexture(Picture("ispy_watch")), _shadowTexture(Picture("ispy_watch_shadow")),
      _glareTexture(Picture("ispy_watch_blik")), _timeFont("timer"), _titleFont("name_of_level"),
      _view(xe->GetStringAttribute("view")), _iconBase(ICON_BASE), _isVisible(_view == BIG_VIEW),
      _startPos(GetScreenPos()), _showDuration(SHOW_DURATION)
{
    SetupMode();
}

// Runs at construction, on Init and at a show. Without a look for the mode, the earlier title,
// icons and warning threshold stay. Clearing _isTimeOut lets the warning sample sound again.
void ISpyClockControl::SetupMode()
{
    FailureContext context(Describe());
    if (const ModeLook* look = CurrentModeLook()) {
        _title = GetResourceManager().GetString(look->title);
        _textureIcon = Picture(look->icon);
        _textureIconSmall = Picture(look->iconSmall);
        _timeIsOut = GameplayConst::GetFloat(look->timeIsOut);
    }
    LayOutTitle();
    for (KeySpline* spline : {&_timeFade, &_titleFade, &_iconMove, &_lift, &_swing})
        ResetToZero(*spline);
    _isTimeOut = false;
}

// Fits the title once, ahead of drawing. The scale starts at 1 and the two limits can only lower
// it, so the tighter one wins. With a watch 150 wide the room is 100: a widest line of 125 gives
// 0.8, and two lines of height 25 give 32 / 50 = 0.64 in a timed level.
void ISpyClockControl::LayOutTitle()
{
    _titleLines.assign(1, _title);
    _titleScale = 1;
    RenderDevice& device = GetRenderDevice();
    // Measured once the level's fonts are there; a watch built before them draws its title as it is.
    if (_watchTexture == NULL || _title.empty() || !device.HasFont(_titleFont))
        return;
    const float width = float(_watchTexture->GetRect().width) * TITLE_SHARE_OF_WATCH;
    const bool timed = IsTimedLevel();
    if (timed) {
        _titleLines.clear();
        // A word wider than the face is shrunk with the rest below, not parted.
        TextCuter::CutText(int(width), _titleFont, _title, _titleLines, TextCuter::LongWords::WHOLE);
    }
    int widest = 0;
    for (const std::string& line : _titleLines)
        widest = std::max(widest, device.GetTextWidth(_titleFont, line));
    if (widest > 0)
        _titleScale = std::min(_titleScale, width / float(widest));
    const float height = float(device.GetFontHeight(_titleFont) * int(_titleLines.size()));
    if (timed && height > TIMED_TITLE_HEIGHT)
        _titleScale = std::min(_titleScale, TIMED_TITLE_HEIGHT / height);
}

// The title grows from nothing as it fades in, since alpha scales it too. The scale stays in the
// current matrix, so the caller must push one before and pop it after.
void ISpyClockControl::DrawTitle(float alpha)
{
    RenderDevice& device = GetRenderDevice();
    device.ScaleUniform(alpha * _titleScale);
    device.SetFont(_titleFont);
    // The lines stand one under the other, the block's middle on the title's place.
    const int lineHeight = device.GetFontHeight(_titleFont);
    const int lines = static_cast<int>(_titleLines.size());
    for (int i = 0; i < lines; ++i) {
        // Upwards is positive: three lines of height 20 stand at 20, 0 and -20, two at 10 and -10.
        float y = float(lineHeight) * (float(lines - 1) / 2 - float(i));
        device.DrawString(FPoint(0.0f, y), _titleLines[std::size_t(i)], 1, CENTRED, true);
    }
}

void ISpyClockControl::ReceiveMessage(const std::string& message)
{
    std::string rest = message;
    // A match takes the prefix off rest and leaves just the argument. The later test for the show
    // message counts on rest being whole after a failed match.
    if (String::IsHeadCut(rest, ISpyClockReceiver::SET_TIME)) {
        SetTime(Float::Parse(rest));
    } else if (message == "Init") {
        SetupMode();
    } else if (message == "hide") {
        Point at = GetScreenPos();
        MessageServer::SendMessage(ISpyClockReceiver::NAME, ISpyClockReceiver::ShowAt(at.x, at.y));
        GameFieldReceiver::Send(GameFieldReceiver::SHOW_TARGETS);
        _isVisible = false;
    } else if (String::IsHeadCut(rest, ISpyClockReceiver::SHOW_AT)) {
        ShowAt(rest);
    } else {
        ASSERT_TEXT(false, Describe() + " knows no message \"" + message + "\"");
    }
}

std::string ISpyClockControl::ReceiveMessageReply(const std::string& query)
{
    if (query == "Draw")
        Draw();
    else
        ASSERT_TEXT(false, Describe() + " knows no query \"" + query + "\"");
    return "";
}

std::string ISpyClockControl::Describe() const
{
    return "the <ISpyClockControl> element \"" + GetReceiverName() + "\"";
}

// Rounds up, so a started second still counts: 64.2 becomes 65 and reads 1:05. An untimed level
// sets the text too but gets no warning.
void ISpyClockControl::SetTime(float seconds)
{
    int n = static_cast<int>(std::ceil(seconds));
    std::string secondsText = std::to_string(n % SECONDS_A_MINUTE);
    if (secondsText.size() == 1)
        secondsText = "0" + secondsText;
    _timeText = std::to_string(n / SECONDS_A_MINUTE) + ":" + secondsText;
    if (!IsTimedLevel())
        return;
    // Once the threshold is crossed the flag stays up until SetupMode, so the sample plays once.
    // _timeOutTime then holds the seconds past the threshold: with a threshold of 30 and 28.5 left
    // it is 1.5.
    if (_isTimeOut) {
        _timeOutTime = _timeIsOut - seconds;
    } else if (seconds < _timeIsOut) {
        _isTimeOut = true;
        _timeOutTime = 0;
        PlaySample(WARNING_SAMPLE);
    }
}

// Reads a position such as 400:300. A part that is missing or not a number stays 0.
void ISpyClockControl::ShowAt(const std::string& position)
{
    SetupMode();
    std::string::size_type colon = position.find(':');
    std::string xText = position.substr(0, colon);
    std::string yText = colon == std::string::npos ? std::string() : position.substr(colon + 1);
    int x = 0, y = 0;
    std::sscanf(xText.c_str(), "%d", &x);
    std::sscanf(yText.c_str(), "%d", &y);
    _startPos = Point(x, y);
    _showTime = _time;
    _isVisible = true;
    StartFlight();
    PlaySample(APPEAR_SAMPLE);
}

// The curves do not share one clock. Icon, title and lift are read at the whole progress, the
// time's fade at its own stretched tenth, and the swing at the eased share of the flight. The lift
// reaches 1 at progress 0.3, which is 0.6 s of the 2 s, and is back at 0 when the watch lands.
void ISpyClockControl::StartFlight()
{
    SetKeys(_iconMove, {{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 1.0f}});
    SetKeys(_titleFade, {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.4f, 1.0f}, {1.0f, 1.0f}});
    SetKeys(_timeFade, {{0.0f, 0.0f}, {0.6f, 1.0f}, {1.0f, 1.0f}});
    SetKeys(_lift, {{0.0f, 0.0f}, {0.3f, 1.0f}, {0.7f, 1.1f}, {0.9f, 1.0f}, {1.0f, 0.0f}});
    SetKeys(_swing, {{0.0f, 0.0f}, {0.5f, 4.0f}, {1.0f, 0.0f}});
    Point home = GetScreenPos();
    _path.Clear();
    _path.addKey(FPoint(_startPos.x, _startPos.y));
    _path.addKey(FPoint(_startPos.x, _startPos.y));
    _path.addKey(FPoint(home.x, home.y));
    _path.CalculateGradient(false);
}

// The small watch goes from 0 to 1 over the show duration: half a second after the show gives
// 0.25. From the end on it returns exactly 1, which Draw compares against. The large watch stays
// at 0, so it keeps to its start and shows neither title nor time.
float ISpyClockControl::Progress() const
{
    if (_view == SMALL_VIEW) {
        float shown = _time - _showTime;
        return shown < _showDuration ? shown / _showDuration : 1.0f;
    }
    if (_view == BIG_VIEW)
        return 0;
    ASSERT_TEXT(false,
                Describe() + " has the view \"" + _view + "\", not \"" + BIG_VIEW + "\" or \"" + SMALL_VIEW + "\"");
    return 0;
}

void ISpyClockControl::DrawCentred(UsingPointer<Texture>& texture)
{
    Rect size = texture->GetRect();
    texture->Draw(-(size.width / 2), -(size.height / 2));
}

// The order of drawing is the order of depth: shadow, watch, icon, title, time, and the glare on
// top. The matrix, colour and alpha stacks are left as they were found.
void ISpyClockControl::Draw()
{
    if (!_isVisible)
        return;
    RenderDevice& device = GetRenderDevice();
    const bool timed = IsTimedLevel();
    const FPoint iconGoal = timed ? TIMED_ICON_GOAL : _iconBase + UNTIMED_ICON_SHIFT;
    const float iconGoalScale = timed ? TIMED_ICON_SCALE : UNTIMED_ICON_SCALE;
    const FPoint titleOffset = timed ? TIMED_TITLE_OFFSET : UNTIMED_TITLE_OFFSET;

    const float u = Progress();
    const float move = _iconMove.GetValue(u);
    const FPoint iconOffset = _iconBase + (iconGoal - _iconBase) * move;
    const float iconScale = 1 + (iconGoalScale - 1) * move;
    float timeAlpha = 1;
    if (u <= TIME_FADE_START)
        timeAlpha = 0;
    else if (u < TIME_FADE_END)
        timeAlpha = _timeFade.GetValue((u - TIME_FADE_START) * TIME_FADE_SPEED);
    const float titleAlpha = _titleFade.GetValue(u);
    const float lift = _lift.GetValue(u);

    // Until the flight starts the watch stays on the start point, unturned; only its lift changes.
    FPoint position(_startPos.x, _startPos.y);
    float angle = 0;
    if (u >= FLIGHT_START) {
        // The product can pass 1 by a rounding step at the end of the flight.
        float w = ease(std::min((u - FLIGHT_START) * FLIGHT_SPEED, 1.0f), FLIGHT_EASE, FLIGHT_EASE);
        position = _path.getGlobalFrame(w);
        angle = _swing.GetValue(w);
    }

    device.PushMatrix();
    // At lift 1 the shadow lies 1.5 + 5.5 = 7 to the right and 7 below, is 1.2 times the size and
    // has alpha 0.45.
    device.Translate(position._x + SHADOW_OFFSET + SHADOW_LIFT_OFFSET * lift,
                     position._y - SHADOW_OFFSET - SHADOW_LIFT_OFFSET * lift, 0);
    device.Rotate(Z_AXIS, angle);
    device.ScaleUniform(SHADOW_SCALE + SHADOW_LIFT_SCALE * lift);
    device.PushColor(Color(0, 0, 0));
    device.PushAlpha(SHADOW_ALPHA - SHADOW_LIFT_ALPHA * lift);
    Rect shadowSize = _shadowTexture->GetRect();
    _shadowTexture->DrawSilhouette(-(shadowSize.width / 2), -(shadowSize.height / 2));
    device.PopAlpha();
    device.PopColor();
    device.PopMatrix();

    // This matrix stays pushed to the end of the method, so icon, title, time and glare move, turn
    // and grow with the watch.
    device.PushMatrix();
    device.Translate(position._x, position._y, 0);
    device.Rotate(Z_AXIS, angle);
    device.ScaleUniform(1 + WATCH_LIFT_SCALE * lift);
    DrawCentred(_watchTexture);

    ASSERT_TEXT(_textureIcon != NULL, "_textureIcon != NULL");
    if (_textureIcon != NULL) {
        device.PushMatrix();
        device.Translate(iconOffset._x, iconOffset._y, 0);
        // At rest the small picture is drawn at its own size in place of the large one shrunk to
        // 0.37. Exact equality works because Progress returns a literal 1 at the end.
        if (u == 1 && timed) {
            DrawCentred(_textureIconSmall);
        } else {
            device.ScaleUniform(iconScale);
            DrawCentred(_textureIcon);
        }
        device.PopMatrix();
    }

    device.PushAlpha(std::clamp(titleAlpha, 0.0f, 1.0f));
    device.PushMatrix();
    device.Translate(titleOffset._x, titleOffset._y, 0);
    DrawTitle(titleAlpha);
    device.PopMatrix();
    device.PopAlpha();

    if (timed) {
        Color color = WHITE;
        float pulse = 1;
        if (_isTimeOut) {
            // Both swings start at 0 together with _timeOutTime, so the warning sets in without a
            // jump. After 1/3 s f is 1, the time stands at 1.03 of its size and the colour is
            // halfway to warm; after 2/3 s f is back at 0 and the colour is fully warm.
            float f = (1 - std::cos(PULSE_SPEED * _timeOutTime)) / 2;
            float f2 = (1 - std::cos(WARM_SPEED * _timeOutTime)) / 2;
            ASSERT_TEXT(0 <= f && f <= 1, "0 <= f && f <= 1");
            ASSERT_TEXT(0 <= f2 && f2 <= 1, "0 <= f2 && f2 <= 1");
            color = LerpColor(WHITE, WARM, f2);
            pulse = 1 + PULSE_SIZE * f;
        }
        device.PushColor(color);
        device.PushAlpha(std::clamp(timeAlpha, 0.0f, 1.0f));
        device.PushMatrix();
        device.Translate(TIME_OFFSET._x, TIME_OFFSET._y, 0);
        // The time shrinks into place from twice its size as it fades in: at timeAlpha 0.25 the
        // factor is 1.75, and at 1 just the pulse is left.
        device.ScaleUniform(pulse * (2 - timeAlpha));
        device.SetFont(_timeFont);
        device.DrawString(FPoint(0, 0), _timeText, 1, CENTRED, true);
        device.PopMatrix();
        device.PopAlpha();
        device.PopColor();
    }

    DrawCentred(_glareTexture);
    device.PopMatrix();
}
