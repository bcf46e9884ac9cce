/*
 * Checks how particle effects are read from XML, scheduled, finished and deleted. The tests write
 * small effect files into a temporary folder, have the effect library load them, and step the
 * effects either directly with Update or through the observer, which runs those that a list has
 * added. Finishing and deleting are separate: an effect is first marked finished, and its list
 * drops it in a later observer update or when another list is destroyed. LoadParticles must run
 * before LoadEffects reads a reference to a named system.
 */
#include "../ParticleFixture.h"

#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/EffectList.h"
#include "game/media/particles/EffectObserver.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/media/particles/ParticleEffectCollection.h"

#include <memory>

namespace CZ_TEST_FILE {

class ParticleEffectTest : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        WriteParticlePicture("dot.png");
    }

    // Loads an effect file of the given body into the library.
    void LoadEffects(const std::string& name, const std::string& body)
    {
        // The file is written under its full path, but the library gets only the bare name and has
        // to find the folder itself. Effect names differ from test to test, since loading a name
        // again adds systems to the effect already held instead of replacing it.
        TempDir::Write(folder.File(name), "<Effects>" + body + "</Effects>");
        GetEffectLibrary().LoadEffects(name);
    }

    // An inline system: particles that live `life` seconds, scheduled by the attributes.
    static std::string System(const std::string& schedule, int count = 5, const std::string& life = "0.5")
    {
        // The schedule is pasted in as raw attribute text, so it must not repeat an attribute
        // written here.
        return "<ParticleSystem texture='dot.png' numOfParticles='" + std::to_string(count) + "' lifeInitial='" + life +
               "' startTime='0' " + schedule + "><Param name='size' initial='4'/></ParticleSystem>";
    }

    // Updates until the effect is finished; answers the number of updates, or -1.
    static int UpdatesUntilFinished(ParticleEffect& effect, float dt, int limit = 200)
    {
        for (int n = 1; n <= limit; ++n) {
            effect.Update(dt);
            if (effect.finished)
                return n;
        }
        return -1;
    }

    // Running counts are compared with a number read earlier in the same test, so the observer
    // need not start out empty.
    Core::EffectObserver& observer = Core::GetEffectObserver();
};

TEST_F(ParticleEffectTest, AOneShotEffectRunsUnderTheObserverAndLeavesItsList)
{
    LoadEffects("oneshot.xml",
                "<Effect name='oneshot'>" + System("needStartDeadCounter='true' deadCountTime='0.2'") + "</Effect>");
    EXPECT_TRUE(GetEffectLibrary().IsEffectFinite("oneshot"));
    EffectList list;
    ParticleEffect* effect = list.Add("oneshot");
    effect->x = 100;
    effect->y = 50;
    effect->Start();
    // Read after Add, so this number includes the effect itself and must drop by one once the
    // effect is deleted.
    std::size_t running = observer.RunningCount();
    int updates = 0;
    while (list.Count() > 0 && updates < 100) {
        observer.Update(0.05f);
        ++updates;
    }
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(observer.RunningCount(), running - 1);
    // The system's clock gains an extra step at its start, so it stops rebirth
    // in update 3 (at 0.2 s) and its particles, all born at once, die in update
    // 9 (at 0.5 s); the effect is finished and deleted one update later.
    EXPECT_GE(updates, 10);
    EXPECT_LE(updates, 11);
}

TEST_F(ParticleEffectTest, TheObserverStepsAtMostATenthOfASecond)
{
    LoadEffects("steps.xml", "<Effect name='steps'>" + System("") + "</Effect>");
    EffectList list;
    ParticleEffect* effect = list.Add("steps");
    // A step of 0.5 s counts as 0.1 s. The rest is dropped, not carried over, or the next step of
    // 0.05 s would not end at 0.15.
    observer.Update(0.5f);
    EXPECT_FLOAT_EQ(effect->Time(), 0.1f);
    observer.Update(0.05f);
    EXPECT_FLOAT_EQ(effect->Time(), 0.15f);
}

