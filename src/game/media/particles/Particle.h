#pragma once
#include "game/media/particles/ParticleParameter.h"

#include <array>

// The animated quantities of a particle, in the order systems and particles keep them.
enum ParticleParameterIndex {
    PARAM_X,
    PARAM_Y,
    PARAM_SIZE,
    PARAM_ANGLE,
    PARAM_V,
    PARAM_SPIN,
    PARAM_RED,
    PARAM_GREEN,
    PARAM_BLUE,
    PARAM_ALPHA,
    PARAM_FPS,
    PARAM_YSIZE,
    PARAM_COUNT
};

using ParticleParameters = std::array<ParticleParameter, PARAM_COUNT>;

// One particle of a system: a plain record that its system moves on.
struct Particle {
    float life = 0;
    // Negative while the particle waits for its first birth.
    float age = 0;
    float offsetX = 0, offsetY = 0;
    float baseX = 0, baseY = 0;
    float displacementX = 0, displacementY = 0;
    float direction = 0;
    bool alive = true;
    int frame = 0, firstFrame = 0, lastFrame = 0;
    float prevFps = 0;
    float phase = 0;
    ParticleParameters params;

    // Draws everything that a birth draws, in the generator's fixed order.
    void Randomize();
    void StartAnimation();
    // Position mode: x and y follow their parameters.
    void Update(float dt, float t);
    // Velocity mode: the particle travels along its direction at speed v.
    void UpdateVelocity(float dt, float t);
    void UpdateAnimation(float dt, float t);

    float Value(ParticleParameterIndex index) const { return params[index].Value(); }
};
