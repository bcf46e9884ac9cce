/*
 * Draws a talking character in layers and runs its mouth, blinks and brow. The constructor reads
 * the pictures and their offsets from XML, Speak sets up a line, Update advances the timers and
 * picks mouth shapes, and Draw paints and also moves the line on once _speechTime has run out. For
 * a voiced line that timer counts first the delay and then the track's length, with _voiceStarted
 * telling the two apart. A line therefore needs both Update and Draw to be called until it ends.
 */
#include "game/movies/dialogs/Pers.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/media/render/RenderDevice.h"
#include "game/movies/dialogs/PersDialogMessage.h"
#include "game/movies/animation/VoiceLoudness.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const float MOUTH_CHANGE_TIME = 0.1f;

// Blinks: a quarter second, up to 8 s apart, the first after 2 s.
const float BLINK_LIFE = 0.25f;
const float BLINK_MAX_PAUSE = 8.0f;
const float FIRST_BLINK = 2.0f;
// The closed eyes fade in over the first half of a blink and out after 0.6.
const float BLINK_CLOSED = 0.5f;
const float BLINK_OPENING = 0.6f;
// One over the 0.4 of the blink left after BLINK_OPENING, so the eyes are fully open just as it
// ends; change the two together.
const float BLINK_OPENING_SPEED = 2.5f;

// The brow shows for half a second every 2.4 to 5 s, fading over its first
// and last 0.3.
const float BROW_LIFE = 0.5f;
const float BROW_MIN_PAUSE = 2.4f;
const float BROW_MAX_PAUSE = 5.0f;
// A share of the flare, not seconds: 0.3 of 0.5 s is 0.15 s.
const float BROW_FADE = 0.3f;
// One over BROW_FADE, so that each fade covers the full range from 0 to 1.
const float BROW_FADE_SPEED = 3.333333f;
const char* const WINK_EMOTION = "wink";

// While a line lasts the mouth takes a new shape at up to seven steps of each
// half-second flare, the flares 0.1 to 0.45 s apart.
const float TALK_LIFE = 0.5f;
const float TALK_MIN_PAUSE = 0.1f;
const float TALK_MAX_PAUSE = 0.45f;
const float TALK_STEPS = 6.0f;
// A silent line lasts 5 s plus up to 7 s.
const float SILENT_LEAST = 5.0f;
// A draw of 32767 adds 6.999 s.
const float SILENT_SPREAD_PER_RAND = 0.00021359905f;
// The voice's loudness is read 25 times a second.
const float SAMPLE_PERIOD = 0.04f;
// The music stays down a little beyond the voice, at 40 % of its volume.
const float DUCKING_EXTRA = 0.2f;
const float DUCKING_LEVEL = 0.4f;
const float PERS_PERCENT = 100.0f;
const char* const SOUND_VOLUME = SettingsKeys::SOUND_VOLUME;

Point ReadPosition(ObjectWeakPointer<XmlElement> xe)
{
    return Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y"));
}

UsingPointer<Texture> ReadTexture(ObjectWeakPointer<XmlElement> xe, const char* attribute)
{
    return GetResourceManager().GetTexture(xe->GetStringAttribute(attribute));
}

FPoint Offset(FPoint p, Point offset) { return p + FPoint(offset.x, offset.y); }

// The player's own volume; a player who never set one hears the global one.
float VoiceVolume()
{
    return PermanentStorage::GetLocalFloatOrDef(SOUND_VOLUME, PermanentStorage::GetGlobalFloat(SOUND_VOLUME));
}

} // namespace