TEST_F(ParticleEffectTest, SystemsStartAtTheirBornTimeAndCatchUp)
{
    LoadEffects("born.xml", "<Effect name='born'>" + System("bornTime='0'") + System("bornTime='0.5'") + "</Effect>");
    ParticleEffect effect = GetEffectLibrary().GetEffect("born");
    effect.Start();
    effect.Update(0.2f);
    // The first system reaches its start and then takes the step.
    EXPECT_FLOAT_EQ(effect.Systems()[0].system.Time(), 0.4f);
    EXPECT_TRUE(effect.Systems()[1].waiting);
    effect.Update(0.2f);
    EXPECT_TRUE(effect.Systems()[1].waiting);
    // The effect's clock reaches 0.6 s, which is 0.1 s past the birth at 0.5. The system catches
    // up those 0.1 s and then takes the whole step of 0.2 s, which gives 0.3.
    effect.Update(0.2f);
    EXPECT_FALSE(effect.Systems()[1].waiting);
    EXPECT_NEAR(effect.Systems()[1].system.Time(), 0.3f, 1e-5);
}

TEST_F(ParticleEffectTest, AnEffectIsFinishedOneUpdateAfterItsLastSystem)
{
    // The flag is given as 1 here and as true elsewhere, and both must stop rebirth. Otherwise the
    // loop would run out at 100 updates and the assertion after it would fail.
    LoadEffects("last.xml", "<Effect name='last'>" + System("needStartDeadCounter='1'", 3, "0.3") + "</Effect>");
    ParticleEffect effect = GetEffectLibrary().GetEffect("last");
    effect.Start();
    int n = 0;
    while (!effect.Systems()[0].finished && n < 100) {
        effect.Update(0.1f);
        ++n;
    }
    ASSERT_TRUE(effect.Systems()[0].finished);
    EXPECT_FALSE(effect.finished);
    effect.Update(0.1f);
    EXPECT_TRUE(effect.finished);
}

TEST_F(ParticleEffectTest, EffectsWithoutSystemsFinishAtOnceUnlessPaused)
{
    ParticleEffect effect = GetEffectLibrary().GetEffect("no such effect");
    EXPECT_TRUE(effect.Systems().empty());
    effect.Start();
    effect.Pause();
    // While paused, an update neither moves the clock nor finishes the effect, even though it has
    // no systems to wait for.
    effect.Update(0.1f);
    EXPECT_FALSE(effect.finished);
    EXPECT_EQ(effect.Time(), 0);
    effect.Resume();
    effect.Update(0.1f);
    EXPECT_TRUE(effect.finished);
}

