/*
 * Gives one particle its random values at birth and moves them on step by step. Randomize draws
 * the parameters and, through StartAnimation, the start frame; later steps go through Update or
 * UpdateVelocity, which both run UpdateAnimation in between. Draws come from one shared generator,
 * so their order affects each later random value.
 */
#include "game/media/particles/Particle.h"

#include "game/core/geometry/Random.h"

#include <cmath>

namespace {

// Keeps the start frame below the last one.
constexpr float FRAME_MARGIN = 0.001f;
// Blends the frame rate of the last step with this one's.
constexpr float HALF = 0.5f;

} // namespace

void Particle::Randomize()
{
    // UpdateVelocity adds to the displacement step by step, so a new life has to start from zero.
    displacementX = displacementY = 0;
    direction = 0;
    for (ParticleParameterIndex index :
         {PARAM_X, PARAM_Y, PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
        params[index].RandomizeForParticle();
    StartAnimation();
    for (ParticleParameterIndex index : {PARAM_YSIZE, PARAM_V, PARAM_SPIN})
        params[index].RandomizeForParticle();
}

void Particle::StartAnimation()
{
    phase = 0;
    params[PARAM_FPS].RandomizeForParticle();
    prevFps = params[PARAM_FPS].Value();
    int r = Random::Rand();
    // With frames 0 to 7 the largest draw gives 6.999, cut to 6. With a single frame the product
    // lies between -0.001 and 0 and is cut to 0.
    frame = firstFrame + int(float(r) * (float(lastFrame - firstFrame) - FRAME_MARGIN) / float(Random::RANDOM_MAX));
}

void Particle::UpdateAnimation(float dt, float t)
{
    if (firstFrame == lastFrame)
        return;
    ParticleParameter& fps = params[PARAM_FPS];
    fps.Update(dt, t);
    // Mean of the old and new rate: 10 and 20 over 0.1 give 1.5, so from phase 0 one frame passes
    // and 0.5 is kept.
    float inc = dt * (fps.Value() + prevFps) * HALF;
    prevFps = fps.Value();
    phase += inc;
    if (inc > 0) {
        while (phase >= 1) {
            phase -= 1;
            frame = frame >= lastFrame ? firstFrame : frame + 1;
        }
    } else {
        // Backwards, phase 0.2 with an increment of -0.5 becomes 0.7, one frame earlier.
        while (phase < 0) {
            phase += 1;
            frame = frame <= 0 ? lastFrame : frame - 1;
        }
    }
}

void Particle::Update(float dt, float t)
{
    for (ParticleParameterIndex index :
         {PARAM_X, PARAM_Y, PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
        params[index].Update(dt, t);
    UpdateAnimation(dt, t);
    params[PARAM_YSIZE].Update(dt, t);
}

void Particle::UpdateVelocity(float dt, float t)
{
    for (ParticleParameterIndex index : {PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
        params[index].Update(dt, t);
    UpdateAnimation(dt, t);
    params[PARAM_YSIZE].Update(dt, t);
    // The speed and turn of the step's start carry the particle through it.
    float speed = params[PARAM_V].Value();
    // Spin is added as an angle to the birth direction; it is not accumulated into it.
    float heading = direction + params[PARAM_SPIN].Value();
    displacementX += dt * speed * std::cos(heading);
    displacementY += dt * speed * std::sin(heading);
    params[PARAM_V].Update(dt, t);
    params[PARAM_SPIN].Update(dt, t);
}
