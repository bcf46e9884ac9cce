#pragma once

// The random rocking of water plants, sails and swimming paths: an offset
// (_dx, _dy) on a circle of radius _amplitude, turning at a speed drawn anew
// every update. Its user adds the offset to a rest position each frame.
struct SwayOscillator {
    SwayOscillator(float minAmplitude, float maxAmplitude, float minSpeed, float maxSpeed);

    void Update(float dt);

    float _amplitude;
    float _phase;    // radians
    float _minSpeed; // radians per second
    float _maxSpeed;
    float _dx;
    float _dy;
};
