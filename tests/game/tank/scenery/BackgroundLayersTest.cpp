/*
 * Builds tank backgrounds from XML written inside each test and checks which pictures they draw,
 * in what order and with what alpha. Load registers the text as the template of tank "1",
 * registers a picture for each texture id it finds there, and then has the background read the
 * template. Pass draws one of the two passes and turns the fixture's record of drawn pictures into
 * names, and Both joins the two passes with "|" between them. The lamp is set by hand through
 * SetLamp, so the light tests need no tank. The template and the current tank live in shared
 * storage, so they must be in place before LoadBackground runs.
 */
#include "game/app/resources/ResourceManager.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/StoreTestSupport.h"
#include "game/tank/scenery/ZOrderBackground.h"
#include "support/Failures.h"
#include "../SpriteFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace CZ_TEST_FILE {

namespace {

using Names = std::vector<std::string>;

// The background with the tank's lamp in the test's hands.
class TestBackground : public ZOrderBackground {
public:
    // Writes the lamp fields directly, which lets a test hold pairs such as on with a fade of 0.5,
    // or a negative fade, and see how the layers treat them.
    void SetLamp(bool on, float fade)
    {
        _lightOn = on;
        _lightFade = fade;
    }
};

// Backgrounds of the current tank from templates of the test, over pictures
// named by their texture ids that write down what they draw.
class BackgroundLayersTest : public BackgroundSpriteTest {
protected:
    void SetUp() override
    {
        BackgroundSpriteTest::SetUp();
        // Must name the same tank as Load, which registers its text under "1 Background".
        PermanentStorage::SetLocalString("Current Tank", "1");
    }

    // Templates outlive the fixture object, so the ones a test registered are taken out here. Only
    // tanks "1" and "2" are covered: a test that defines another tank has to extend this list.
    void TearDown() override
    {
        for (const char* tank : {"1", "2"})
            if (TemplateLib::IsTemplateRegistered(std::string(tank) + " Background"))
                TemplateLib::UnregisterTemplate(std::string(tank) + " Background");
        GetResourceManager().Clear();
        BackgroundSpriteTest::TearDown();
    }

    // The template of the tank, with a 10 x 10 picture for every id it names.
    void Define(const std::string& tank, const std::string& text)
    {
        // An earlier template of the same name is removed first, which lets a test call Load
        // repeatedly, as the table-driven ones do.
        std::string name = tank + " Background";
        if (TemplateLib::IsTemplateRegistered(name))
            TemplateLib::UnregisterTemplate(name);
        TemplateLib::RegisterTemplate(name, ParseXml(text));
        // Searching for Id=" finds both textureId and maskId, and the 4 skips those four
        // characters. In textureId="rock" the id starts at at + 4, and the next quote ends it
        // after four letters.
        for (std::string::size_type at = text.find("Id=\""); at != std::string::npos; at = text.find("Id=\"", at + 1)) {
            std::string id = text.substr(at + 4, text.find('"', at + 4) - at - 4);
            GetResourceManager().RegisterTexturePath(id, Picture(id, 10, 10).GetPointer());
        }
    }

    void Load(const std::string& text)
    {
        Define("1", text);
        background.LoadBackground();
    }

    // The pictures one pass drew, with the alpha where it is not whole ("dark@0.75").
    Names Pass(int pass)
    {
        // The record is emptied at the start and not at the end, so after Pass returns a test can
        // still inspect the corners and origins of what was drawn.
        drawn.clear();
        device.BeginFrame();
        device.Begin2D();
        background.DrawLayers(pass);
        device.End2D();
        device.EndFrame();
        Names names;
        for (const DrawnPicture& d : drawn) {
            char alpha[16];
            std::snprintf(alpha, sizeof alpha, "@%.2f", double(d.deviceAlpha));
            names.push_back(d.deviceAlpha > 0.999f ? d.name : d.name + alpha);
        }
        return names;
    }
    // The "|" is added even when a side is empty, so a background that draws nothing gives just
    // {"|"}.
    Names Both()
    {
        Names names = Pass(ZOrderBackground::BEHIND_FISH);
        Names front = Pass(ZOrderBackground::IN_FRONT_OF_FISH);
        names.push_back("|");
        names.insert(names.end(), front.begin(), front.end());
        return names;
    }

