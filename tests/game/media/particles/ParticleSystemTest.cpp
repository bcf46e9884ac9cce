/*
 * Checks a single particle system, from its XML attributes to the motion, rebirth and death of its
 * particles. Tests of motion follow one path: Load builds a system from attribute and parameter
 * texts, Reset draws the starting state of the particles, and Advance moves them on by seconds
 * before their fields are read back. A position set on the system must be in place before Reset,
 * which copies it into the particles. Where the order of random draws counts, the generator is
 * seeded and the draws are repeated by hand.
 */
#include "../ParticleFixture.h"

#include "game/core/geometry/Random.h"

#include <algorithm>
#include <cmath>

namespace CZ_TEST_FILE {

namespace {

// What RandomInRange answers for a known draw r.
float InRange(int r, float lo, float hi) { return lo + float(r) * (hi - lo - 0.001f) / 32767.0f; }

} // namespace

class ParticleSystemTest : public ParticleTest {};

TEST_F(ParticleSystemTest, ParticleCountIsCappedAndAnEmptySystemIsSpentAtOnce)
{
    EXPECT_EQ(Load("numOfParticles='1000'").Particles().size(), 300u);
    EXPECT_EQ(Load("numOfParticles='7'").Particles().size(), 7u);
    EXPECT_EQ(Load("numOfParticles='-3'").Particles().size(), 0u);
    // With no particles there is nothing left to die, so the system is spent right after Reset,
    // without StopRebirth.
    ParticleSystem empty = Load("numOfParticles='0'");
    empty.Reset();
    EXPECT_TRUE(empty.IsSpent());
}

TEST_F(ParticleSystemTest, TextureTextsNameTheParticleFolderUnlessTheyStartWithTextures)
{
    OldTexture* bubble = GetParticleTextureCache().Get("textures\\Particles\\bubble.jpg");
    OldTexture* dot = GetParticleTextureCache().Get("textures\\particles\\dot.jpg");
    OldTexture* prefixed = GetParticleTextureCache().Get("textures\\Particles\\Textures\\a.png");
    EXPECT_EQ(Load("", "", "bubble.jpg").GetTexture(), bubble);
    EXPECT_EQ(Load("", "", "textures\\particles\\dot.jpg").GetTexture(), dot);
    // The prefix check minds case: a text starting with a capital T is taken as a plain name and
    // gets the folder put before it, while lower-case textures is used as it stands.
    EXPECT_EQ(Load("", "", "Textures\\a.png").GetTexture(), prefixed);
}

TEST_F(ParticleSystemTest, APictureIsLoadedOnceForAllSystemsThatNameIt)
{
    WriteParticlePicture("shared.png", 8, 4);
    ParticleSystem first = Load("numOfParticles='1'", "", "shared.png");
    ASSERT_NE(first.GetTexture(), nullptr);
    EXPECT_EQ(first.GetTexture()->GetImage().width, 8);
    EXPECT_NE(first.GetTexture()->GetDeviceTexture(), nullptr);
    std::remove(folder.File("textures/Particles/shared.png").c_str());
    // The picture is gone from disk by now, so an equal pointer shows that the cache answered by
    // name without reading the file again.
    EXPECT_EQ(Load("numOfParticles='1'", "", "shared.png").GetTexture(), first.GetTexture());
}

TEST_F(ParticleSystemTest, ResetDrawsAgeLifeFrameAndDirectionInThatOrder)
{
    ParticleSystem system = Load("numOfParticles='1' startTime='2' lifeInitial='3' lifeVariation='1' "
                                 "emitterAngle='90' emitterRange='60'");
    Random::Srand(SEED);
    // The declarators are evaluated from left to right, so the draws come in the order Reset uses.
    // The frame draw must be taken though its value is not checked; leaving it out would give
    // direction the wrong draw.
    int age = Random::Rand(), life = Random::Rand(), frame = Random::Rand(), direction = Random::Rand();
    (void)frame;
    Random::Srand(SEED);
    system.Reset();
    const Particle& particle = system.Particles()[0];
    // A negative age is the wait before birth, here up to 2 s. A life of 3 varied by 1 lies in 2
    // to 4, where the top draw of 32767 gives 3.999. An angle of 90 degrees with a range of 60
    // spans 60 to 120, kept in radians.
    EXPECT_FLOAT_EQ(particle.age, -InRange(age, 0, 2));
    EXPECT_FLOAT_EQ(particle.life, InRange(life, 2, 4));
    EXPECT_FLOAT_EQ(particle.direction, InRange(direction, 60 * 0.017453292f, 120 * 0.017453292f));
}

TEST_F(ParticleSystemTest, EqualCreationTimesBringBirthsAtEvenSteps)
{
    // Five births over 2 s lie 2 / (5 - 1) = 0.5 s apart. Steps of 0.25 s are exact in floats, so
    // each birth falls on a step, and the life of 10 s outlasts the test.
    ParticleSystem system = Load("numOfParticles='5' startTime='2' isEqualCreateTime='true' lifeInitial='10'");
    system.Reset();
    // Births at 0, 0.5, 1, 1.5 and 2 seconds.
    const int expected[] = {1, 1, 2, 2, 3, 3, 4, 4, 5};
    for (int step = 0; step < 9; ++step) {
        EXPECT_EQ(Born(system), expected[step]) << "after " << step * 0.25 << " s";
        system.Advance(0.25f);
    }
}

TEST_F(ParticleSystemTest, EvenSpreadTurnsDirectionsByEqualSteps)
{
    ParticleSystem system = Load("numOfParticles='4' isEqual='true' emitterAngle='90' emitterRange='180' "
                                 "lifeInitial='1'");
    system.Reset();
    // The range of 180 degrees around 90 starts at 0 and is divided by the count, not by the count
    // less one: 180 / 4 = 45 gives 0, 45, 90 and 135, and 180 itself is not used.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(system.Particles()[i].direction, i * 45 * PI / 180, 1e-5) << i;
}

TEST_F(ParticleSystemTest, ParticlesAreBornWithinTheEmitterShape)
{
    struct Case {
        const char* attributes;
        float halfWidth, halfHeight;
    };
    // Half of the thickness lies outside the ellipse, so its limits are 40 + 2 and 10 + 2. The
    // type star is not a known shape and puts its particles at the centre.
    const Case cases[] = {
        {"emitterType='rect' rectWidth='100' rectHeight='40'", 50, 20},
        {"emitterType='line' lineLength='60'", 30, 0},
        // Turned by 90 degrees, the line stands upright.
        {"emitterType='line' lineLength='60' emitterOrientation='90'", 0.001f, 30},
        {"emitterType='ellipse' ellipseRHor='40' ellipseRVert='10' ellipseThickness='4'", 42, 12},
        {"emitterType='star'", 0, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem system = Load(std::string("numOfParticles='200' lifeInitial='1' ") + c.attributes);
        system.positionX = 300;
        system.positionY = 200;
        system.Reset();
        float maxX = 0, maxY = 0;
        for (const Particle& particle : system.Particles()) {
            EXPECT_EQ(particle.baseX, 300);
            EXPECT_EQ(particle.baseY, 200);
            maxX = std::max(maxX, std::fabs(particle.offsetX));
            maxY = std::max(maxY, std::fabs(particle.offsetY));
        }
        EXPECT_LE(maxX, c.halfWidth + 1e-3f) << c.attributes;
        EXPECT_LE(maxY, c.halfHeight + 1e-3f) << c.attributes;
        // The shape is filled, not only its centre.
        if (c.halfWidth >= 1) {
            EXPECT_GE(maxX, c.halfWidth * 0.8f) << c.attributes;
        }
        if (c.halfHeight >= 1) {
            EXPECT_GE(maxY, c.halfHeight * 0.8f) << c.attributes;
        }
    }
}

TEST_F(ParticleSystemTest, ParametersMoveOnByTheirDerivativesAndCurves)
{
    ParticleSystem system = Load("numOfParticles='3' lifeInitial='4'",
                                 Param("size", "initial='5' d='2'") + Param("angle", "initial='90'") +
                                     Param("green", "initial='100' d='-10' d2='4'") +
                                     Param("red", "", "<key time='0' initial='0'/><key time='1' initial='255'/>"));
    system.Reset();
    for (const Particle& particle : system.Particles()) {
        EXPECT_EQ(particle.Value(PARAM_SIZE), 5);
        EXPECT_NEAR(particle.Value(PARAM_ANGLE), PI / 2, 1e-6);
        const KeySpline& curve = particle.params[PARAM_RED].Curve();
        ASSERT_EQ(curve.keys.size(), 2u);
        // RandomInRange takes 0.001 off the span, so equal bounds of 255 give a value between
        // 254.999 and 255. Key values can therefore lie slightly low and are not compared exactly.
        EXPECT_TRUE(curve.keys[0].value >= -0.001f && curve.keys[0].value <= 0);
        EXPECT_TRUE(curve.keys[1].value >= 254.999f && curve.keys[1].value <= 255);
    }
    system.Advance(1);
    for (const Particle& particle : system.Particles()) {
        EXPECT_NEAR(particle.Value(PARAM_SIZE), 7, 1e-3);
        // The first step moves the value by the first derivative, then the derivative by the second.
        EXPECT_NEAR(particle.Value(PARAM_GREEN), 90, 1e-3);
        const KeySpline& curve = particle.params[PARAM_RED].Curve();
        EXPECT_FLOAT_EQ(particle.Value(PARAM_RED), curve.GetValue(particle.age / particle.life));
    }
    system.Advance(1);
    // After the first step the derivative is -10 + 4 = -6, so the second gives 90 - 6 = 84.
    // Changing the derivative first would have given 94 and then 92.
    EXPECT_NEAR(system.Particles()[0].Value(PARAM_GREEN), 84, 1e-3);
}

TEST_F(ParticleSystemTest, KeysWithoutTimesAreSpreadEvenlyAndOffsetsAddUp)
{
    ParticleSystem system =
        Load("numOfParticles='1' lifeInitial='1'", Param("alpha", "",
                                                         "<key initial='10'/><key initial='20' offset='true'/>"
                                                         "<key initial='5' offset='1'/>"));
    system.Reset();
    const KeySpline& curve = system.Particles()[0].params[PARAM_ALPHA].Curve();
    ASSERT_EQ(curve.keys.size(), 3u);
    // Three keys without times land at 0, 0.5 and 1 of the life. An offset key adds to the value
    // before it, itself already summed: 10, then 10 + 20 = 30, then 30 + 5 = 35.
    EXPECT_EQ(curve.keys[1].time, 0.5f);
    EXPECT_EQ(curve.keys[2].time, 1.0f);
    EXPECT_NEAR(curve.keys[1].value, 30, 0.01);
    EXPECT_NEAR(curve.keys[2].value, 35, 0.01);
}

TEST_F(ParticleSystemTest, VelocityModeCarriesParticlesAlongTheirDirection)
{
    ParticleSystem system =
        Load("numOfParticles='1' lifeInitial='10' isVelocity='true' emitterAngle='90'", Param("v", "initial='100'"));
    system.Reset();
    system.Advance(0.5f);
    const Particle& particle = system.Particles()[0];
    EXPECT_NEAR(particle.displacementX, 0, 0.1);
    EXPECT_NEAR(particle.displacementY, 50, 0.01);
}

TEST_F(ParticleSystemTest, ParticlesDieAndAreRebornUntilCountingStops)
{
    ParticleSystem system = Load("numOfParticles='10' lifeInitial='1' lifeVariation='0' startTime='0'");
    system.Reset();
    for (int step = 0; step < 30; ++step) {
        system.Advance(0.1f);
        // Three seconds cover about three lives, and a dead particle must be replaced within the
        // same step for the count to stay at 10.
        ASSERT_EQ(Alive(system), 10);
    }
    system.StopRebirth();
    // Stopping rebirth kills nothing: the living particles run out their lives. That takes about 1
    // / 0.1 = 10 steps, plus one for rounding.
    EXPECT_FALSE(system.IsSpent());
    int steps = 0;
    while (!system.IsSpent() && steps < 100) {
        system.Advance(0.1f);
        ++steps;
    }
    EXPECT_TRUE(system.IsSpent());
    EXPECT_LE(steps, 11);
    EXPECT_EQ(Alive(system), 0);
    // Dead particles are not counted twice.
    system.Advance(5);
    EXPECT_TRUE(system.IsSpent());
}

TEST_F(ParticleSystemTest, ParticlesBornWithoutLifeDieAtOnce)
{
    // A variation as large as the life draws lives of zero and below.
    for (const char* life : {"lifeInitial='0' lifeVariation='0'", "lifeInitial='1' lifeVariation='3'"}) {
        ParticleSystem system = Load(std::string("numOfParticles='50' startTime='0' ") + life);
        system.Reset();
        system.Advance(0.1f);
        system.StopRebirth();
        // The second case draws lives from -2 up to almost 4 s, and 40 steps of 0.1 s are enough
        // for the longest of them.
        for (int step = 0; step < 40 && !system.IsSpent(); ++step)
            system.Advance(0.1f);
        EXPECT_TRUE(system.IsSpent()) << life;
    }
}

TEST_F(ParticleSystemTest, FrameSizesBelowOnePixelAreReportedWithTheFile)
{
    WriteParticlePicture("frames.png", 16, 16);
    std::string path = folder.File("frames.xml");
    struct Case {
        const char* attributes;
        const char* check;
    };
    // The picture is 16 by 16. With animation each side of a frame must lie between 1 and the
    // picture's side; without it the expected check has only the lower bound. The condition is
    // reported word for word, so rewording it in the loader breaks this test.
    const Case cases[] = {
        {"isAnimation='true' frameWidth='0' frameHeight='4'", "1 <= _frameWidth && _frameWidth <= _tex.image.width"},
        {"isAnimation='true' frameWidth='4' frameHeight='32'",
         "1 <= _frameHeight && _frameHeight <= _tex.image.height"},
        {"frameWidth='4' frameHeight='0'", "_frameWidth >= 1 && _frameHeight >= 1"},
    };
    for (const Case& c : cases) {
        TempDir::Write(path, std::string("<Root><ParticleSystem texture='frames.png' numOfParticles='2' ") +
                                 c.attributes + "/></Root>");
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(path.c_str()));
        ParticleSystem system;
        std::string failure = FailureOf([&] { system.Load(document.RootElement()->FirstChildElement()); });
        EXPECT_EQ(failure, std::string(c.check) + ", file " + path);
    }
    TempDir::Write(path, "<Root><ParticleSystem texture='frames.png' numOfParticles='2' frameHeight='0'/></Root>");
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(path.c_str()));
    ParticleSystem system;
    // A report that does not stop the program leaves a system that resets soundly.
    RunWhileUnwinding([&] { system.Load(document.RootElement()->FirstChildElement()); });
    system.Reset();
    EXPECT_EQ(system.Particles()[0].lastFrame, 255);
}