// The static picture and the brow may be absent; the emotions, mouths and closed_eyes elements are
// read without a test, so the character's element must hold them.
Pers::Pers(ObjectWeakPointer<XmlElement> xe)
{
    if (xe->HasAttribute("staticTexture"))
        _staticTexture = ReadTexture(xe, "staticTexture");

    ObjectWeakPointer<XmlElement> emotions = xe->GetFirstChildElement("emotions");
    _emotionsPos = ReadPosition(emotions);
    // The element's own name is the key that Speak looks up.
    for (ObjectWeakPointer<XmlElement> e = emotions->GetFirstChildElement(); e != NULL; e = e->GetNextElement())
        _emotions[e->GetName()] = ReadTexture(e, "texture");

    ObjectWeakPointer<XmlElement> mouths = xe->GetFirstChildElement("mouths");
    _mouthsPos = ReadPosition(mouths);
    // The order in the file matters: loudness picks the index, from closed at 0 to the widest at
    // the end.
    for (ObjectWeakPointer<XmlElement> m = mouths->GetFirstChildElement(); m != NULL; m = m->GetNextElement())
        _mouths.push_back(ReadTexture(m, "texture"));

    ObjectWeakPointer<XmlElement> closedEyes = xe->GetFirstChildElement("closed_eyes");
    _closedEyesPos = ReadPosition(closedEyes);
    _closedEyes = ReadTexture(closedEyes, "texture");

    ObjectWeakPointer<XmlElement> brow = xe->GetFirstChildElement("brov");
    if (brow != NULL) {
        _brow = ReadTexture(brow, "texture");
        _browPos = ReadPosition(brow);
        _browFlare = ObjectSmartPointer<FlarePosition>(
            new FlarePosition(BROW_LIFE, false, BROW_MIN_PAUSE, BROW_MAX_PAUSE, 0.0f));
    }

    // The face starts with the first emotion, the mouth closed.
    ASSERT_TEXT(!_emotions.empty(), "!_emotions.empty()");
    ASSERT_TEXT(!_mouths.empty(), "!_mouths.empty()");
    if (!_emotions.empty())
        _face = _emotions.begin()->second;
    _mouth =
        ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(UsingPointer<Texture>(), MOUTH_CHANGE_TIME));
    _blink =
        ObjectSmartPointer<FlarePosition>(new FlarePosition(BLINK_LIFE, false, 0.0f, BLINK_MAX_PAUSE, FIRST_BLINK));
}

Pers::~Pers() noexcept(false) {}

// Replaces the current line without stopping its track. StopVoice goes by _voice and
// _voiceStarted, which are both overwritten here, so a running voice has to be stopped before this
// call.
void Pers::Speak(const std::string& emotion, const std::string& voice, float delay)
{
    auto face = _emotions.find(emotion);
    if (face != _emotions.end()) {
        _face = face->second;
    } else {
        // A misspelt emotion in a dialogue must not end the game: the line is
        // spoken without a face until the next one.
        _face = UsingPointer<Texture>();
        LogError("Unknown emotion '" + emotion + "'");
    }
    _voiceStarted = false;
    // Made for voiced lines too, although only silent ones move the mouth by it: a set _talk is
    // how Draw knows that the line has not ended.
    _talk =
        ObjectSmartPointer<FlarePosition>(new FlarePosition(TALK_LIFE, false, TALK_MIN_PAUSE, TALK_MAX_PAUSE, delay));
    // For a voice this is just the wait before it starts; its length is filled in by StartVoice. A
    // silent line gets its whole duration now, for example 5 + 2.136 s for a draw of 10000.
    if (voice != PersDialogMessage::NO_SOUND)
        _speechTime = delay;
    else
        _speechTime = SILENT_LEAST + float(Random::Rand()) * SILENT_SPREAD_PER_RAND;
    _voice = voice;
}

// Callers pass -1 to shut the mouth: an empty texture goes to the changer and the face is left
// without a mouth picture.
void Pers::ChangeMouth(int index)
{
    // A face without mouths (already reported) keeps its mouth shut.
    bool shown = 0 <= index && index < int(_mouths.size());
    _mouth->ChangeTexture(shown ? _mouths[std::size_t(index)] : UsingPointer<Texture>());
}

// Goes by the texture, so of two mouths sharing one picture the first index is returned; -1 when
// no mouth is shown.
int Pers::GetMouthIndex() const
{
    const UsingPointer<Texture>& shown = GetMouth();
    if (shown == NULL)
        return -1;
    for (std::size_t i = 0; i < _mouths.size(); ++i)
        if (SmoothTextureChanger::IsSame(_mouths[i], shown))
            return int(i);
    return -1;
}

void Pers::Update(float dt)
{
    if (_browFlare != NULL)
        _browFlare->Update(dt);
    _mouth->Update(dt);
    _blink->Update(dt);
    _sampleTimer -= dt;

    int mouths = int(_mouths.size());
    if (_voice != PersDialogMessage::NO_SOUND) {
        // During the delay the track is not playing yet, so the level is 0 and mouth 0 is shown.
        // The time test ends the sampling with the voice, so the mouth shut by EndSpeech is not
        // opened again.
        if (_sampleTimer < 0 && _speechTime > 0) {
            _sampleTimer = SAMPLE_PERIOD;
            ChangeMouth(VoiceLoudness::Mouth(VoiceLoudness::Measure(_voice), mouths));
        }
    } else if (_talk != NULL) {
        _talk->Update(dt);
        if (_talk->IsFlaring()) {
            // Phase 0.4 gives 2.4 and so step 2; the shape stays until the step changes, which
            // keeps the pace independent of the frame rate.
            int step = Math::round(TALK_STEPS * _talk->GetFlarePhase());
            if (step != _lastMouthFrame) {
                _lastMouthFrame = step;
                // The 0.001 keeps the index below the count: with 4 mouths even a share of 1 gives
                // 3.999, so index 3.
                ChangeMouth(int(Random::Share() * (float(mouths) - 0.001f)));
            }
        } else if (_lastMouthFrame >= 0) {
            // Marks the mouth as shut, so the change is asked for once per pause and step 0 of the
            // next flare counts as new.
            _lastMouthFrame = -1;
            ChangeMouth(-1);
        }
    }
    _speechTime -= dt;
}