    TestBackground background;
};

std::string Sprite(const std::string& id, int x = 0, int y = 0)
{
    return "<sprite textureId=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

} // namespace

// The fish zone is the index of the first layer drawn in front of the fish. Without a marker it
// equals the number of layers, which puts the whole stack behind. A marker moves its entire layer,
// wherever it stands among that layer's sprites.
TEST_F(BackgroundLayersTest, TheFishZoneMarkerSplitsTheStack)
{
    struct Case {
        const char* what;
        std::string layers;
        int fishZone;
        Names frame;
    };
    const Case cases[] = {
        {"no marker: all behind the fish",
         "<layer>" + Sprite("a") + "</layer><if>" + Sprite("b") + "</if>",
         2,
         {"a", "b", "|"}},
        {"a marker in the first layer puts it in front",
         "<layer><fishZone/>" + Sprite("a") + "</layer><layer>" + Sprite("b") + "</layer>",
         0,
         {"|", "a", "b"}},
        {"the later of two markers",
         "<layer>" + Sprite("a") + "<fishZone/></layer><layer>" + Sprite("b") + "</layer><layer><fishZone/>" +
             Sprite("c") + "</layer>",
         2,
         {"a", "b", "|", "c"}},
        {"an empty layer counts", "<layer/><layer><fishZone/>" + Sprite("b") + "</layer>", 1, {"|", "b"}},
        {"no layers at all", "", 0, {"|"}},
    };
    // The same background object is loaded for each case, so a fish zone left over from the case
    // before would show up as a wrong index.
    for (const Case& c : cases) {
        Load("<background color=\"#102030\">" + c.layers + "</background>");
        EXPECT_EQ(background.GetFishZone(), c.fishZone) << c.what;
        EXPECT_EQ(Both(), c.frame) << c.what;
    }
}

TEST_F(BackgroundLayersTest, SpritesStandWhereTheirElementsPutThem)
{
    Load("<background color=\"#102030\"><layer>" + Sprite("a", 120, -30) + R"(
            <waterplant textureId="plant" x="300" y="40" shift="0"/></layer></background>)");
    // The plant's picture is cut into two cells.
    EXPECT_EQ(Both(), (Names{"a", "plant", "plant", "|"}));
    // Both ends with the front pass, which draws nothing here and leaves the record empty, so the
    // rear pass is drawn again before its positions are read.
    Pass(ZOrderBackground::BEHIND_FISH);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].corners[0], FPoint(120, -30));
    EXPECT_EQ(drawn[1].origin, FPoint(300, 40));
}

// The lit sprites while the lamp is on, the unlit ones while it is off, and
// the lit ones faded in over the unlit ones while it is switched on.
TEST_F(BackgroundLayersTest, LightLayersFollowTheLamp)
{
    // Only layers named "front light" react to the lamp. The unnamed layer keeps showing "plain"
    // and never its unlit "ghost", while "bare" has no unlit counterpart and so leaves nothing
    // behind when the lamp is off.
    Load("<background color=\"#102030\"><layer>" + Sprite("plain") + "<else>" + Sprite("ghost") +
         "</else></layer><layer name=\"front light\">" + Sprite("lit") + "<else>" + Sprite("dark") +
         "</else></layer><layer name=\"front light\">" + Sprite("bare") + "</layer></background>");
    EXPECT_EQ(background.GetLightLayerCount(), 2);
    struct Case {
        bool on;
        float fade;
        Names frame;
    };
    // With the lamp on, the fade is ignored, and with it off a fade of zero or less shows just the
    // unlit sprites. In between, the unlit alpha is one minus the fade: 0.25 gives dark 0.75 with
    // lit 0.25 drawn after it.
    const Case cases[] = {
        {true, 0, {"plain", "lit", "bare", "|"}},
        {true, 0.5f, {"plain", "lit", "bare", "|"}},
        {false, 0, {"plain", "dark", "|"}},
        {false, -0.5f, {"plain", "dark", "|"}},
        {false, 0.25f, {"plain", "dark@0.75", "lit@0.25", "bare@0.25", "|"}},
        {false, 1, {"plain", "dark@0.00", "lit", "bare", "|"}},
    };
    for (const Case& c : cases) {
        background.SetLamp(c.on, c.fade);
        EXPECT_EQ(Both(), c.frame) << c.on << " " << c.fade;
    }
}

// Each layer updates the content it shows; the unlit content keeps moving
// while the lit one fades in over it. A picture that follows a variable shows
// whether it was updated: updated after its variable turned on, it waits.
TEST_F(BackgroundLayersTest, UpdatesGoToTheContentShownAndUnlitPicturesReadTheirOwnName)
{
    Load(R"(<background color="#102030">
        <layer><spriteVariable name="v plain" textureId="plain" x="0" y="0"/>
               <else><spriteVariable eName="v ghost" textureId="ghost" x="0" y="0"/></else></layer>
        <layer name="front light"><spriteVariable name="v lit" textureId="lit" x="0" y="0"/>
               <else><spriteVariable eName="v dark" name="v other" textureId="dark" x="0" y="0"/></else></layer>
        </background>)");
    // The variables are turned on after loading, so the pictures meet the change in their first
    // update. "v other" stays unset: "dark" has to follow its eName and not its name.
    for (const char* name : {"v plain", "v ghost", "v lit", "v dark"})
        PermanentStorage::SetLocalInt(name, 1);
    background.SetLamp(false, 0);
    background.Update(0.1f);
    // Half way through switching on: only the lit picture, never updated, is there.
    background.SetLamp(false, 0.5f);
    // "plain" and "dark" had their update and are waiting, so neither is drawn.
    EXPECT_EQ(Both(), (Names{"lit@0.50", "|"}));
    for (int frame = 0; frame < 20; ++frame)
        background.Update(0.1f);
    // The 20 updates ran 2 s with the fade at 0.5. That "dark" is now drawn shows that its wait
    // ran out during the fade, so the unlit content was being updated then.
    background.SetLamp(false, 0);
    EXPECT_EQ(Both(), (Names{"plain", "dark", "|"}));
    background.SetLamp(true, 0);
    EXPECT_EQ(Both(), (Names{"plain", "lit", "|"}));
}

