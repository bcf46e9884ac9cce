/*
 * Tests how a control instance survives from one screen to the next by going back to a storage
 * control in between. The fixture builds the storage; a parent control finds it by its receiver
 * name, shows the instance and hands it back when destroyed. The storage's own updates measure how
 * long an unclaimed instance is kept, so the tests step frames by hand and read the outcome from
 * the probe log.
 */
#include "game/app/messages/MessageServer.h"
#include "game/controls/ControlsFixture.h"
#include "game/controls/containers/LongLifeParentControl.h"
#include "game/controls/containers/LongLifeStorageControl.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

const char* const STORAGE = R"(<LongLifeStorageControl><messageReceiver name="Tank store"/>
    <template name="Tank"/></LongLifeStorageControl>)";
const char* const PARENT = R"(<LongLifeParentControl><position x="30" y="40"/>
    <storage receiverName="Tank store"/></LongLifeParentControl>)";

class LongLifeTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        AddTemplate("Tank", "<Counter><position x=\"1\" y=\"2\"/></Counter>");
        _held.push_back(BuildAs<LongLifeStorageControl>(STORAGE));
    }

    // The storage goes before the base fixture is torn down, the reverse of the set-up order.
    // Clearing is harmless when a test has already destroyed the storage.
    void TearDown() override
    {
        _held.clear();
        ControlsTest::TearDown();
    }

    // Needs a storage in _held: after DestroyStorage the vector is empty, so neither this nor
    // Frame may be called.
    ObjectWeakPointer<LongLifeStorageControl> Storage() { return _held.front(); }
    void DestroyStorage() { _held.clear(); }

    // A screen showing the instance, run for some frames.
    ObjectSmartPointer<Control> Show(int frames)
    {
        // Building takes the instance, and each frame then adds one to its count: a fresh one
        // shown for 3 frames draws "count 3", for 0 frames "count 0".
        ObjectSmartPointer<Control> parent = Build(PARENT);
        for (int i = 0; i < frames; ++i)
            Frame(&parent);
        return parent;
    }

    // One frame of the program: the storage's update, then the screen's.
    void Frame(ObjectSmartPointer<Control>* screen = nullptr)
    {
        // Without a screen only the storage moves on, so an instance waiting there ages towards
        // its release while its count stands still.
        Storage()->Update(0.02f);
        if (screen != nullptr)
            (*screen)->Update(0.02f);
    }

    Lines Draw(ObjectSmartPointer<Control>& screen)
    {
        ProbeLog().clear();
        screen->Draw();
        return ProbeLog();
    }

    // The storage lives as long as the program's tree, here the test's.
    std::vector<ObjectSmartPointer<LongLifeStorageControl>> _held;
};

TEST_F(LongLifeTest, AScreenWithinTwoFramesTakesTheInstanceOnAsItWas)
{
    for (int gap : {0, 1}) {
        ObjectSmartPointer<Control> screen = Show(3);
        // The parent's position plus the template's: 30 + 1 and 40 + 2.
        EXPECT_EQ(Draw(screen), Lines{"count 3 at 31,42"});
        screen = ObjectSmartPointer<Control>();
        for (int i = 0; i < gap; ++i)
            Frame();
        // Neither drawn nor updated meanwhile, and shown by the new parent.
        screen = Build(R"(<FixedChildrenListControl><position x="100" y="200"/><children>
            <LongLifeParentControl><storage receiverName="Tank store"/></LongLifeParentControl>
            </children></FixedChildrenListControl>)");
        EXPECT_EQ(Draw(screen), Lines{"count 3 at 101,202"}) << gap;
        screen = ObjectSmartPointer<Control>();
        ProbeLog().clear();
        // Two frames with no screen empty the storage. Otherwise the next gap's Show(3) would take
        // this instance on and count to 6 instead of 3.
        Frame();
        Frame();
        EXPECT_EQ(ProbeLog(), Lines{"gone 3"});
    }
}

TEST_F(LongLifeTest, AfterTwoFramesTheNextScreenGetsAFreshInstance)
{
    ObjectSmartPointer<Control> screen = Show(3);
    screen = ObjectSmartPointer<Control>();
    ProbeLog().clear();
    Frame();
    EXPECT_EQ(ProbeLog(), Lines{}) << "kept over the first frame";
    Frame();
    EXPECT_EQ(ProbeLog(), Lines{"gone 3"}) << "let go in the second";
    screen = Show(0);
    EXPECT_EQ(Draw(screen), Lines{"count 0 at 31,42"});
}

TEST_F(LongLifeTest, OfTwoScreensTheLastGivenBackStays)
{
    ObjectSmartPointer<Control> first = Show(2);
    ObjectSmartPointer<Control> second = Show(0);
    EXPECT_EQ(Draw(second), Lines{"count 0 at 31,42"}) << "the first holds the only instance";
    // Only the first screen's instance is updated, from 2 to 3, which tells it apart from the
    // second's, still at 0.
    Frame(&first);
    ProbeLog().clear();
    // The order decides the result: the 0 is given back first, then the 3 pushes it out and is
    // what the third screen gets.
    second = ObjectSmartPointer<Control>();
    first = ObjectSmartPointer<Control>();
    EXPECT_EQ(ProbeLog(), Lines{"gone 0"});
    ObjectSmartPointer<Control> third = Show(0);
    EXPECT_EQ(Draw(third), Lines{"count 3 at 31,42"});
}

TEST_F(LongLifeTest, AScreenThatOutlivesItsStorageLetsTheInstanceGo)
{
    ObjectSmartPointer<Control> screen = Show(2);
    DestroyStorage();
    // Cleared after the storage has gone, so the "gone 2" below can only come from releasing the
    // screen.
    ProbeLog().clear();
    EXPECT_EQ(FailureText([&] { screen = ObjectSmartPointer<Control>(); }), "");
    EXPECT_EQ(ProbeLog(), Lines{"gone 2"});
}

TEST_F(LongLifeTest, TheStorageTakesNoMessagesAndParentsNeedIt)
{
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("Tank store", "show"); }), "");
    EXPECT_NE(FailureOf([] { MessageServer::SendMessageReply("Tank store", "get child"); }), "");
    EXPECT_EQ(FailureOf([&] {
                  Build(R"(<LongLifeParentControl><storage receiverName="Nowhere"/></LongLifeParentControl>)");
              }),
              "Message receiver 'Nowhere' not found");
    EXPECT_EQ(Refusal([&] { Storage()->StoreChild(ObjectSmartPointer<Control>()); }),
              "Assertion failed in LongLifeControls.cpp");
}

} // namespace

} // namespace CZ_TEST_FILE