// The brow belongs to the wink face only. The test for an empty face is needed because an unknown
// emotion leaves none.
bool Pers::IsWinking() const
{
    auto wink = _emotions.find(WINK_EMOTION);
    return wink != _emotions.end() && _face != NULL && SmoothTextureChanger::IsSame(_face, wink->second);
}

// Lays the picture over what is already drawn; the alpha is popped at once so that it does not
// reach later layers.
void Pers::DrawUnder(const UsingPointer<Texture>& texture, FPoint at, float alpha)
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    texture->DrawAtF(at._x, at._y);
    device.PopAlpha();
}

// Later layers cover earlier ones: body, face, mouth, brow, then the closed eyes.
void Pers::Draw(FPoint position)
{
    if (_staticTexture != NULL)
        _staticTexture->DrawAtF(position._x, position._y);
    if (_face != NULL) {
        FPoint at = Offset(position, _emotionsPos);
        _face->DrawAtF(at._x, at._y);
    }
    FPoint mouth = Offset(position, _mouthsPos);
    // The changer takes whole pixels, so the mouth's position is cut while the other layers keep
    // their fractions.
    _mouth->Draw(int(mouth._x), int(mouth._y));

    if (_browFlare != NULL && _browFlare->IsFlaring() && IsWinking()) {
        // Phases 0.15 and 0.85 both give an alpha of about 0.5, and between 0.3 and 0.7 the brow
        // is at full strength.
        float ph = _browFlare->GetFlarePhase();
        float alpha = 1.0f;
        if (ph < BROW_FADE)
            alpha = ph * BROW_FADE_SPEED;
        else if (ph > 1.0f - BROW_FADE)
            alpha = 1.0f - (ph - (1.0f - BROW_FADE)) * BROW_FADE_SPEED;
        DrawUnder(_brow, Offset(position, _browPos), alpha);
    }
    if (_blink->IsFlaring()) {
        // Phase 0.25 gives 0.5, 0.5 to 0.6 is fully closed, and 0.8 is back at 0.5.
        float ph = _blink->GetFlarePhase();
        float alpha = 1.0f;
        if (ph < BLINK_CLOSED)
            alpha = 2.0f * ph;
        else if (ph > BLINK_OPENING)
            alpha = 1.0f - (ph - BLINK_OPENING) * BLINK_OPENING_SPEED;
        DrawUnder(_closedEyes, Offset(position, _closedEyesPos), alpha);
    }

    // A voiced line comes here twice: after the delay it starts the track, which refills
    // _speechTime, and after the track it ends. A silent line ends the first time. EndSpeech
    // clears _talk, so nothing more happens until the next Speak.
    if (_speechTime <= 0 && _talk != NULL) {
        if (_voice != PersDialogMessage::NO_SOUND && !_voiceStarted)
            StartVoice();
        else
            EndSpeech();
    }
}

void Pers::StartVoice()
{
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    sound.PlayTrack(_voice, false);
    _speechTime = sound.GetTrackLength(_voice);
    // The stored volume is a fraction and the sound system is given a percentage: 0.75 becomes 75.
    sound.SetTrackVolume(_voice, Math::round(VoiceVolume() * PERS_PERCENT));
    sound.SetLowVolumeTime(_speechTime + DUCKING_EXTRA, DUCKING_LEVEL);
    _voiceStarted = true;
}

void Pers::EndSpeech()
{
    _lastMouthFrame = -1;
    ChangeMouth(-1);
    _talk = ObjectSmartPointer<FlarePosition>();
}

// Silences the track and lets the music come back without waiting for the ducking to run out. The
// line itself goes on: the mouth and _talk are left to EndSpeech when _speechTime is over.
// EndSpeech keeps _voiceStarted set, so a call after the end still reaches the sound system.
void Pers::StopVoice()
{
    if (!_voiceStarted || _voice == PersDialogMessage::NO_SOUND)
        return;
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    sound.StopTrack(_voice);
    sound.EndLowVolume();
}
