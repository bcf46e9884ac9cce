/*
 * Checks that a fish's animation is chosen by name and its frame by phase, using two small
 * animations whose frame counts tell them apart. A refused name must leave the earlier choice in
 * force. The landing net is judged by the pixels it leaves on screen, and its back has to be drawn
 * before its front.
 */
#include "game/tank/fish/FishAnimation.h"
#include "game/tank/fish/LandingNet.h"
#include "support/Failures.h"
#include "../FishFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

using FishAnimationTest = FishTest;

namespace {

ObjectSmartPointer<XmlElement> Animations(const std::string& attributes)
{
    // doc ends with this call, so the caller gets a new element made from its root.
    auto doc = ReadText("<animations " + attributes + "/>");
    return ObjectSmartPointer<XmlElement>(new XmlElement(doc->GetRootElement()));
}

} // namespace

TEST_F(FishAnimationTest, NamesSelectTheirAnimationsAndPhasesWrap)
{
    FishAnimation animation(
        Animations(R"(side="guppySide" side_1="guppyTurn" side_2="guppySide" front="guppyTurn" back="guppySide")"));
    EXPECT_EQ(animation.GetSideSwimCount(), 3);
    struct Case {
        const char* name;
        float phase;
        int frames; // of the animation chosen
        int frame;
    };
    // A phase wraps into 0..1 and is then scaled by the frame count: -0.25 becomes 0.75, and 0.75
    // * 2 = 1.5 gives frame 1, while 1.25 becomes 0.25 and gives frame 0.
    const Case cases[] = {
        {"side_swim", 0.0f, 2, 0},   {"side_swim", 0.49f, 2, 0},  {"side_swim", 0.5f, 2, 1},
        {"side_swim", 1.25f, 2, 0},  {"side_swim", -0.25f, 2, 1}, {"side_swim_1", 0.7f, 1, 0},
        {"side_swim_2", 0.7f, 2, 1}, {"front_turn", 0.9f, 1, 0},  {"back_turn", 0.6f, 2, 1},
    };
    UsingPointer<Animation> side = resources.GetUsingAnimation("guppySide");
    UsingPointer<Animation> turn = resources.GetUsingAnimation("guppyTurn");
    for (const Case& c : cases) {
        animation.SetAnimation(c.name);
        EXPECT_EQ(animation.GetAnimationName(), c.name);
        const UsingPointer<Animation>& source = c.frames == 2 ? side : turn;
        EXPECT_EQ(animation.GetFrame(c.phase).GetUnchecked(), source->GetFrame(c.frame).GetPointer().GetUnchecked())
            << c.name << " " << c.phase;
    }
}

TEST_F(FishAnimationTest, UnknownNamesFailTheirCheck)
{
    FishAnimation animation(Animations(R"(side="guppySide" front="guppyTurn" back="guppyTurn")"));
    for (const char* name : {"side_swim_1", "side_swim_x", "swim", "side_swim_-1", ""})
        EXPECT_TRUE(Refuses([&] { animation.SetAnimation(name); }, "FishAnimation.cpp",
                            {"animation \"" + std::string(name) + "\""}));
    // side_swim is in force from construction on, and none of the refusals has changed it.
    EXPECT_EQ(animation.GetAnimationName(), "side_swim");
}

TEST_F(FishAnimationTest, TheNetIsDrawnInTwoLayersAroundTheFish)
{
    LandingNet net;
    // The net lands at (200 - 65, 200 - 25) = (135, 175), so the pixels read below lie just inside
    // it.
    net.SetPosition(FPoint(200, 200));
    StartFrame();
    // The front without the back draws nothing.
    net.DrawFront();
    Frame empty = FinishFrame();
    EXPECT_EQ(empty.Scene(136, 176), 0u);

    StartFrame();
    net.DrawBack();
    EXPECT_EQ(Refusal([&] { net.DrawBack(); }), "Assertion failed in LandingNet.cpp");
    net.DrawFront();
    Frame frame = FinishFrame();
    // The net hangs at the fish less (65, 25), its handle 45 below that.
    EXPECT_EQ(frame.Scene(136, 176), 0xFFFF00u);
    EXPECT_EQ(frame.Scene(136, 131), 0xFFFF00u);
}

} // namespace CZ_TEST_FILE
