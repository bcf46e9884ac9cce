#include "game/controls/forms/CheckBoxControl.h"
#include "game/controls/ControlsFixture.h"
#include "game/gui/ButtonBench.h"
#include "game/gui/ButtonPicture.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace CZ_TEST_FILE {

namespace {

// A check box at (100, 100) built from XML by its own element name, in front
// of the bench's probe. Its four pictures are 40 by 40 and opaque only in a
// mark: 10 by 10 at (10, 10) for the unchecked normal picture, 15 by 15 at
// (15, 15) for the others, so the box reacts in (10, 10)..(29, 29).
class CheckBoxControlTest : public ControlsTest {
protected:
    ~CheckBoxControlTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        ButtonPicture::Register("cb_un", SIZE, SIZE, Rect(10, 10, 10, 10));
        for (const char* name : {"cb_ua", "cb_cn", "cb_ca"})
            ButtonPicture::Register(name, SIZE, SIZE, Rect(15, 15, 15, 15));
        ButtonPicture::Register("cb_wide", SIZE + 1, SIZE);
        ButtonPicture::Register("cb_clear", SIZE, SIZE, Rect());
        bench.reset(new ButtonBench({"checkbox_change"}));
    }
    void TearDown() override
    {
        bench.reset();
        ControlsTest::TearDown();
    }

    static std::string CheckBoxXml(const std::string& variable, const std::string& textures = "")
    {
        return "<CheckBoxControl><position x=\"100\" y=\"100\"/><textures uncheckedNormalId=\"cb_un\" "
               "uncheckedActiveId=\"cb_ua\" checkedNormalId=\"cb_cn\" checkedActiveId=\"cb_ca\"" +
               textures + "/>" + variable + "</CheckBoxControl>";
    }
    static std::string Variable(const std::string& mode, bool defaultValue = false)
    {
        return "<variable name=\"option\" mode=\"" + mode + "\" defaultValue=\"" + (defaultValue ? "true" : "false") +
               "\"/>";
    }

    void BuildBox(const std::string& xml = CheckBoxXml(Variable("local"))) { bench->BuildRoot(xml); }

    bool Value() { return PermanentStorage::GetLocalBool("option"); }

    // The picture at rest after the changes the pointer asked for, where it is
    // now too; every queued change takes an update.
    std::string Shown()
    {
        bench->root->Draw();
        for (int i = 0; i < MAX_QUEUED_CHANGES; ++i)
            bench->root->Update(1.0f);
        ButtonPicture::Log().clear();
        bench->root->Draw();
        EXPECT_EQ(ButtonPicture::Log().size(), 1u);
        const std::string& line = ButtonPicture::Log().front();
        return line.substr(0, line.find(' '));
    }

    static constexpr int SIZE = 40;
    static constexpr int MAX_QUEUED_CHANGES = 4;
    std::unique_ptr<ButtonBench> bench;
};

TEST_F(CheckBoxControlTest, AClickInsideFlipsTheValueWithItsSound)
{
    BuildBox();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool value;
        Lines events;
        const char* shown;
    } steps[] = {
        {"hover", [&] { bench->root->OnMouseMove(115, 115); }, false, {}, "cb_ua"},
        {"click", [&] { bench->Click(115, 115); }, true, {"sound checkbox_change"}, "cb_ca"},
        {"leave", [&] { bench->root->OnMouseMove(300, 300); }, true, {}, "cb_cn"},
        // The left and lower edges of the marks' box belong to it.
        {"click its corner", [&] { bench->Click(110, 110); }, false, {"sound checkbox_change"}, "cb_ua"},
        // Only the unchecked active picture is opaque there, and the box
        // reacts all over the box around the marks.
        {"click beside a mark", [&] { bench->Click(128, 112); }, true, {"sound checkbox_change"}, "cb_ca"},
        // The right and upper ones do not, nor does the picture's edge.
        {"click its right edge", [&] { bench->Click(130, 115); }, true, {"under:down"}, "cb_cn"},
        {"click its top edge", [&] { bench->Click(115, 130); }, true, {"under:down"}, "cb_cn"},
        {"click the picture's corner", [&] { bench->Click(101, 101); }, true, {"under:down"}, "cb_cn"},
        // Pressed inside, released outside: no change; held outside, the
        // normal picture shows.
        {"press", [&] { bench->root->OnLeftButtonDown(115, 115); }, true, {}, "cb_ca"},
        {"out while held", [&] { bench->root->OnMouseMove(300, 300); }, true, {}, "cb_cn"},
        {"back while held", [&] { bench->root->OnMouseMove(115, 115); }, true, {}, "cb_ca"},
        {"out again", [&] { bench->root->OnMouseMove(300, 300); }, true, {}, "cb_cn"},
        {"release outside", [&] { bench->root->OnLeftButtonUp(300, 300); }, true, {}, "cb_cn"},
        // Pressed outside, released inside: the box never held the press.
        {"press outside", [&] { bench->root->OnLeftButtonDown(300, 300); }, true, {"under:down"}, "cb_cn"},
        {"in while another holds", [&] { bench->root->OnMouseMove(115, 115); }, true, {}, "cb_cn"},
        {"release inside", [&] { bench->root->OnLeftButtonUp(115, 115); }, true, {}, "cb_ca"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Value(), step.value) << step.what;
        EXPECT_EQ(bench->Events(), step.events) << step.what;
        EXPECT_EQ(Shown(), step.shown) << step.what;
    }
}

