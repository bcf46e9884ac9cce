/*
 * Checks the wish a fish shows as a string of clouds with an icon. The command "show wish" either
 * names the icon itself or asks the receiver called "New Shop" for a hint, whose first word
 * decides the colour of the clouds. The fish holds the wish and moves it on in its own Update, so
 * the tests advance time through the fish. A stored flag tells whether a wish is showing and has
 * to be cleared when the wish is dropped.
 */
#include "game/app/messages/MessageReceiver.h"
#include "support/Failures.h"
#include "../FishFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

// The shop's hint for the next purchase, as "New Shop" answers it.
class HintShop : public MessageReceiver {
public:
    explicit HintShop(ObjectWeakPointer<XmlElement> xe) : MessageReceiver(xe) {}
    std::string ReceiveMessageReply(const std::string& query) override
    {
        // Answers just the one query the wish sends; the text can be changed between commands to
        // hint at something else.
        return query == "get hint icon" ? hint : std::string();
    }
    std::string hint;
};

const char* const CLOUDS[] = {"cloud_blue_2",  "cloud_blue_1",   "cloud_blue",     "cloud_green_2",
                              "cloud_green_1", "cloud_green",    "cloud_red_2",    "cloud_red_1",
                              "cloud_red",     "cloud_purple_2", "cloud_purple_1", "cloud_purple"};
// "odd hint" has a picture like the others, so a wish for it can fail only because of its kind,
// not for want of a texture.
const char* const ICONS[] = {"wish_eat", "fish guppy", "beauty fern", "comfort lamp", "odd hint"};

} // namespace

class FishWishTest : public FishTest {
protected:
    ~FishWishTest() noexcept override {}

    void SetUp() override
    {
        // The base class has to go first, since the folder and the resources used below belong to
        // it.
        FishTest::SetUp();
        std::string textures;
        std::string dir = folder.Folder() + "/";
        // Each picture needs a shade of its own, because the file name is made from it. The twelve
        // clouds take 10 to 120 and the five icons 130 to 170.
        int shade = 0;
        for (const char* name : CLOUDS)
            textures += Picture(name, shade += 10);
        for (const char* name : ICONS)
            textures += Picture(name, shade += 10);
        TempDir::Write(folder.File("wishes.xml"), "<Resources><Textures storage=\"disk-preload\" filter=\"point\">" +
                                                      textures + "</Textures></Resources>");
        resources.LoadResourceFile(folder.File("wishes.xml"));
        // Starts the flag from a known value, so that a true seen later can only come from the
        // test's own wish.
        PermanentStorage::SetLocalBool(FishWishes::VISIBLE_VARIABLE, false);
    }

    void TearDown() override
    {
        // The shop and the scene's clients are let go before the base class takes down what it set
        // up.
        shop = ObjectSmartPointer<HintShop>();
        scene->clients.clear();
        FishTest::TearDown();
    }

    // A small picture of one shade, entered under the name.
    std::string Picture(const std::string& name, int shade)
    {
        std::string file = "pic" + std::to_string(shade) + ".png";
        WritePicture(file, 8, 8, [shade](int, int) { return Rgba(shade, shade, shade); });
        return "<texture id=\"" + name + "\" path=\"" + folder.File(file) + "\" upload=\"refcount\"/>";
    }

    void OpenShop(const std::string& hint)
    {
        // A shop that is already open only gets a new hint, which avoids a second receiver under
        // the same name.
        if (shop != NULL) {
            shop->hint = hint;
            return;
        }
        auto doc = ReadText("<control><messageReceiver name=\"New Shop\"/></control>");
        shop = ObjectSmartPointer<HintShop>(new HintShop(doc->GetRootElement()));
        shop->hint = hint;
    }

    static bool Visible() { return PermanentStorage::GetLocalBoolOrDef(FishWishes::VISIBLE_VARIABLE, false); }

    // Gives the bare texture, so that tests can compare by identity whether a cloud uses the very
    // texture entered under a name.
    Texture* TextureOf(const std::string& name) { return resources.GetTexture(name).operator->().GetUnchecked(); }

