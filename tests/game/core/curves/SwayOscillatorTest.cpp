/*
 * Checks SwayOscillator against the random sequence it consumes. Each test seeds the generator,
 * reads the coming draws, and seeds it again so that the oscillator receives the same ones. The
 * constructor uses one draw for the phase and the next for the amplitude, while Update uses one
 * for the speed. The offset is then compared with the point on a circle for that phase.
 */
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/core/curves/SwayOscillator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

// The value rand() * (range - 0.001) / 32767 that a draw of the sequence gives.
float Scaled(int draw, float range) { return static_cast<float>(draw * (range - 0.001) / 32767); }

// The offset is a quarter turn ahead of the usual cosine and sine pair: phase 0 gives dx = 0 and
// dy = the amplitude.
void ExpectOnItsCircle(const SwayOscillator& sway, float phase)
{
    EXPECT_FLOAT_EQ(sway._dx, -sway._amplitude * std::sin(phase));
    EXPECT_FLOAT_EQ(sway._dy, sway._amplitude * std::cos(phase));
}

} // namespace

TEST(SwayOscillatorTest, DrawsPhaseThenAmplitude)
{
    Random::Srand(77);
    int first = Random::Rand();
    int second = Random::Rand();
    Random::Srand(77);
    SwayOscillator sway(2, 6, 0, Math::PI * 0.5f);
    EXPECT_FLOAT_EQ(sway._phase, Scaled(first, 2 * Math::PI));
    EXPECT_FLOAT_EQ(sway._amplitude, 2 + Scaled(second, 4));
    EXPECT_EQ(sway._minSpeed, 0);
    EXPECT_EQ(sway._maxSpeed, Math::PI * 0.5f);
    ExpectOnItsCircle(sway, sway._phase);
    // The largest draw, 32767, gives 2 * pi - 0.001, so a new phase stays below a full turn.
    EXPECT_LE(sway._phase, 6.282185f);
}

TEST(SwayOscillatorTest, AmplitudeRangeInEitherOrder)
{
    for (float lo : {3.0f, 5.0f}) {
        // Gives the ranges 3 to 5 and 5 down to 3.
        float hi = 8 - lo;
        Random::Srand(5);
        // Skips the draw that the constructor spends on the phase.
        Random::Rand();
        int second = Random::Rand();
        Random::Srand(5);
        SwayOscillator sway(lo, hi, 1, 2);
        // A range given backwards, or empty, stays at the minimum (less up to 0.001).
        float expected = lo < hi ? lo + Scaled(second, hi - lo) : lo + Scaled(second, 0);
        EXPECT_FLOAT_EQ(sway._amplitude, expected) << lo;
        EXPECT_LE(sway._amplitude, std::max(lo, hi));
    }
}

TEST(SwayOscillatorTest, UpdateTurnsAtANewRandomSpeed)
{
    Random::Srand(11);
    SwayOscillator sway(4, 4, 1, 3);
    float phase = sway._phase;
    for (float dt : {0.05f, 0.1f}) {
        Random::Srand(123);
        int draw = Random::Rand();
        Random::Srand(123);
        sway.Update(dt);
        phase = phase + (1 + Scaled(draw, 2)) * dt;
        EXPECT_FLOAT_EQ(sway._phase, phase) << dt;
        ExpectOnItsCircle(sway, phase);
    }
}

TEST(SwayOscillatorTest, StallDoesNotMoveButStillDraws)
{
    Random::Srand(11);
    SwayOscillator sway(4, 4, 1, 3);
    float phase = sway._phase;
    // Spoils the offset so the test can tell that Update rewrites it even when the phase stands
    // still.
    sway._dx = sway._dy = 99;
    Random::Srand(321);
    Random::Rand();
    int next = Random::Rand();
    Random::Srand(321);
    sway.Update(0.5f);
    EXPECT_EQ(sway._phase, phase);
    ExpectOnItsCircle(sway, phase);
    // The stalled update must have used exactly one draw, leaving the second of the sequence to
    // come next.
    EXPECT_EQ(Random::Rand(), next);
}

TEST(SwayOscillatorTest, PhaseWrapsOnceAfterTheOffsetIsTaken)
{
    Random::Srand(3);
    SwayOscillator sway(1, 1, 20, 20);
    // A step of about 20 * 0.1 = 2 takes the phase to about 8.2, past a full turn, and one
    // subtraction brings it to about 1.92.
    sway._phase = 6.2f;
    Random::Srand(9);
    float speed = 20 + Scaled(Random::Rand(), 0);
    Random::Srand(9);
    sway.Update(0.1f);
    float unwrapped = 6.2f + speed * 0.1f;
    EXPECT_FLOAT_EQ(sway._phase, unwrapped - 2 * Math::PI);
    // The offset comes from the phase before the wrap.
    ExpectOnItsCircle(sway, unwrapped);
}

} // namespace CZ_TEST_FILE
