#include "ChooseFixture.h"

#include <algorithm>

namespace CZ_TEST_FILE {

class ChooseScreenTest : public ChooseTest {
protected:
    // A fake item as a cassette, a 50-pixel square at (x, y).
    static std::string Fake(const std::string& name, int x, int y, float depth = 0.2f)
    {
        return "<cassetItem name='" + name + "' x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' depth='" +
               std::to_string(depth) + "'/>";
    }

    static std::string Cup(const std::string& name, const std::string& tank, const std::string& type)
    {
        return "<cupItem name='" + name + "' tank='" + tank + "' type='" + type + "'/>";
    }

    // The screen as the player finds it coming back from tank 1: its book flown home.
    void MakeSettled(const std::string& extra = "")
    {
        MakeScreen(Books() + extra);
        Run(screen, 2.1f);
        EXPECT_TRUE(Screen()->GetActiveItem() == NULL);
        EXPECT_EQ(Heard(), Lines{"Choose:book finished"});
        choosesounds::Heard();
        TakeLog();
    }
};

// Tank 1's book is always open; the others by their stored flags. The
// current tank's book flies home, the others stand by.
TEST_F(ChooseScreenTest, BooksAreUnlockedByTheStoredFlags)
{
    struct Case {
        bool second, third;
        std::vector<bool> unlocked;
    };
    for (const Case& c : {Case{false, false, {true, false, false}}, Case{false, true, {true, false, true}},
                          Case{true, true, {true, true, true}}}) {
        PermanentStorage::SetLocalBool("2 tank unlocked", c.second);
        PermanentStorage::SetLocalBool("3 tank unlocked", c.third);
        PermanentStorage::SetLocalString("Current Tank", "1");
        MakeScreen(Books());
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Book(i)->IsUnlocked(), c.unlocked[i]) << "book " << i + 1;
        EXPECT_TRUE(Book(0)->IsFlyingBack());
        EXPECT_FALSE(Book(1)->IsBusy());
        EXPECT_TRUE(Same(Screen()->GetActiveItem(), Book(0)));
    }
    // Coming back from tank 3, its book is the one that flies home.
    PermanentStorage::SetLocalString("Current Tank", "3");
    MakeScreen(Books());
    EXPECT_TRUE(Book(2)->IsFlyingBack());
    EXPECT_FALSE(Book(0)->IsBusy());
}

// Without a cup for the tank before it a locked book stays locked: a press
// shakes it (the blocked sound) and reports the click. With a cup "try
// unlock" breaks the lock over 4 s; the unlock is stored at once and holds
// when the screen is made again.
TEST_F(ChooseScreenTest, ALockedBookUnlocksOnlyAfterACupForTheTankBefore)
{
    MakeSettled();
    Press(370, 320);
    EXPECT_TRUE(Same(Screen()->GetActiveItem(), Book(1)));
    EXPECT_EQ(choosesounds::Heard(), (Lines{"mouse_over_book", "blocked_book"}));
    Run(screen, 1.0f);
    EXPECT_EQ(Heard(), Lines{"Choose:unlock click 2"});
    EXPECT_TRUE(Screen()->GetActiveItem() == NULL);

    Screen()->ReceiveMessage("try unlock");
    EXPECT_TRUE(Screen()->GetActiveItem() == NULL);
    EXPECT_FALSE(Book(1)->IsUnlocking());
    EXPECT_FALSE(PermanentStorage::GetLocalBool("2 tank unlocked"));

    PermanentStorage::SetLocalString("1 Cup", "Silver");
    Screen()->ReceiveMessage("try unlock");
    EXPECT_TRUE(Same(Screen()->GetActiveItem(), Book(1)));
    EXPECT_TRUE(Book(1)->IsUnlocking());
    EXPECT_FALSE(Book(2)->IsUnlocking()) << "tank 2 has no cup";
    EXPECT_TRUE(PermanentStorage::GetLocalBool("2 tank unlocked"));
    EXPECT_EQ(choosesounds::Heard(), Lines{"break_book_lock"});
    Run(screen, 3.9f);
    EXPECT_EQ(Heard(), Lines{});
    EXPECT_FALSE(Book(1)->IsUnlocked());
    Run(screen, 0.2f);
    EXPECT_EQ(Heard(), Lines{"Choose:book unlocked 2"});
    EXPECT_TRUE(Book(1)->IsUnlocked());

    MakeScreen(Books());
    EXPECT_TRUE(Book(1)->IsUnlocked());
    EXPECT_FALSE(Book(2)->IsUnlocked());
}

