/*
 * Follows the calls the program makes on its GUI from construction through single steps to
 * shutdown. GuiJournal is registered as the GUI and turns the calls into lines of text, so that
 * their order can be compared as one list. The test clears the list between the phases, which
 * keeps the calls of one phase out of the next.
 */
#include "game/app/AppFixture.h"
#include "game/app/frame/IGuiFrame.h"

#include <iomanip>
#include <sstream>

namespace CZ_TEST_FILE {

namespace {

using Calls = std::vector<std::string>;

// Stands in for the GUI library: writes down what the frame asks of it.
class GuiJournal : public IGuiFrame {
public:
    IWindowInput& GetWindowInput() override { return input; }
    void SetCursor(ObjectWeakPointer<Cursor> cursor) override
    {
        // Tells a real pointer from an empty one, so the journal shows the cursor being taken away
        // at shutdown.
        calls.push_back(cursor != NULL ? "cursor" : "no cursor");
    }
    void Update(float dt) override
    {
        // Two fixed decimals hide float noise: a step of 40 ms reads 0.04.
        std::ostringstream text;
        text << "update " << std::fixed << std::setprecision(2) << dt;
        calls.push_back(text.str());
    }
    void Draw() override { calls.push_back("draw"); }
    FPoint GetMousePosition() override { return FPoint(12, 34); }
    void ReleaseTree() override { calls.push_back("release tree"); }
    void ReleaseCaches() override { calls.push_back("release caches"); }

    InputJournal input;
    Calls calls;
};

class GuiFrameTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        // Has to come before an Application is made, since its constructor already hands over the
        // cursor.
        SetGuiFrame(&gui);
    }
    void TearDown() override
    {
        // The GUI is unhooked last, so a program ending in the base's tear-down would still find
        // it.
        ApplicationTest::TearDown();
        SetGuiFrame(nullptr);
    }

    GuiJournal gui;
};

TEST_F(GuiFrameTest, TheFrameDrivesTheGuiFromStartToShutdown)
{
    PermanentStorage::SetGlobalBool("temp:ScreensaverMode", true);
    app = std::make_unique<Application>(false);
    EXPECT_EQ(app->GetWindowInput(), &gui.input) << "the window's input goes to the GUI";
    ASSERT_FALSE(gui.calls.empty());
    EXPECT_EQ(gui.calls.front(), "cursor");

    // Messages left from the start are worked off first; the journal then holds the calls of one
    // step.
    HandleWaitingMessages();
    gui.calls.clear();
    now += 40 * MILLISECOND;
    app->Step(false);
    EXPECT_EQ(gui.calls, (Calls{"update 0.04", "draw"}));

    // A clock too coarse for a frame gives no time: the tree waits, and is drawn.
    PermanentStorage::SetGlobalFloat("temp:Time scale", 0.0f);
    // With a time scale of 0 the 40 ms below count as no time, so Update is left out while Draw
    // still comes.
    gui.calls.clear();
    now += 40 * MILLISECOND;
    app->Step(false);
    EXPECT_EQ(gui.calls, Calls{"draw"});

    gui.calls.clear();
    app->Shutdown();
    app.reset();
    // The tree goes while the cursor is still set, and the caches go last. Destroying the program
    // after Shutdown adds no second release.
    EXPECT_EQ(gui.calls, (Calls{"release tree", "no cursor", "release caches"}));
}

} // namespace

} // namespace CZ_TEST_FILE