    ObjectSmartPointer<HintShop> shop;
};

TEST_F(FishWishTest, AWishShowsThreeCloudsAndItsIconOneAfterAnotherThenEnds)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    ASSERT_TRUE(fish->ExecuteCommand("show wish wish_eat"));
    ObjectWeakPointer<FishWishes> wish = fish->GetWish();
    ASSERT_TRUE(wish != NULL);
    EXPECT_TRUE(Visible());
    // Entries 0 to 2 are the clouds from small to large, and entry 3 is the icon. A wish named in
    // the command itself, like this one, gets blue clouds.
    ASSERT_EQ(wish->GetCloudCount(), 4u);
    const char* textures[] = {"cloud_blue_2", "cloud_blue_1", "cloud_blue", "wish_eat"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(wish->GetCloudTexture(i).operator->().GetUnchecked(), TextureOf(textures[i])) << i;

    // The clouds appear after 0, 0.15 and 0.25 s, the icon with the large cloud.
    struct Moment {
        float at;
        bool appeared[4];
    };
    const Moment moments[] = {
        {0.1f, {true, false, false, false}},
        {0.2f, {true, true, false, false}},
        {0.3f, {true, true, true, true}},
    };
    float t = 0;
    for (const Moment& m : moments) {
        // The small margin keeps rounding in the summed time from adding one step too many: five
        // steps of 0.02 may come to slightly under 0.1.
        for (; t < m.at - 0.001f; t += 0.02f)
            fish->Update(0.02f);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(wish->HasCloudAppeared(i), m.appeared[i]) << m.at << " cloud " << i;
    }

    // It shows for 4 s, then pops out cloud by cloud and is dropped.
    for (; t < 3.95f; t += 0.02f)
        fish->Update(0.02f);
    EXPECT_FALSE(wish->IsHiding());
    for (; t < 4.1f; t += 0.02f)
        fish->Update(0.02f);
    EXPECT_TRUE(wish->IsHiding());
    // The flag stays set while the clouds pop out one by one. It is cleared only once the fish has
    // dropped the wish, which happens between 4.42 and 4.7 s.
    EXPECT_TRUE(Visible());
    for (; t < 4.42f; t += 0.02f)
        fish->Update(0.02f);
    ASSERT_TRUE(fish->GetWish() != NULL);
    EXPECT_LT(wish->GetCloudCount(), 4u);
    EXPECT_TRUE(Visible());
    for (; t < 4.7f; t += 0.02f)
        fish->Update(0.02f);
    EXPECT_TRUE(fish->GetWish() == NULL);
    EXPECT_FALSE(Visible());
}

TEST_F(FishWishTest, ATutorialWishStaysTenSeconds)
{
    scene->tutorial = true;
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    ASSERT_TRUE(fish->ExecuteCommand("show wish wish_eat"));
    Run(fish, 9.9f);
    ASSERT_TRUE(fish->GetWish() != NULL);
    EXPECT_FALSE(fish->GetWish()->IsHiding());
    // The total of 10.7 s leaves time for the clouds to pop out after the tenth second.
    Run(fish, 0.8f);
    EXPECT_TRUE(fish->GetWish() == NULL);
    EXPECT_FALSE(Visible());
}

TEST_F(FishWishTest, TheShopsHintPicksTheCloudsColour)
{
    struct Case {
        const char* hint;
        const char* large;
    };
    const Case cases[] = {
        {"fish guppy", "cloud_red"},
        {"beauty fern", "cloud_green"},
        {"comfort lamp", "cloud_purple"},
    };
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    for (const Case& c : cases) {
        OpenShop(c.hint);
        ASSERT_TRUE(fish->ExecuteCommand("show wish")) << c.hint;
        // Fetched anew on each pass, since every command replaces the fish's wish with another
        // one.
        ObjectWeakPointer<FishWishes> wish = fish->GetWish();
        EXPECT_EQ(wish->GetCloudTexture(2).operator->().GetUnchecked(), TextureOf(c.large)) << c.hint;
        // The whole hint, space included, is the name of the icon's texture, while its first word
        // alone picks the colour.
        EXPECT_EQ(wish->GetCloudTexture(3).operator->().GetUnchecked(), TextureOf(c.hint)) << c.hint;
    }
}