TEST_F(CheckBoxControlTest, ThePictureFollowsTheStoredValueFromTheFirstMoveOn)
{
    PermanentStorage::SetLocalBool("option", true);
    BuildBox();
    ButtonPicture::Log().clear();
    bench->root->Draw();
    // The start picture, with the checked one beginning to fade in.
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"cb_un 100,100 1.00", "cb_cn 100,100 0.00"}));
    bench->root->Update(CheckBoxControl::CHANGE_TIME * 0.75f);
    ButtonPicture::Log().clear();
    bench->root->Draw();
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"cb_cn 100,100 1.00", "cb_un 100,100 0.25"}));
    EXPECT_EQ(Shown(), "cb_cn");
    // A script changes the value.
    PermanentStorage::SetLocalBool("option", false);
    EXPECT_EQ(Shown(), "cb_un");

    BuildBox(CheckBoxXml(Variable("local"), " start=\"checked\""));
    ButtonPicture::Log().clear();
    bench->root->Draw();
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"cb_cn 100,100 1.00", "cb_un 100,100 0.00"}));
    EXPECT_EQ(bench->Events(), Lines{});
}

TEST_F(CheckBoxControlTest, TheModeChoosesWhereTheValueIsKept)
{
    // The cases run for a new player, Second.
    PermanentStorage::CreatePlayer("Second");
    struct Case {
        const char* mode;
        bool defaultValue;
        const char* local;
        const char* global;
    } cases[] = {
        {"local", true, "false", "none"},
        {"global", false, "none", "true"},
        {"global-local", true, "false", "false"},
    };
    auto text = [](bool isDefined, bool value) { return !isDefined ? "none" : value ? "true" : "false"; };
    for (const Case& c : cases) {
        if (PermanentStorage::IsLocalNameDefined("option"))
            PermanentStorage::UndefLocalName("option");
        if (PermanentStorage::IsGlobalNameDefined("option"))
            PermanentStorage::UndefGlobalName("option");
        BuildBox(CheckBoxXml(Variable(c.mode, c.defaultValue)));
        bench->Click(115, 115);
        EXPECT_EQ(bench->Events(), Lines{"sound checkbox_change"}) << c.mode;
        bool isLocal = PermanentStorage::IsLocalNameDefined("option");
        bool isGlobal = PermanentStorage::IsGlobalNameDefined("option");
        EXPECT_STREQ(text(isLocal, isLocal && PermanentStorage::GetLocalBool("option")), c.local) << c.mode;
        EXPECT_STREQ(text(isGlobal, isGlobal && PermanentStorage::GetGlobalBool("option")), c.global) << c.mode;
    }
    // Kept for each player and globally: a player without it takes the
    // global value, one with it keeps his own.
    PermanentStorage::SetActivePlayer("Tester");
    bench->Click(115, 115);
    EXPECT_TRUE(PermanentStorage::GetLocalBool("option"));
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("option"));
    PermanentStorage::CreatePlayer("Third");
    EXPECT_EQ(Shown(), "cb_ca");
    PermanentStorage::SetActivePlayer("Second");
    EXPECT_EQ(Shown(), "cb_ua");
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("option"));
}

TEST_F(CheckBoxControlTest, BadElementsFail)
{
    struct Case {
        std::string xml;
        const char* failure;
        const char* named; // what the refusal names, or empty
    } cases[] = {
        {CheckBoxXml(Variable("local"), " start=\"on\""), "Assertion failed in CheckBoxControl.cpp", "start \"on\""},
        {CheckBoxXml(Variable("player")), "Assertion failed in CheckBoxControl.cpp", ""},
        {"<CheckBoxControl><textures uncheckedNormalId=\"cb_un\" uncheckedActiveId=\"cb_wide\" "
         "checkedNormalId=\"cb_cn\" checkedActiveId=\"cb_ca\"/>" +
             Variable("local") + "</CheckBoxControl>",
         "Assertion failed in CheckBoxControl.cpp", ""},
        {"<CheckBoxControl><textures uncheckedNormalId=\"cb_un\" uncheckedActiveId=\"cb_ua\" "
         "checkedNormalId=\"cb_cn\" checkedActiveId=\"cb_wide\"/>" +
             Variable("local") + "</CheckBoxControl>",
         "Assertion failed in CheckBoxControl.cpp", ""},
        {"<CheckBoxControl><textures uncheckedNormalId=\"cb_clear\" uncheckedActiveId=\"cb_clear\" "
         "checkedNormalId=\"cb_clear\" checkedActiveId=\"cb_clear\"/>" +
             Variable("local") + "</CheckBoxControl>",
         "Assertion failed in CheckBoxControl.cpp", ""},
    };
    for (const Case& c : cases) {
        std::string failure = FailureText([&] { Build(c.xml); });
        EXPECT_EQ(RefusalIn(failure), c.failure) << c.xml;
        EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
    }
    EXPECT_NE(Refusal([&] { Build(CheckBoxXml("")); }), "");
    EXPECT_NE(Refusal([&] { Build(CheckBoxXml("<variable name=\"option\" mode=\"local\"/>")); }), "");
}

} // namespace

} // namespace CZ_TEST_FILE
