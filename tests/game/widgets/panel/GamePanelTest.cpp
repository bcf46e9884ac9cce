/*
 * Checks a panel whose items show either a stored value as text or a picture, and whose visible
 * set is chosen by messages. Each test builds the panel from XML, sends mode messages to its
 * receiver and then reads the item flags, the texts, the drawn pixels or the log. Values reach the
 * panel through permanent storage, so a test stores them first and updates the panel before
 * looking at it.
 */
#include "game/widgets/GameWidgetFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/widgets/panel/GamePanelControl.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

// Item 0: an int with a font and a picture; item 1: a string with a picture;
// item 2 (any element name after the first "item"): a picture alone.
std::string Panel(const std::string& silverOnly, const std::string& both)
{
    // Item places are relative to the panel at 100, 100, so the items stand at x 100, 200 and 300
    // on the screen. The two mode attributes take comma-separated item indices.
    return "<GamePanelControl><position x='100' y='100'/><messageReceiver name='panel'/><items>"
           "<item x='0' y='0' variable='Fish Count' type='int' font='money23' textureId='white'/>"
           "<item x='100' y='0' variable='Silver' type='string' font='money23' textureId='grey'/>"
           "<picture x='200' y='0' textureId='grey'/>"
           "</items><modes silverOnly='" +
           silverOnly + "' both='" + both + "'/></GamePanelControl>";
}

} // namespace

class GamePanelTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        // The fixture is set up first, then both variables get values that count as empty, so
        // every test starts with defined names.
        GameWidgetTest::SetUp();
        PermanentStorage::SetLocalInt("Fish Count", 0);
        PermanentStorage::SetLocalString("Silver", "x0");
    }

    std::vector<bool> ShownItems(ObjectWeakPointer<GamePanelControl> panel)
    {
        std::vector<bool> shown;
        for (int i = 0; i < panel->GetItemCount(); ++i)
            shown.push_back(panel->IsItemShown(i));
        return shown;
    }
};

TEST_F(GamePanelTest, ModeMessagesChooseTheVisibleItems)
{
    // The gap in "1,,2" is skipped and not read as index 0: item 0 stays hidden in that mode.
    ObjectSmartPointer<Control> control = Build(Panel("0", "1,,2"));
    auto panel = As<GamePanelControl>(control);
    struct Step {
        const char* message;
        std::vector<bool> shown;
    };
    // The step without a message looks at the freshly built panel, where no item is shown until a
    // mode has been chosen.
    const Step steps[] = {
        {nullptr, {false, false, false}},
        {"Both", {false, true, true}},
        {"Silver only", {true, false, false}}, // every flag is cleared first
        {"Both", {false, true, true}},
    };
    for (const Step& s : steps) {
        if (s.message != nullptr)
            MessageServer::SendMessage("panel", s.message);
        EXPECT_EQ(ShownItems(panel), s.shown) << (s.message != nullptr ? s.message : "start");
    }
    EXPECT_EQ(FailedCheck([] { MessageServer::SendMessage("panel", "Gold only"); }).substr(0, 5), "Error");
}

TEST_F(GamePanelTest, AnEmptyOrZeroValueShowsThePicture)
{
    ObjectSmartPointer<Control> control = Build(Panel("0,1", "0,1,2"));
    auto panel = As<GamePanelControl>(control);
    MessageServer::SendMessage("panel", "Silver only");
    struct Case {
        int fish;
        std::string silver;
        std::string fishText;
        bool fishPicture;
        bool silverPicture;
    };
    // Zero means the picture for the number and "x0" does so for the string, while -3 is an
    // ordinary value and is shown as text.
    const Case cases[] = {
        {0, "x0", "0", true, true},
        {5, "x2", "5", false, false},
        {-3, "", "-3", false, true},
    };
    for (const Case& c : cases) {
        PermanentStorage::SetLocalInt("Fish Count", c.fish);
        PermanentStorage::SetLocalString("Silver", c.silver);
        // The new values are only in storage at this point; the update comes before the texts are
        // read and the frame is drawn.
        control->Update(0.02f);
        EXPECT_EQ(panel->GetItemText(0), c.fishText);
        EXPECT_EQ(panel->GetItemText(1), c.silver);
        Frame frame = DrawFrame([&] { control->Draw(); });
        // The pictures are centred on the items' points; a text lies over its point too.
        EXPECT_EQ(frame.Scene(100 - 9, 100 - 4) == WHITE, c.fishPicture) << c.fish;
        EXPECT_EQ(frame.Scene(200 - 4, 100 - 4) == GREY, c.silverPicture) << c.silver;
    }
    EXPECT_TRUE(GamePanelControl::IsEmptyValue(""));
    // Zero is not recognised by its numeric value: "00" counts as a value to show.
    EXPECT_FALSE(GamePanelControl::IsEmptyValue("00"));
}

TEST_F(GamePanelTest, AModeListNamingNoItemIsLoggedAndSkipped)
{
    // The log is opened before the panel is built, so it catches entries from the building as well
    // as from the mode messages.
    TemporaryLog log;
    // Valid indices are 0 to 2. From "7,0,-1" only 0 remains, and from "two,2,1" the items 2 and
    // 1, in whatever order they are listed.
    ObjectSmartPointer<Control> control = Build(Panel("7,0,-1", "two,2,1"));
    auto panel = As<GamePanelControl>(control);
    MessageServer::SendMessage("panel", "Silver only");
    EXPECT_EQ(ShownItems(panel), (std::vector<bool>{true, false, false}));
    MessageServer::SendMessage("panel", "Both");
    EXPECT_EQ(ShownItems(panel), (std::vector<bool>{false, true, true}));
    std::string text = log.Text();
    for (const char* entry : {"'7'", "'-1'", "'two'"})
        EXPECT_EQ(CountOf(text, entry), 1) << entry << "\n" << text;
    // Each of the three bad entries also names the panel by its receiver, which tells the reader
    // of the log where to look.
    EXPECT_EQ(CountOf(text, "'panel'"), 3);
}

TEST_F(GamePanelTest, APanelWithoutItemsNeedsNoModes)
{
    ObjectSmartPointer<Control> control =
        Build("<GamePanelControl><messageReceiver name='panel'/><items/></GamePanelControl>");
    MessageServer::SendMessage("panel", "Both");
    EXPECT_EQ(As<GamePanelControl>(control)->GetItemCount(), 0);
    // An empty item list is accepted, but leaving out the items element altogether fails the
    // build.
    EXPECT_NE(FailedCheck([] { Build("<GamePanelControl><messageReceiver name='p2'/></GamePanelControl>"); }), "");
}

} // namespace CZ_TEST_FILE