TEST_F(FishWishTest, NoWishWithoutAHintOrFromALeavingFish)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    EXPECT_FALSE(fish->ExecuteCommand("show wish"));
    OpenShop("");
    EXPECT_FALSE(fish->ExecuteCommand("show wish"));
    EXPECT_TRUE(fish->GetWish() == NULL);
    EXPECT_FALSE(Visible());

    // With a usable hint in the shop, a refusal below can come only from the fish's state. Naming
    // the icon in the command does not get round it.
    OpenShop("fish guppy");
    for (int state : {FishStates::LEAVING, FishStates::RELEASED}) {
        fish->SetState(state);
        EXPECT_FALSE(fish->ExecuteCommand("show wish")) << state;
        EXPECT_FALSE(fish->ExecuteCommand("show wish wish_eat")) << state;
        EXPECT_TRUE(fish->GetWish() == NULL) << state;
    }
}

TEST_F(FishWishTest, AHintOfNoKnownKindFailsItsCheck)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    OpenShop("odd hint");
    EXPECT_NE(FailureText([&] { fish->ExecuteCommand("show wish"); }).find("false"), std::string::npos);
    // The check fails before the fish takes on a wish, so no half-made one is left behind.
    EXPECT_TRUE(fish->GetWish() == NULL);
}

TEST_F(FishWishTest, ANewWishReplacingAShowingOneKeepsTheFlagSet)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    ASSERT_TRUE(fish->ExecuteCommand("show wish wish_eat"));
    Run(fish, 1.0f);
    ASSERT_TRUE(fish->ExecuteCommand("show wish fish guppy"));
    // Dropping the first wish clears the flag, so this fails if the old wish goes after the new
    // one has set it.
    EXPECT_TRUE(Visible());
    Run(fish, 2.0f);
    EXPECT_TRUE(Visible());
    // The second wish is now 5 s old, past its 4 s of showing and the popping out, so the flag
    // must be down.
    Run(fish, 3.0f);
    EXPECT_FALSE(Visible());
}

TEST_F(FishWishTest, AFishReleasedInTheTutorialWishesAfterOneAndAHalfSecondsOfFrames)
{
    scene->tutorial = true;
    OpenShop("fish guppy");
    ObjectWeakPointer<FishControl> fish = MakeFish(R"(<FishControl name="Guppy"/>)");
    // The wish delay of 3 s runs at twice the frame time. The fish is still
    // in its first command then, which refuses the tank's wishes, not its own.
    Run(fish, 1.4f);
    EXPECT_TRUE(fish->GetWish() == NULL);
    Run(fish, 0.2f);
    EXPECT_EQ(fish->GetState(), FishStates::RELEASED);
    ASSERT_TRUE(fish->GetWish() != NULL);
    // Red clouds show that this wish, too, took its icon from the shop's "fish" hint.
    EXPECT_EQ(fish->GetWish()->GetCloudTexture(2).operator->().GetUnchecked(), TextureOf("cloud_red"));
}

TEST_F(FishWishTest, WishesAreDrawnAtTheFish)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    ASSERT_TRUE(fish->ExecuteCommand("show wish wish_eat"));
    // One second is enough for all the clouds and the icon to have appeared, so the drawing covers
    // each of them.
    Run(fish, 1.0f);
    StartFrame();
    fish->Draw();
    FinishFrame();
    EXPECT_EQ(FailureText([&] { fish->GetWish()->Draw(1, 0.5f); }), "");
    // The second argument may be at most 1: 0.5 draws without a failure, while 1.5 fails the check
    // whose condition the message quotes.
    EXPECT_NE(FailureText([&] { fish->GetWish()->Draw(1, 1.5f); }).find("fromLeft <= 1.0f"), std::string::npos);
}

} // namespace CZ_TEST_FILE
