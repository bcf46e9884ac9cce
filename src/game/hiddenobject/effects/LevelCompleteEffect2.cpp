/*
 * Holds a particle effect back behind a delay. The step that ends the delay lowers the music,
 * plays the fanfare and already advances the particles, which then run until they report finished.
 */
#include "game/hiddenobject/effects/LevelCompleteEffect2.h"

#include "game/app/sound/SoundSystemImpl.h"

namespace {

const float WAIT = 1.0f;
const char* const EFFECT = "LevelComplete";
const float CENTRE_X = 400;
const float CENTRE_Y = 300;
const char* const FANFARE = "level_complete";
// The music steps back under the fanfare for a while.
const float DUCKING_TIME = 10.0f;
const float DUCKING_LEVEL = 0.2f;

} // namespace

LevelCompleteEffect2::LevelCompleteEffect2()
    : _delay(WAIT), _effect(new ParticleEffectWrapper(EFFECT, CENTRE_X, CENTRE_Y))
{
}

bool LevelCompleteEffect2::IsFinished() { return _delay.IsDone() && _effect->effect.finished; }

void LevelCompleteEffect2::Update(float dt)
{
    // Delay::Update returns true in a single step, so the sound starts once however long the
    // particles run.
    if (_delay.Update(dt)) {
        Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
        sound.SetLowVolumeTime(DUCKING_TIME, DUCKING_LEVEL);
        sound.PlaySample(FANFARE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
    }
    if (_delay.IsDone() && !_effect->effect.finished)
        _effect->effect.Update(dt);
}

void LevelCompleteEffect2::Draw()
{
    if (_delay.IsDone() && !_effect->effect.finished)
        _effect->effect.Draw();
}