TEST_F(ParticleEffectTest, EndlessEffectsRunUntilTheirListFinishesThem)
{
    LoadEffects("endless.xml",
                "<Effect name='endless'>" + System("") + System("needStartDeadCounter='true'") + "</Effect>");
    EXPECT_FALSE(GetEffectLibrary().IsEffectFinite("endless"));
    EXPECT_TRUE(GetEffectLibrary().GetEffect("endless").IsEndless());
    EffectList list;
    list.Add("endless");
    list.Add("endless");
    // Fifty steps of 0.1 s make 5 s, ten times the particles' life. One system without a dead
    // counter is enough to keep the whole effect going.
    for (int n = 0; n < 50; ++n)
        observer.Update(0.1f);
    EXPECT_EQ(list.Count(), 2u);
    list.FinishAll();
    // Still listed, and so still drawn, until the observer's next update.
    EXPECT_EQ(list.Count(), 2u);
    // A step of zero is enough: removal depends on the finished mark, not on time passing.
    observer.Update(0);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(ParticleEffectTest, DestroyingAListDeletesItsEffectsAndOtherFinishedOnes)
{
    LoadEffects("lists.xml", "<Effect name='lists'>" + System("") + "</Effect>");
    std::size_t running = observer.RunningCount();
    EffectList other;
    other.Add("lists");
    // Marked effects stay counted for now, which is why the sum below is three: one here and two
    // in the inner list.
    other.FinishAll();
    {
        EffectList list;
        list.Add("lists");
        list.Add("lists");
        EXPECT_EQ(observer.RunningCount(), running + 3);
    }
    // Leaving the block destroys the inner list, which takes its two effects and sweeps out the
    // finished one of the other list as well. The other list must drop its entry too, or it would
    // point at a deleted effect.
    EXPECT_EQ(observer.RunningCount(), running);
    EXPECT_EQ(other.Count(), 0u);
}

TEST_F(ParticleEffectTest, ReferencedSystemsComeFromTheLibraryWithTheirSchedule)
{
    std::string file = "<ParticleSystem name='refDot' texture='dot.png' numOfParticles='4' lifeInitial='1'/>"
                       "<Effect name='refs'><ParticleSystem name='refDot' bornTime='0.5' numOfParticles='99'/>"
                       "<ParticleSystem name='refDot' needStartDeadCounter='true' deadCountTime='2'/></Effect>";
    TempDir::Write(folder.File("refs.xml"), "<Effects>" + file + "</Effects>");
    GetEffectLibrary().LoadParticles("refs.xml");
    GetEffectLibrary().LoadEffects("refs.xml");
    // Whether the library holds a name is asked without a report.
    EXPECT_TRUE(GetEffectLibrary().HasEffect("refs"));
    EXPECT_FALSE(GetEffectLibrary().HasEffect("refDot"));
    EXPECT_FALSE(GetEffectLibrary().HasEffect("refsNeverNamed"));
    const ParticleEffect& effect = GetEffectLibrary().GetEffect("refs");
    ASSERT_EQ(effect.Systems().size(), 2u);
    // The particle count comes from the library's system, so the 99 on the reference has no
    // effect, while bornTime and the dead counter settings come from the reference.
    EXPECT_EQ(effect.Systems()[0].system.Particles().size(), 4u);
    EXPECT_EQ(effect.Systems()[0].bornTime, 0.5f);
    EXPECT_TRUE(effect.Systems()[1].needStartDeadCounter);
    EXPECT_EQ(effect.Systems()[1].deadCountTime, 2.0f);
    // A second effect of the same name adds its systems.
    LoadEffects("more.xml", "<Effect name='refs'>" + System("") + "</Effect>");
    EXPECT_EQ(GetEffectLibrary().GetEffect("refs").Systems().size(), 3u);
}

TEST_F(ParticleEffectTest, ReferencesBeforeTheirSystemsGiveEmptySystems)
{
    TempDir::Write(folder.File("early.xml"),
                   "<Effects><ParticleSystem name='earlyDot' texture='dot.png' numOfParticles='4' lifeInitial='1'/>"
                   "<Effect name='early'><ParticleSystem name='earlyDot'/></Effect></Effects>");
    // LoadParticles is left out, so earlyDot stays unknown although it stands in the same file:
    // LoadEffects does not register it on the way.
    GetEffectLibrary().LoadEffects("early.xml");
    ParticleEffect effect = GetEffectLibrary().GetEffect("early");
    ASSERT_EQ(effect.Systems().size(), 1u);
    EXPECT_TRUE(effect.Systems()[0].system.Particles().empty());
    effect.Start();
    effect.Update(0.1f);
    EXPECT_TRUE(effect.Systems()[0].finished);
    // An inline file has no library systems to give.
    LoadEffects("inline.xml", "<Effect name='inlineOnly'>" + System("") + "</Effect>");
    GetEffectLibrary().LoadParticles("inline.xml");
    EXPECT_TRUE(GetEffectLibrary().GetSystem("inlineOnly").Particles().empty());
}

TEST_F(ParticleEffectTest, UnreadableEffectFilesAreLoggedByNameAndSkipped)
{
    TempDir::Write(folder.File("broken.xml"), "<Effects><Effect name='broken'>");
    GetEffectLibrary().LoadEffects("broken.xml");
    GetEffectLibrary().LoadParticles("missing.xml");
    std::string log = LogText();
    EXPECT_NE(log.find("broken.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("missing.xml"), std::string::npos) << log;
    // Loading goes on with the next file.
    LoadEffects("fine.xml", "<Effect name='fine'>" + System("") + "</Effect>");
    EXPECT_EQ(GetEffectLibrary().GetEffect("fine").Systems().size(), 1u);
}

TEST_F(ParticleEffectTest, CollectionsDropFinishedEffectsAsTheyFinish)
{
    LoadEffects("kept.xml", "<Effect name='kept'>" + System("needStartDeadCounter='true'", 2, "0.2") + "</Effect>");
    ParticleEffectCollection collection;
    // Unlike an EffectList, a collection is updated by its caller and hands out pointers that keep
    // an effect alive after it is dropped. The position given to Add reaches the effect and its
    // system.
    ObjectSmartPointer<ParticleEffectWrapper> held = collection.Add("kept", 40, 60);
    collection.Add("kept", 0, 0);
    EXPECT_EQ(held->effect.x, 40);
    EXPECT_EQ(held->effect.Systems()[0].system.positionX, 40);
    for (int n = 0; n < 20 && collection.Count() > 0; ++n)
        collection.Update(0.1f);
    EXPECT_EQ(collection.Count(), 0u);
    // The owner's pointer keeps its effect.
    EXPECT_TRUE(held->effect.finished);
}

} // namespace CZ_TEST_FILE