TEST_F(BackgroundLayersTest, ShadowsOfTheStackDriftTogether)
{
    Load(R"(<background color="#102030"><layer>
        <shadow textureId="near" x="10" y="0" shift="6"/><parus textureId="sail" x="0" y="0" shift="3"/>
        </layer><layer><shadow textureId="far" x="500" y="100" shift="6"/></layer></background>)");
    // The two shadows stand in different layers and places but have the same shift, so equal
    // corners in each of the 30 frames mean that they sway in step.
    for (int frame = 0; frame < 30; ++frame) {
        background.Update(0.1f);
        Pass(ZOrderBackground::BEHIND_FISH);
        std::map<std::string, FPoint> upperLeft;
        for (const DrawnPicture& d : drawn)
            upperLeft[d.name] = d.corners[2];
        // Without this stop a picture that was not drawn would go unnoticed: operator[] would add
        // a default point for each missing name, and two of those compare equal.
        ASSERT_EQ(upperLeft.size(), 3u);
        EXPECT_EQ(upperLeft["near"], upperLeft["far"]) << frame;
    }
}

TEST_F(BackgroundLayersTest, LoadingAgainReplacesTheStackAndTheColour)
{
    Load("<background color=\"#102030\"><layer>" + Sprite("one") + "</layer><layer><fishZone/>" + Sprite("two") +
         "</layer></background>");
    EXPECT_EQ(background.GetColor(), Color(0x10, 0x20, 0x30));
    // Tank "1" keeps its template. Changing the current tank is what makes the next LoadBackground
    // read the other one, and the layer count of 1 shows that the two old layers are gone.
    Define("2", "<background color=\"#405060\"><layer>" + Sprite("three") + "</layer></background>");
    PermanentStorage::SetLocalString("Current Tank", "2");
    background.LoadBackground();
    EXPECT_EQ(background.GetColor(), Color(0x40, 0x50, 0x60));
    EXPECT_EQ(background.GetLayerCount(), 1);
    EXPECT_EQ(Both(), (Names{"three", "|"}));
}

TEST_F(BackgroundLayersTest, BadTemplatesAndPassesAreReported)
{
    struct Case {
        const char* what;
        std::string background;
        std::string failure;
    };
    const std::string refused = "Assertion failed in ZOrderBackground.cpp";
    // A missing attribute is reported by the element, naming it.
    const std::string missing = "which it needs";
    // Define registers pictures for the ids in these texts, so a case fails for the fault it names
    // and not for an unknown texture.
    const Case cases[] = {
        {"unknown kind", "<layer><rock textureId=\"a\" x=\"0\" y=\"0\"/></layer>", refused},
        {"floor among the unlit",
         "<layer name=\"l\"><else><SpriteRolShowVariable name=\"1 Dno\" maskId=\"m\" textureId=\"a\" x=\"0\" "
         "y=\"0\"/></else></layer>",
         refused},
        {"marker among the unlit", "<layer name=\"l\"><else><fishZone/></else></layer>", refused},
        {"else among the unlit", "<layer name=\"l\"><else><else/></else></layer>", refused},
        {"unlit variable picture without its own name",
         "<layer name=\"l\"><else><spriteVariable name=\"v\" textureId=\"a\" x=\"0\" y=\"0\"/></else></layer>",
         missing},
        {"plant without its shift", "<layer><waterplant textureId=\"a\" x=\"0\" y=\"0\"/></layer>", missing},
    };
    for (const Case& c : cases) {
        std::string text =
            FailureText([&] { Load("<background color=\"#102030\">" + c.background + "</background>"); });
        // Refusals are compared by the assertion line that RefusalIn takes from the text, while
        // the missing-attribute messages also name the element and are only searched for the
        // common phrase.
        if (c.failure == refused)
            EXPECT_EQ(RefusalIn(text), refused) << c.what << ": " << text;
        else
            EXPECT_NE(text.find(c.failure), std::string::npos) << c.what << ": " << text;
    }
    EXPECT_EQ(Refusal([&] { Load("<background><layer/></background>"); }),
              "Error: element <background> has no attribute 'color', which it needs\nin XML text, line 1\n"
              "check: _object != NULL");

    // A good background is loaded first, so that the refusal below comes from the pass number and
    // not from what the failed loads left.
    Load("<background color=\"#102030\"><layer>" + Sprite("a") + "</layer></background>");
    EXPECT_EQ(Refusal([&] { background.DrawLayers(2); }), refused);
}

} // namespace CZ_TEST_FILE
