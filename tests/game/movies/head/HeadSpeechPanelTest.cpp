#include "HeadFixture.h"
#include "game/media/render/TextureMesh.h"
#include "support/Failures.h"

#include <gmock/gmock.h>

namespace CZ_TEST_FILE {

namespace {

using HeadSpeechPanelTest = HeadTest;

// A panel read from the template for the player.
void ReadPanel(HeadSpeechPanel& panel, const std::string& templateName, const std::string& player = "BAB")
{
    panel.SetPlayerName(player);
    panel.Read(TemplateLib::GetTemplate(templateName));
}

// Every vertex of the mesh as "x,y", column by column from the bottom.
std::vector<std::string> Points(ObjectWeakPointer<TextureMesh> mesh)
{
    std::vector<std::string> points;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 6; ++j) {
            FPoint p = mesh->GetPoint(i, j);
            points.push_back(std::to_string(int(p._x)) + "," + std::to_string(int(p._y)));
        }
    return points;
}

std::vector<int> ColumnAlphas(ObjectWeakPointer<TextureMesh> mesh, int column)
{
    std::vector<int> alphas;
    for (int j = 0; j <= 6; ++j)
        alphas.push_back(mesh->GetAlpha(column, j));
    return alphas;
}

} // namespace

// The greeting panel shows the small picture, mirrored towards the speaker on
// the left, its top edge lifted to the panel height (at least 138) and the
// strip under the top kept at a sixth of the picture.
TEST_F(HeadSpeechPanelTest, ReadingBendsTheSmallPanelForTheLeftSpeaker)
{
    HeadSpeechPanel panel;
    ReadPanel(panel, "HeadGreeting");

    EXPECT_EQ(NameOf(panel.GetMesh()->GetTexture()), "panel_small");
    EXPECT_EQ(panel.GetLines(), (std::vector<std::string>{"A BAB"}));
    EXPECT_EQ(panel.GetText(), "A _username_");
    EXPECT_EQ(panel.GetHeight(), HeadSpeechPanel::MIN_HEIGHT);
    EXPECT_EQ(panel.GetX(), PANEL_X);
    EXPECT_EQ(panel.GetY(), PANEL_Y);
    EXPECT_EQ(panel.GetFontName(), "box16");
    EXPECT_EQ(Points(panel.GetMesh()),
              (std::vector<std::string>{"120,0", "120,10", "120,20", "120,30", "120,40", "120,128", "120,138", "0,0",
                                        "0,10", "0,20", "0,30", "0,40", "0,128", "0,138"}));
    // The queue runs from the first "lips" through every later element, whatever its name.
    ASSERT_EQ(panel.GetLipsQueue().size(), 3u);
    EXPECT_EQ(panel.GetLipsQueue()[1].number, 2);
    EXPECT_FLOAT_EQ(panel.GetLipsQueue()[1].time, 0.25f);
    EXPECT_EQ(panel.GetLipsQueue()[1].eyebrow, 1);
    EXPECT_EQ(panel.GetLipsQueue()[2].eyebrow, 0);
    EXPECT_FALSE(panel.IsIdle());
    EXPECT_TRUE(panel.IsStarted());
    EXPECT_TRUE(panel.IsLipsChanged());
    EXPECT_EQ(panel.GetAlpha(), 0.0f);
}

// The exit panel has its buttons before it is read and keeps the full picture;
// a text of nine lines makes the panel a line taller than the text.
TEST_F(HeadSpeechPanelTest, PanelHeightFollowsALongTextAndStaysAsRead)
{
    AddSpeech("HeadLong", "headLong", "<lips number='0' time='1'/>");
    HeadSpeechPanel panel;
    panel.SetButtons(ObjectSmartPointer<BaseButtonManager>(new BaseButtonManager()));
    ReadPanel(panel, "HeadLong");

    EXPECT_EQ(NameOf(panel.GetMesh()->GetTexture()), "panel");
    EXPECT_EQ(panel.GetLines().size(), 9u);
    EXPECT_EQ(panel.GetHeight(), 10 * boxfont::FONT_HEIGHT);
    EXPECT_EQ(Points(panel.GetMesh())[6], "120,160");
    EXPECT_EQ(Points(panel.GetMesh())[5], "120,150");

    panel.ReplaceText("A");
    panel.SetText();
    EXPECT_EQ(panel.GetLines().size(), 1u);
    EXPECT_EQ(panel.GetHeight(), 10 * boxfont::FONT_HEIGHT);
}