// A tank's cup item is placed, shown for the first time (and the shown cup
// recorded at once), or neither, by the tank's cup and the cup last shown.
TEST_F(ChooseScreenTest, ACupIsShownForTheFirstTimeOnceByItsTankCups)
{
    struct Case {
        const char* type;
        const char* cup;
        const char* lastShown;
        bool placed, shown;
        const char* lastAfter;
    };
    const Case cases[] = {
        {"Silver", "None", "None", false, false, "None"},      {"Silver", "Silver", "None", false, true, "Silver"},
        {"Silver", "Silver", "Silver", true, false, "Silver"}, {"Silver", "Gold", "None", false, true, "Gold"},
        {"Silver", "Gold", "Gold", true, false, "Gold"},       {"Gold", "Silver", "Silver", false, false, "Silver"},
        {"Gold", "Gold", "Silver", false, true, "Gold"},       {"Gold", "Gold", "None", false, true, "Gold"},
        {"Gold", "Gold", "Gold", true, false, "Gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " cup, tank's cup " + c.cup + ", last shown " + c.lastShown);
        PermanentStorage::SetLocalString("2 Cup", c.cup);
        PermanentStorage::SetLocalString("2 Cup Last Show", c.lastShown);
        choosesounds::EndLowVolume();
        Heard();
        TakeLog();
        MakeScreen(Books() + Cup("cup", "2", c.type));
        Lines expected{c.placed ? "cup:placed" : "cup:not placed"};
        if (c.shown)
            expected.push_back("cup:First Show");
        EXPECT_EQ(TakeLog(), expected);
        EXPECT_EQ(PermanentStorage::GetLocalString("2 Cup Last Show"), c.lastAfter);
        if (c.shown) {
            EXPECT_TRUE(Same(Screen()->GetActiveItem(), fakes.at("cup")));
            EXPECT_EQ(Heard(), Lines{"RaysAlphaChanger:change alpha to 0.0"});
            EXPECT_FLOAT_EQ(choosesounds::LowVolumeTimeLeft(), 13.0f);
            // Listed after the books, the cup's show stood them all by.
            EXPECT_FALSE(Book(0)->IsFlyingBack());
        } else {
            EXPECT_TRUE(Same(Screen()->GetActiveItem(), Book(0)));
            EXPECT_EQ(Heard(), Lines{});
        }
    }
    // Two cups won together: only the one listed first is shown.
    PermanentStorage::SetLocalString("2 Cup", "Gold");
    PermanentStorage::SetLocalString("2 Cup Last Show", "None");
    MakeScreen(Books() + Cup("silver", "2", "Silver") + Cup("gold", "2", "Gold"));
    EXPECT_EQ(TakeLog(), (Lines{"silver:not placed", "silver:First Show", "gold:placed"}));
}

TEST_F(ChooseScreenTest, ItemsOfNoKnownKindOrTypeAreRefusedByName)
{
    struct Case {
        std::string items;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {Books() + "<starItem name='star'/>", {"<starItem>"}},
        {Books() + Cup("cup", "2", "Bronze"), {"tank \"2\"", "type \"Bronze\""}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refuses([&] { MakeScreen(c.items); }, "ChooseControl.cpp", c.named)) << c.items;
}

// While a cup is shown for the first time the music plays at 0.3 of its
// volume for 13 s.
TEST_F(ChooseScreenTest, AFirstShownCupLowersTheMusicFor13Seconds)
{
    choosesounds::StartMusic();
    double before = choosesounds::MusicStep(0.2f);
    EXPECT_NEAR(before, choosesounds::MusicVolume(), 2.0);
    PermanentStorage::SetLocalString("2 Cup", "Silver");
    MakeScreen(Books() + Cup("cup", "2", "Silver"));
    // Steps of 0.2 s: past the half-second fade down, to the fade up in the last 1.5 s.
    auto runTo = [](float& now, float until) {
        for (; now < until - 0.1f; now += 0.2f)
            choosesounds::MusicStep(0.2f);
    };
    float now = 0;
    runTo(now, 0.8f);
    EXPECT_NEAR(choosesounds::MusicStep(0.2f), choosesounds::MusicVolume() * 0.3, 2.0);
    now += 0.2f;
    runTo(now, 11.0f);
    EXPECT_NEAR(choosesounds::MusicStep(0.2f), choosesounds::MusicVolume() * 0.3, 2.0) << "still at 11 s";
    now += 0.2f;
    runTo(now, 13.2f);
    EXPECT_NEAR(choosesounds::MusicStep(0.2f), choosesounds::MusicVolume(), 2.0) << "back after 13 s";
    choosesounds::StopMusic();
}

// What the screen does with the messages it hears.
TEST_F(ChooseScreenTest, MessagesFromScriptsAndMoviesDriveTheItems)
{
    PermanentStorage::SetLocalBool("mega cup showed", true);
    MakeScreen(Books() + Fake("first", 0, 0) + Fake("tape", 60, 0) + Fake("last", 120, 0) +
               "<cupItem name='mega' mega='true'/>");
    EXPECT_EQ(TakeLog(), Lines{"mega:placed"});
    fakes.at("tape")->answers["intro"] = "Ok";
    // The book flying home sounded; a movie's end stops that sound at once.
    Screen()->ReceiveMessage("From movie intro");
    EXPECT_EQ(TakeLog(), (Lines{"first:intro", "tape:intro"}));
    EXPECT_TRUE(Same(Screen()->GetActiveItem(), fakes.at("tape")));
    EXPECT_EQ(choosesounds::Heard(), Lines{});
    EXPECT_FALSE(Book(1)->IsBusy());

    // Nothing answers: every item hears it, the active item stays.
    fakes.at("tape")->message = "";
    Screen()->ReceiveMessage("From movie credits");
    EXPECT_EQ(TakeLog(), (Lines{"first:credits", "tape:credits", "last:credits", "mega:credits"}));
    EXPECT_TRUE(Same(Screen()->GetActiveItem(), fakes.at("tape")));

    EXPECT_EQ(Refusal([&] { Screen()->ReceiveMessage("try unlock"); }),
              "Assertion failed in ChooseControlMessages.cpp");

    Screen()->ReceiveMessage("show mega cup");
    EXPECT_EQ(TakeLog(), Lines{"mega:First Show"});
    EXPECT_TRUE(Same(Screen()->GetActiveItem(), fakes.at("mega")));

    EXPECT_NE(FailureOf([&] { Screen()->ReceiveMessage("fly away"); }), "");

    MakeScreen(Books());
    Screen()->ReceiveMessage("show mega cup");
    EXPECT_TRUE(Same(Screen()->GetActiveItem(), Book(0))) << "no mega cup: nothing changes";
}

// "showtemplate " lays a template over the screen: it fades in over a
// second, stays to second 6 and fades out; a press starts the fade at once.
TEST_F(ChooseScreenTest, ATemplateOverlayFadesInStaysAndFadesOut)
{
    AddTemplate("notice", "<StaticTextureControl><position x='0' y='0'/><texture textureId='red'/>"
                          "<children/></StaticTextureControl>");
    MakeSettled();
    Screen()->ReceiveMessage("showtemplate notice");
    ASSERT_TRUE(Screen()->GetOverlay() != NULL);
    EXPECT_EQ(Screen()->GetOverlayAlpha(), 0.0f);
    Run(screen, 0.5f);
    EXPECT_NEAR(Screen()->GetOverlayAlpha(), 0.5f, 0.02f);
    Frame half = DrawFrame([&] { screen->Draw(); });
    EXPECT_NEAR(Red(half.Scene(20, 20)), 128, 4);
    Run(screen, 5.0f);
    EXPECT_NEAR(Screen()->GetOverlayAlpha(), 1.0f, 0.02f);
    Run(screen, 1.0f);
    EXPECT_NEAR(Screen()->GetOverlayAlpha(), 0.5f, 0.03f);
    Run(screen, 0.6f);
    EXPECT_TRUE(Screen()->GetOverlay() == NULL);

    Screen()->ReceiveMessage("showtemplate notice");
    Run(screen, 2.0f);
    Press(790, 590);
    EXPECT_FLOAT_EQ(Screen()->GetOverlayTime(), 6.0f);
    Run(screen, 1.1f);
    EXPECT_TRUE(Screen()->GetOverlay() == NULL);
}

// The pointer going from item to item: the one left hears it first, then the
// one entered, each followed by its "pse:" broadcast to every item; an event
// a control above took makes the item leave without a broadcast.
TEST_F(ChooseScreenTest, HoverLeavesTheOldItemBeforeEnteringTheNewAndBroadcasts)
{
    MakeSettled(Fake("a", 0, 0) + Fake("b", 100, 0));
    fakes.at("a")->enterMessage = "pse:hide dark";
    fakes.at("a")->leaveMessage = "pse:show dark";
    fakes.at("b")->leaveMessage = "pse:never";
    EXPECT_TRUE(Move(10, 10));
    EXPECT_EQ(TakeLog(), (Lines{"a:enter", "a:hide dark", "b:hide dark"}));
    EXPECT_TRUE(Move(20, 10));
    EXPECT_EQ(TakeLog(), Lines{}) << "still on the same item";
    EXPECT_TRUE(Move(110, 10));
    EXPECT_EQ(TakeLog(), (Lines{"a:leave", "a:show dark", "b:show dark", "b:enter"}));
    EXPECT_TRUE(Same(Screen()->GetHoveredItem(), fakes.at("b")));
    Move(110, 10, true);
    EXPECT_EQ(TakeLog(), Lines{"b:leave"});
    EXPECT_TRUE(Screen()->GetHoveredItem() == NULL);
    EXPECT_TRUE(Move(10, 10));
    TakeLog();
    EXPECT_FALSE(Move(60, 500));
    EXPECT_EQ(TakeLog(), (Lines{"a:leave", "a:show dark", "b:show dark"}));
}

// The help of the item under the pointer shows after the pointer rests; a
// frame without time (a stopped clock, two frames in one tick) leaves the
// help's timing as it was, where it used to end the program.
TEST_F(ChooseScreenTest, TheItemsHelpShowsAfterARestAndAZeroFrameChangesNothing)
{
    MakeSettled();
    Move(130, 320);
    ASSERT_TRUE(Screen()->GetHelpControl() != NULL);
    // The rest is timed from the last move on the item.
    Move(131, 320);
    EXPECT_EQ(Screen()->GetTemplateName(), "bookHelp1");
    Run(screen, 0.4f);
    EXPECT_EQ(Screen()->GetTime(), 0.0f) << "the pointer has not rested long enough";
    Run(screen, 0.2f);
    float shown = Screen()->GetTime();
    EXPECT_GT(shown, 0.0f);
    EXPECT_EQ(FailureOf([&] { screen->Update(0.0f); }), "");
    EXPECT_EQ(Screen()->GetTime(), shown);
    Run(screen, 0.5f);
    Frame frame = DrawFrame([&] { screen->Draw(); });
    EXPECT_EQ(frame.Scene(785, 585), GREY);
    Move(500, 500);
    EXPECT_TRUE(Screen()->GetHelpControl() == NULL);
}

// When the active item is done, what it reports becomes the screen's message.
TEST_F(ChooseScreenTest, TheActiveItemsLastMessageIsPassedOn)
{
    struct Case {
        const char* message;
        Lines heard;
    };
    const Case cases[] = {
        {"want to send:let exit", {"Choose:let exit"}},
        {"book at the position", {"Choose:book finished"}},
        {"lock book move finished 2", {"Choose:unlock click 2"}},
        {"lock book move finished 3", {"Choose:unlock click 3"}},
        {"cup at the position", {"Choose:cup finished", "RaysAlphaChanger:change alpha to 1.0"}},
        {"unlocked 3", {"Choose:book unlocked 3"}},
        {"unlocking", {}},
        {"", {}},
    };
    MakeSettled(Fake("tape", 0, 0));
    ObjectSmartPointer<FakeItem> tape = fakes.at("tape");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Press(10, 10);
        EXPECT_TRUE(Same(Screen()->GetActiveItem(), fakes.at("tape")));
        screen->Update(0.01f);
        EXPECT_EQ(Heard(), Lines{}) << "busy";
        tape->message = c.message;
        tape->busy = false;
        screen->Update(0.01f);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_TRUE(Screen()->GetActiveItem() == NULL);
    }
    Press(10, 10);
    tape->message = "nonsense";
    tape->busy = false;
    EXPECT_TRUE(Refuses([&] { screen->Update(0.01f); }, "ChooseControl.cpp", {"message \"nonsense\""}));
}

// A press sends the item's wish at once, with the light rays put out; a
// press while an item plays does nothing.
TEST_F(ChooseScreenTest, APressSendsTheItemsWishAndWaitsForIt)
{
    MakeSettled(Fake("tape", 0, 0) + Fake("other", 100, 0));
    fakes.at("tape")->clickMessage = "want to send:play intro";
    Press(10, 10);
    EXPECT_EQ(Heard(), (Lines{"RaysAlphaChanger:change alpha to 0.0", "Choose:play intro"}));
    EXPECT_EQ(TakeLog(), (Lines{"tape:enter", "tape:click"}));
    Press(110, 10);
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(Heard(), Lines{});

    // A real book: pressed, it flies out and asks to leave at the end.
    fakes.at("tape")->busy = false;
    fakes.at("tape")->message = "";
    screen->Update(0.01f);
    Press(130, 320);
    EXPECT_EQ(Heard(), (Lines{"RaysAlphaChanger:change alpha to 0.0", "Choose:go 1"}));
    Run(screen, 2.1f);
    EXPECT_EQ(Heard(), Lines{"Choose:let exit"});
}

// Before each draw the items are put in depth order, nearest first; items
// of one depth keep their order.
TEST_F(ChooseScreenTest, ItemsAreKeptInDepthOrderNearestFirst)
{
    MakeSettled(Fake("a", 0, 0, 0.5f) + Fake("b", 60, 0, 0.7f) + Fake("c", 120, 0, 0.5f) + Fake("d", 180, 0, 0.9f));
    DrawFrame([&] { screen->Draw(); });
    std::vector<float> depths;
    Lines fakeOrder;
    for (const ObjectSmartPointer<ChooseControlItem>& item : Screen()->GetItems()) {
        depths.push_back(item->GetDepth());
        if (FakeItem* fake = dynamic_cast<FakeItem*>(item.GetUnchecked()))
            fakeOrder.push_back(fake->name);
    }
    EXPECT_TRUE(std::is_sorted(depths.rbegin(), depths.rend()));
    EXPECT_EQ(fakeOrder, (Lines{"d", "b", "a", "c"}));
}

} // namespace CZ_TEST_FILE
