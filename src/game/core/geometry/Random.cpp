/*
 * One 32-bit state feeds every draw: Rand advances it, Srand replaces it, and Share and
 * RandomFloat each use up one Rand value.
 */
#include "game/core/geometry/Random.h"

#include <cstdint>

namespace Random {
namespace {

std::uint32_t& State()
{
    static std::uint32_t state = 1;
    return state;
}

} // namespace

int Rand()
{
    std::uint32_t& state = State();
    // Unsigned arithmetic wraps modulo 2^32. From state 1 it becomes 2745024, and Rand returns 41.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

void Srand(unsigned int seed) { State() = seed; }

float Share() { return static_cast<float>(Rand()) / RANDOM_MAX; }

} // namespace Random

float RandomFloat(float max) { return static_cast<float>(Random::Rand() * (max - 0.001) / Random::RANDOM_MAX); }