// Only the first placeholder takes the name; the text keeps it for the next player.
TEST_F(HeadSpeechPanelTest, RestartPutsTheActivePlayersNameInPlaceOfTheFirstPlaceholder)
{
    HeadSpeechPanel panel;
    ReadPanel(panel, "HeadBye", "");
    panel.Restart();
    EXPECT_EQ(panel.GetPlayerName(), PLAYER);
    EXPECT_EQ(panel.GetLines(), (std::vector<std::string>{"AB BAB _username_"}));
    EXPECT_EQ(panel.GetText(), "AB _username_ _username_");
    EXPECT_EQ(ColumnAlphas(panel.GetMesh(), 0), std::vector<int>(7, 255));
    EXPECT_EQ(ColumnAlphas(panel.GetMesh(), 1), std::vector<int>(7, 255));

    panel.ReplaceText("BA");
    panel.SetText();
    EXPECT_EQ(panel.GetLines(), (std::vector<std::string>{"BA"}));
}

// Each item lasts its time; the update in which the last one runs out starts
// the fade-out, and the end of the fade-out stores that the first visit is over.
TEST_F(HeadSpeechPanelTest, ASelfHidingPanelWalksItsItemsAndFadesOut)
{
    HeadSpeechPanel panel;
    ReadPanel(panel, "HeadGreeting");
    PermanentStorage::SetLocalBool("first main menu enter", true);
    struct Step {
        float dt;
        unsigned current;
        bool idle;
    };
    const Step steps[] = {{0.25f, 0, false},  {0.25f, 1, false}, {0.125f, 1, false},
                          {0.125f, 2, false}, {0.25f, 2, false}, {0.25f, 3, true}};
    for (const Step& step : steps) {
        panel.Update(step.dt);
        EXPECT_EQ(panel.GetCurrent(), step.current);
        EXPECT_EQ(panel.IsIdle(), step.idle);
    }
    EXPECT_TRUE(panel.IsHiding());
    EXPECT_TRUE(panel.IsLipsChanged());
    // Past the end the panel answers its last item.
    EXPECT_EQ(panel.CurrentLips(), 0);
    EXPECT_FALSE(panel.IsLipsChanged());

    panel.Update(0.35f);
    EXPECT_NEAR(panel.GetAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(ColumnAlphas(panel.GetMesh(), 1), std::vector<int>(7, int(panel.GetAlpha() * 255)));
    EXPECT_TRUE(PermanentStorage::GetLocalBool("first main menu enter"));
    panel.Update(0.35f);
    EXPECT_FALSE(panel.IsHiding());
    EXPECT_EQ(panel.GetAlpha(), 0.0f);
    EXPECT_FALSE(PermanentStorage::GetLocalBool("first main menu enter"));
}

// A restart in the middle of the fade-out drops it and speaks again from the
// first item, faded in anew, for the player active now.
TEST_F(HeadSpeechPanelTest, ARestartWhileHidingSpeaksAgainForThePlayerNow)
{
    HeadSpeechPanel panel;
    ReadPanel(panel, "HeadGreeting");
    panel.Restart();
    panel.Update(0.9f);
    panel.Update(0.25f);
    EXPECT_GT(panel.GetCurrent(), 0u);
    panel.StartHiding();
    panel.Update(0.35f);
    EXPECT_TRUE(panel.IsHiding());
    EXPECT_GT(panel.GetAlpha(), 0.0f);
    if (!PermanentStorage::DoesPlayerExist("AB"))
        PermanentStorage::CreatePlayer("AB");
    std::string before = PermanentStorage::GetActivePlayerName();
    PermanentStorage::SetActivePlayer("AB");

    panel.Restart();
    EXPECT_FALSE(panel.IsHiding());
    EXPECT_FALSE(panel.IsIdle());
    EXPECT_TRUE(panel.IsStarted());
    EXPECT_TRUE(panel.IsLipsChanged());
    EXPECT_EQ(panel.GetCurrent(), 0u);
    EXPECT_EQ(panel.GetAlpha(), 0.0f);
    EXPECT_EQ(panel.GetPlayerName(), "AB");
    EXPECT_EQ(panel.GetLines(), (std::vector<std::string>{"A AB"}));
    panel.Update(0.1f);
    EXPECT_TRUE(panel.IsShowing());
    PermanentStorage::SetActivePlayer(before);
}

TEST_F(HeadSpeechPanelTest, WithoutAutoHideThePanelStaysOnItsLastItem)
{
    HeadSpeechPanel panel;
    ReadPanel(panel, "HeadBye");
    panel.Restart();
    panel.SetAutoHide(false);
    for (int i = 0; i < 100; ++i)
        panel.Update(0.1f);
    EXPECT_EQ(panel.GetCurrent(), 1u);
    EXPECT_FALSE(panel.IsIdle());
    EXPECT_EQ(panel.CurrentLips(), 1);
}

// A started panel fades in over 0.8 s from the side of its tail; one whose
// alpha was set after the start shows at once.
TEST_F(HeadSpeechPanelTest, AStartedPanelFadesInUnlessItIsShownAtOnce)
{
    HeadSpeechPanel panel;
    ReadPanel(panel, "HeadGreeting");
    panel.Restart();
    panel.Update(0.1f);
    EXPECT_TRUE(panel.IsShowing());
    EXPECT_EQ(panel.GetAlpha(), 0.0f);
    panel.Update(0.4f);
    EXPECT_NEAR(panel.GetAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(ColumnAlphas(panel.GetMesh(), 0), std::vector<int>(7, int(panel.GetAlpha() * 255)));
    EXPECT_EQ(ColumnAlphas(panel.GetMesh(), 1), std::vector<int>(7, 255));
    panel.Update(0.4f);
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(panel.GetAlpha(), 1.0f);

    HeadSpeechPanel shown;
    ReadPanel(shown, "HeadGreeting");
    shown.Restart();
    shown.SetAlpha(1.0f);
    shown.Update(0.1f);
    EXPECT_FALSE(shown.IsShowing());
    EXPECT_EQ(shown.GetAlpha(), 1.0f);
}

// Half way into the fade-in the panel is drawn at 3/4 size, 20 pixels below
// its place; at the end at full size in its place, mirrored: the picture's
// right edge column is at the panel's left.
TEST_F(HeadSpeechPanelTest, AnAppearingPanelRisesAndGrows)
{
    AddPicture("panel_small", PANEL_WIDTH, PANEL_HEIGHT,
               [](int x, int) { return x < PANEL_WIDTH / 2 ? 0xFFFF0000u : 0xFF0000FFu; });
    HeadSpeechPanel panel;
    ReadPanel(panel, "HeadGreeting");
    panel.Update(0.0f);
    panel.Update(0.4f);
    Frame half = DrawFrame([&] { panel.Draw(); });
    // Bottom edge at 200 + 20 = 220, width 120 * 0.75 = 90.
    EXPECT_EQ(half.Scene(PANEL_X + 2, PANEL_Y + 18) & 0xFFFFFF, 0u);
    EXPECT_NE(half.Scene(PANEL_X + 2, PANEL_Y + 22), 0u);
    EXPECT_NE(half.Scene(PANEL_X + 88, PANEL_Y + 22), 0u);
    EXPECT_EQ(half.Scene(PANEL_X + 92, PANEL_Y + 22), 0u);

    panel.Update(0.5f);
    Frame full = DrawFrame([&] { panel.Draw(); });
    EXPECT_TRUE(Near(full.Scene(PANEL_X + 5, PANEL_Y + 5), 0x0000FFu, 2));
    EXPECT_TRUE(Near(full.Scene(PANEL_X + 115, PANEL_Y + 5), 0xFF0000u, 2));
    EXPECT_TRUE(Near(full.Scene(PANEL_X + 115, PANEL_Y + 135), 0xFF0000u, 2));
    EXPECT_EQ(full.Scene(PANEL_X + 115, PANEL_Y + 140), 0u);
    EXPECT_EQ(full.Scene(PANEL_X + 125, PANEL_Y + 5), 0u);
}

// A player's name of hundreds or thousands of letters, as the store may hold
// it: the panel's lines keep within its line width, and within its height as
// read (which grows at most to half the scene), the last one shown ending in
// an ellipsis ("box16" has no U+2026 and no full stop: three unmeasured dots).
TEST_F(HeadSpeechPanelTest, AVeryLongNameIsBrokenToTheLinesAndCutToThePanel)
{
    const int lineWidth = 300;
    const int maxHeight = 300;
    struct Case {
        std::string readName;
        int height;
        bool cut;
    } cases[] = {
        {"BAB", HeadSpeechPanel::MIN_HEIGHT, false},
        // "A " and 200 letters 11 wide, 27 to a line: 9 lines.
        {std::string(200, 'A'), 10 * boxfont::FONT_HEIGHT, false},
        {std::string(5000, 'A'), maxHeight, true},
    };
    auto expectFitting = [&](const HeadSpeechPanel& panel, bool cut, const std::string& what) {
        const std::vector<std::string>& lines = panel.GetLines();
        ASSERT_FALSE(lines.empty()) << what;
        EXPECT_LE(int(lines.size() + 1) * boxfont::FONT_HEIGHT, panel.GetHeight()) << what;
        for (const std::string& line : lines)
            EXPECT_LE(GetRenderDevice().GetTextWidth("box16", line), lineWidth) << what << ": " << line;
        EXPECT_EQ(lines.back().size() > 3 && lines.back().substr(lines.back().size() - 3) == "...", cut) << what;
    };
    for (const Case& c : cases) {
        HeadSpeechPanel panel;
        ReadPanel(panel, "HeadGreeting", c.readName);
        EXPECT_EQ(panel.GetHeight(), c.height) << c.readName.size();
        expectFitting(panel, c.cut, "read for " + std::to_string(c.readName.size()));
    }

    // The store's player of 5,000 letters, met by a panel read for a short name.
    const std::string longName(5000, 'A');
    if (!PermanentStorage::DoesPlayerExist(longName))
        PermanentStorage::CreatePlayer(longName);
    PermanentStorage::SetActivePlayer(longName);
    HeadSpeechPanel panel;
    ReadPanel(panel, "HeadBye");
    panel.Restart();
    PermanentStorage::SetActivePlayer(PLAYER);
    EXPECT_EQ(panel.GetHeight(), HeadSpeechPanel::MIN_HEIGHT);
    expectFitting(panel, true, "restarted");

    // Drawn, no letter (a white box) lies outside the panel's text column or above its top.
    panel.SetAlpha(1.0f);
    Frame frame = DrawFrame([&] { panel.Draw(); });
    const int centre = PANEL_X + (PANEL_WIDTH - 71) / 2 + 64;
    int letters = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (frame.Scene(x, y) != 0xFFFFFFu)
                continue;
            ++letters;
            ASSERT_TRUE(x >= centre - lineWidth / 2 && x <= centre + lineWidth / 2 && y >= PANEL_Y &&
                        y < PANEL_Y + panel.GetHeight())
                << "a letter at " << x << "," << y;
        }
    EXPECT_GT(letters, 0);
}

TEST_F(HeadSpeechPanelTest, AnUnreadPanelStaysSilentAndInvisible)
{
    HeadSpeechPanel panel;
    panel.Restart();
    panel.SetText();
    panel.Update(1.0f);
    EXPECT_TRUE(panel.IsIdle());
    EXPECT_FALSE(panel.IsStarted());
    EXPECT_EQ(panel.CurrentLips(), 0);
    Frame frame = DrawFrame([&] { panel.Draw(); });
    EXPECT_EQ(frame.Scene(PANEL_X + 5, PANEL_Y + 5), 0u);
}

TEST_F(HeadSpeechPanelTest, ASpeechNeedsItsPartsAndAtLeastOneLipsItem)
{
    AddTemplate("NoLips", "<greeting><string stringId='headHello'/><textParams x='0' y='0' fontName='box16' "
                          "panelTexture='panel'/><lipsqueue/></greeting>");
    AddTemplate("NoQueue", "<greeting><string stringId='headHello'/><textParams x='0' y='0' fontName='box16' "
                           "panelTexture='panel'/></greeting>");
    AddTemplate("NoTime", "<greeting><string stringId='headHello'/><textParams x='0' y='0' fontName='box16' "
                          "panelTexture='panel'/><lipsqueue><lips number='1'/></lipsqueue></greeting>");
    HeadSpeechPanel panel;
    EXPECT_EQ(Refusal([&] { ReadPanel(panel, "NoLips"); }), "Assertion failed in HeadSpeechPanel.cpp");
    EXPECT_THAT(FailureOf([&] { ReadPanel(panel, "NoQueue"); }), ::testing::HasSubstr("lipsqueue"));
    // A missing attribute fails the XML reader's own check.
    EXPECT_EQ(FailureOf([&] { ReadPanel(panel, "NoTime"); }),
              "element <lips> has no attribute 'time', which it needs\nin XML text, line 1\ncheck: _object != NULL");
}

} // namespace CZ_TEST_FILE