TEST_F(ParticleSystemTest, AnimatedParticlesCycleThroughTheirFrames)
{
    WriteParticlePicture("sheet.png", 32, 16);
    ParticleSystem system = Load("numOfParticles='1' lifeInitial='100' isAnimation='true' frameWidth='8' "
                                 "frameHeight='8'",
                                 Param("fps", "initial='4'"), "sheet.png");
    system.Reset();
    const Particle& particle = system.Particles()[0];
    EXPECT_EQ(particle.lastFrame, 7);
    int start = particle.frame;
    EXPECT_TRUE(start >= 0 && start < 7);
    system.Advance(0.5f);
    // The sheet holds 4 * 2 = 8 frames. At 4 frames per second, 0.5 s moves on 2 frames and 2 s
    // more another 8, wrapping from 7 to 0: a start at 6 shows frame 0 both times. The life of 100
    // s keeps a rebirth from interfering.
    EXPECT_EQ(particle.frame, (start + 2) % 8);
    system.Advance(2);
    EXPECT_EQ(particle.frame, (start + 10) % 8);
}

TEST_F(ParticleSystemTest, ACopyRunsApartFromItsOriginal)
{
    ParticleSystem original = Load("numOfParticles='3' lifeInitial='2'", Param("size", "initial='5' d='1'"));
    original.Reset();
    ParticleSystem copy = original;
    copy.Advance(1);
    EXPECT_EQ(original.Particles()[0].Value(PARAM_SIZE), 5);
    // Advancing the copy leaves the original at 5, so each has its own particles, while the cached
    // texture is shared.
    EXPECT_NEAR(copy.Particles()[0].Value(PARAM_SIZE), 6, 1e-3);
    EXPECT_EQ(copy.GetTexture(), original.GetTexture());
}

} // namespace CZ_TEST_FILE
