/*
 * Builds a movie's objects from their XML elements, applies trigger commands to them, advances
 * them and draws them. A trigger goes first to the shared "show" and "hide" handling and then to
 * the object's own ApplyCommand, where self-running objects take "start" and "stop". Drawing
 * enters through DrawTransformed, which sets colour, alpha and matrix from the tracks and calls
 * the subclass's Draw inside them. The track getters dereference the interpolator unchecked, so
 * each subclass constructor sets it before anything reads a track.
 */
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/textures/Texture.h"
#include "game/movies/tracks/AnimationInterpolator.h"
#include "game/movies/tracks/EffectInterpolator.h"
#include "game/movies/resources/MovieEditorResMgr.h"
#include "game/movies/player/MoviePlayerAnimation.h"
#include "game/movies/player/MoviePlayerEffect.h"
#include "game/movies/player/MoviePlayerPicture.h"
#include "game/movies/player/MoviePlayerText.h"
#include "game/movies/tracks/PictureInterpolator.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float FULL_CHANNEL = 255.0f;
const Vector3 SCREEN_AXIS(0, 0, 1);

// The banner of an object whose script failed, near the top of the screen.
const Rect LUA_ERROR_BANNER(1, 570, 400, 29);
const Point LUA_ERROR_TEXT(50, 570);
const char* const LUA_ERROR_FONT = "arial";
constexpr int LEFT_ALIGNED = 0;

// Turns a 0..1 track value into a colour byte. The clamp comes before the conversion, so a value
// outside the range cannot wrap: 0.2 gives 51, 1.2 gives 306 and then 255, and -0.1 gives 0.
std::uint8_t Channel(float value)
{
    return std::uint8_t(Math::round(std::min(std::max(value * FULL_CHANNEL, 0.0f), FULL_CHANNEL)));
}

} // namespace

MoviePlayerObject::MoviePlayerObject(ObjectWeakPointer<XmlElement> element, const char* elementName)
{
    ASSERT_TEXT(element->GetName() == elementName, std::string("object->GetName() == \"") + elementName + "\"");
    _id = element->GetStringAttribute("id");
    _luaFunction = element->GetStringAttributeOrDef("luaFunction", "");
}

MoviePlayerObject::~MoviePlayerObject() noexcept(false) {}

// A negative track zoom also becomes MIN_ZOOM, so tracks cannot mirror a picture, and
// EmitterInObjectFrame can divide by the result. The script's zoom factor is multiplied in later,
// outside this limit.
float MoviePlayerObject::GetXZoom() const { return std::max(Track().XZoom().GetValue(Time()), MIN_ZOOM); }
float MoviePlayerObject::GetYZoom() const { return std::max(Track().YZoom().GetValue(Time()), MIN_ZOOM); }

// Subclasses never receive "show" or "hide", because both end here. The result tells whether the
// command was known. The flag is read when drawing; Advance does not look at it.
bool MoviePlayerObject::ApplyTrigger(const Trigger* trigger)
{
    const std::string& command = trigger->GetCommand();
    if (command == "show") {
        _visible = true;
        return true;
    }
    if (command == "hide") {
        _visible = false;
        return true;
    }
    return ApplyCommand(*trigger);
}

void MoviePlayerObject::DrawTransformed()
{
    if (!_visible)
        return;
    RenderDevice& device = GetRenderDevice();
    const ObjectInterpolator& tracks = Track();
    float t = Time();
    device.PushColor(Color(Channel(tracks.Red().GetValue(t)), Channel(tracks.Green().GetValue(t)),
                           Channel(tracks.Blue().GetValue(t))));
    device.PushAlpha(std::min(std::max(tracks.Alpha().GetValue(t), 0.0f), 1.0f));
    device.PushMatrix();
    // The calls act on the picture in reverse order: the centre moves to the origin, then zoom,
    // turn and placement follow. With centre (50, 20), zoom 2, angle 0 and position (300, 200),
    // the corner (0, 0) goes to (-50, -20), (-100, -40) and finally (200, 160), while the centre
    // lands on (300, 200).
    device.Translate(GetX() + _luaRecord.x, GetY() + _luaRecord.y, 0);
    device.Rotate(SCREEN_AXIS, GetAngle() + _luaRecord.angle);
    device.Scale(GetXZoom() * _luaRecord.xZoom, GetYZoom() * _luaRecord.yZoom, 1);
    device.Translate(-GetCenterX(), -GetCenterY(), 0);
    Draw();
    device.PopMatrix();
    device.PopAlpha();
    device.PopColor();
    // After the pops, so the banner is not moved, zoomed or tinted with the object. A hidden
    // object has already returned and shows no banner.
    if (_luaFailed)
        DrawLuaError();
}

