#pragma once

// The program's one random generator: the 15-bit linear congruential sequence
// that every formula of the game was tuned with (values 0..32767). Everything
// that wants a random number calls Random::Rand, never the C library's rand.
namespace Random {

constexpr int RANDOM_MAX = 32767;

// The next value of the sequence, 0..RANDOM_MAX.
int Rand();
// Restarts the sequence; before the first call the seed is 1.
void Srand(unsigned int seed);
// The next value as a share of RANDOM_MAX, 0..1 inclusive.
float Share();

} // namespace Random

// Uniform in [0, max - 0.001].
float RandomFloat(float max);
