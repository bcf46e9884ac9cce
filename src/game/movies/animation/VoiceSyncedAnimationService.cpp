/*
 * Starts voice tracks when the service's clock reaches their times and moves a mouth to their
 * loudness. Update advances the running fade, then the clock, starts a voice that has come due and
 * samples the one playing. The chosen frame goes through ShowFrame to the changer, which exists
 * only from the first Draw on. An empty _currentVoice means that nobody is speaking.
 */
#include "game/movies/animation/VoiceSyncedAnimationService.h"

#include "game/app/startup/SettingsKeys.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Math.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/movies/animation/VoiceLoudness.h"
#include "game/storage/store/PermanentStorage.h"

namespace {

constexpr float PERCENT = 100.0f;

} // namespace

VoiceSyncedAnimationService::VoiceSyncedAnimationService(ObjectSmartPointer<MovieEditorAnimationResource> animation)
    : _animation(animation)
{
}

// Before the first Draw only the number is kept, and the changer is later created from it; an
// unchanged frame is not asked for again.
void VoiceSyncedAnimationService::ShowFrame(int frame)
{
    if (frame == _shownFrame)
        return;
    _shownFrame = frame;
    if (_changer)
        _changer->ChangeTexture(_animation->GetFrame(frame));
}

VoiceSyncedAnimationService::~VoiceSyncedAnimationService() noexcept(false)
{
    if (!_currentVoice.empty())
        Sound::GetSoundSystem().StopTrack(_currentVoice);
}

void VoiceSyncedAnimationService::AddVoices(const std::map<float, std::string>& voices)
{
    for (const auto& voice : voices)
        _voices[voice.first] = voice.second;
}

// The old track is stopped first, so this service has one voice at a time.
void VoiceSyncedAnimationService::StartVoice(const std::string& name)
{
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    if (!_currentVoice.empty())
        sound.StopTrack(_currentVoice);
    _currentVoice = name;
    sound.PlayTrack(name, false);
    _voiceTimeLeft = sound.GetTrackLength(name);
    sound.SetTrackVolume(name, Math::round(PermanentStorage::GetGlobalFloat(SettingsKeys::SOUND_VOLUME) * PERCENT));
    // Zero makes the first sample fall in the same Update, as soon as dt is taken off.
    _sampleTimer = 0;
}

// The mouth is closed by asking for frame 0, which fades in like any other frame.
void VoiceSyncedAnimationService::StopVoice()
{
    ShowFrame(0);
    Sound::GetSoundSystem().StopTrack(_currentVoice);
    _currentVoice.clear();
}

void VoiceSyncedAnimationService::Update(float dt)
{
    if (_changer)
        _changer->Update(dt);
    float from = _clock;
    _clock += dt;
    // Of several keys in one step only the latest speaks.
    std::string name;
    // The old clock is included and the new one is not, so adjoining steps neither miss nor repeat
    // a key: going from 1.0 to 1.25, a key at 1.0 speaks now and one at 1.25 in the next step.
    for (auto it = _voices.lower_bound(from); it != _voices.end() && it->first < _clock; ++it)
        name = it->second;
    if (!name.empty())
        StartVoice(name);

    if (_currentVoice.empty())
        return;
    _sampleTimer -= dt;
    _voiceTimeLeft -= dt;
    if (_voiceTimeLeft <= 0) {
        StopVoice();
        return;
    }
    if (_sampleTimer >= 0)
        return;
    // Set afresh rather than added to, so a long step is followed by one sample and not by
    // several.
    _sampleTimer = SAMPLE_PERIOD;
    ShowFrame(VoiceLoudness::Mouth(VoiceLoudness::Measure(_currentVoice), _animation->GetFrameCount()));
}

void VoiceSyncedAnimationService::Draw()
{
    // Made at the first drawing: until then no picture needs to be on hand.
    if (!_changer)
        _changer.reset(new ME_SmoothTextureChanger(_animation->GetFrame(_shownFrame)));
    _changer->Draw(0, 0);
}