void MoviePlayerObject::DrawLuaError()
{
    RenderDevice& device = GetRenderDevice();
    device.EnableTexture(false);
    device.PushColor(Color(0, 0, 0));
    device.DrawRect(LUA_ERROR_BANNER);
    device.PopColor();
    device.SetFont(LUA_ERROR_FONT);
    device.DrawString(LUA_ERROR_TEXT, "LUA ERROR. Id: " + _id, 1.0f, LEFT_ALIGNED, false);
    device.EnableTexture(true);
}

bool MoviePlayerDynamicObject::ApplyCommand(const Trigger& trigger)
{
    if (trigger.GetCommand() == "start") {
        Start();
        return true;
    }
    if (trigger.GetCommand() == "stop") {
        Stop();
        return true;
    }
    // The default ApplyOtherCommand returns false, which ApplyTrigger passes on as an unknown
    // command.
    return ApplyOtherCommand(trigger);
}

MoviePlayerPicture::MoviePlayerPicture(ObjectWeakPointer<XmlElement> element, int frameCount)
    : MoviePlayerStaticObject(element, "picture")
{
    _texture = GetMovieResMgr().GetTexture(element->GetStringAttribute("resId"));
    // Set even when no texture was found: the object keeps its tracks and triggers and simply
    // draws nothing.
    SetInterpolator(ObjectSmartPointer<ObjectInterpolator>(new PictureInterpolator(element, this, frameCount)));
}

void MoviePlayerPicture::Draw()
{
    if (_texture != NULL)
        _texture->Draw(0, 0);
}

MoviePlayerText::MoviePlayerText(ObjectWeakPointer<XmlElement> element, int frameCount)
    : MoviePlayerStaticObject(element, "text")
{
    ObjectSmartPointer<MovieTextSource> text = GetMovieResMgr().GetText(element->GetStringAttribute("resId"));
    int width = element->GetIntAttribute("width");
    int align = ReadAlign(GetId(), element->GetStringAttribute("align"));
    if (text != NULL)
        _texture = text->CreateTexture(width, align);
    SetInterpolator(ObjectSmartPointer<ObjectInterpolator>(new PictureInterpolator(element, this, frameCount)));
}

MoviePlayerText::~MoviePlayerText() noexcept(false)
{
    // This texture was created for this text alone, so it is released here; a picture's texture
    // comes from the registry and is not released by its object.
    if (_texture != NULL)
        _texture->Release();
}

int MoviePlayerText::ReadAlign(const std::string& id, const std::string& align)
{
    if (align == "left")
        return MovieTextSource::ALIGN_LEFT;
    if (align == "right")
        return MovieTextSource::ALIGN_RIGHT;
    if (align == "center")
        return MovieTextSource::ALIGN_CENTER;
    ASSERT_TEXT(false,
                "the text \"" + id + "\" has the align \"" + align + "\", not \"left\", \"right\" or \"center\"");
    // The fallback if the failed assertion returns: an unknown align is laid out as left.
    return MovieTextSource::ALIGN_LEFT;
}

void MoviePlayerText::Draw()
{
    if (_texture == NULL)
        return;
    GetRenderDevice().SetTexture(_texture.GetUnchecked());
    _texture->Draw(Point(0, 0));
}

MoviePlayerAnimation::MoviePlayerAnimation(ObjectWeakPointer<XmlElement> element, int frameCount)
    : MoviePlayerDynamicObject(element, "animation")
{
    ObjectSmartPointer<MovieEditorAnimationResource> animation =
        GetMovieResMgr().GetAnimation(element->GetStringAttribute("resId"));
    _pingpong = element->GetBoolAttribute("pingpong");
    _syncVoice = element->GetBoolAttributeOrDef("syncVoice", false);
    // Comes before the check for a missing animation, so the object has its tracks either way, and
    // before the Fps track is read below. At most one of _voiceSync and _player is made
    // afterwards, and their users check for none.
    SetInterpolator(ObjectSmartPointer<ObjectInterpolator>(new AnimationInterpolator(element, this, frameCount)));
    if (animation == NULL)
        return;
    if (_syncVoice) {
        _voiceSync = ObjectSmartPointer<VoiceSyncedAnimationService>(new VoiceSyncedAnimationService(animation));
        return;
    }
    // The speed before the first update: the first key's value.
    _player = ObjectSmartPointer<VariableSpeedAnimationService>(
        new VariableSpeedAnimationService(animation, Tracks().Fps().Keys().begin()->second.value));
    _player->SetPlayMode(_pingpong ? VariableSpeedAnimationService::PINGPONG | VariableSpeedAnimationService::LOOP
                                   : VariableSpeedAnimationService::LOOP);
}

const AnimationInterpolator& MoviePlayerAnimation::Tracks() const
{
    // The cast holds because the constructor sets an AnimationInterpolator and nothing else.
    return static_cast<const AnimationInterpolator&>(Track());
}

float MoviePlayerAnimation::GetFps() const
{
    ASSERT(!_syncVoice);
    return Tracks().Fps().GetValue(Time());
}

void MoviePlayerAnimation::Draw()
{
    if (_syncVoice) {
        if (_voiceSync != NULL)
            _voiceSync->Draw();
        return;
    }
    if (_player == NULL)
        return;
    RectangleTexture* frame = _player->GetCurrentTexture();
    GetRenderDevice().SetTexture(frame);
    frame->Draw(Point(0, 0));
}

void MoviePlayerAnimation::Advance(float dt)
{
    // An update with dt 0, such as the one made during a load, leaves the first frame in place.
    if (dt <= 0)
        return;
    if (_syncVoice) {
        if (_voiceSync != NULL)
            _voiceSync->Update(dt);
    } else if (_player != NULL) {
        // The speed is read from the track at every step, so Fps keys change it while the
        // animation runs.
        _player->Step(dt, GetFps());
    }
}

void MoviePlayerAnimation::Start()
{
    // A voice-synced animation ignores "start" and "stop", though ApplyCommand still reports them
    // as known.
    if (!_syncVoice && _player != NULL)
        _player->SetPlaying(true);
}

void MoviePlayerAnimation::Stop()
{
    if (!_syncVoice && _player != NULL)
        _player->SetPlaying(false);
}

void MoviePlayerAnimation::AddVoiceSync(const std::map<float, std::string>& voices)
{
    if (_syncVoice && _voiceSync != NULL)
        _voiceSync->AddVoices(voices);
}

MoviePlayerEffect::MoviePlayerEffect(ObjectWeakPointer<XmlElement> element, int frameCount)
    : MoviePlayerDynamicObject(element, "effect")
{
    _effect = GetMovieResMgr().GetEffect(element->GetStringAttribute("resId"));
    SetInterpolator(ObjectSmartPointer<ObjectInterpolator>(new EffectInterpolator(element, this, frameCount)));
    // Places the emitter before the effect starts, so it does not begin at a default position.
    // This needs the interpolator set above. The effect runs from here without a "start" trigger.
    Advance(0);
    _effect.Start();
}

// Undoes the track transform of DrawTransformed: subtract the position, turn back, divide by the
// zoom, add the centre. For position (300, 200), centre (50, 20), zoom 2 and emitter (340, 200),
// angle 0 gives (70, 20) and angle 90 gives (50, 0). The script's offsets are left out, so they
// shift the emitter together with the drawn effect.
FPoint MoviePlayerEffect::EmitterInObjectFrame() const
{
    const auto& tracks = static_cast<const EffectInterpolator&>(Track());
    float t = Time();
    float dx = tracks.EmitterPosX().GetValue(t) - GetX();
    float dy = tracks.EmitterPosY().GetValue(t) - GetY();
    float a = GetAngle() * Math::PI / 180;
    return FPoint((std::cos(a) * dx + std::sin(a) * dy) / GetXZoom() + GetCenterX(),
                  (std::cos(a) * dy - std::sin(a) * dx) / GetYZoom() + GetCenterY());
}

void MoviePlayerEffect::Advance(float dt)
{
    _effect.Update(dt);
    FPoint at = EmitterInObjectFrame();
    _effect.x = at._x;
    _effect.y = at._y;
}

void MoviePlayerEffect::Stop() { _effect.Stop(); }
