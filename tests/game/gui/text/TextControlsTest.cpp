/*
 * Builds the flare, spline, text, panel and credits classes from short XML or plain arguments,
 * steps time by calling Update by hand, and compares the resulting phases, opacities and sizes
 * with worked-out numbers. The fixture registers fonts and box textures first, since the expected
 * sizes are sums of their measures. The panel tests reach their control through MessageServer
 * under the receiver name in its XML, so the panel must exist before a message is sent. Bad input
 * is checked by the text of the refusal, which names the source file that raised it.
 */
#include "../BoxTexture.h"
#include "../GuiFixture.h"
#include "../TextFonts.h"
#include "game/app/messages/MessageServer.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/motion/SplineChangers.h"
#include "game/gui/text/CreditsControl.h"
#include "game/gui/text/DescriptionControl.h"
#include "game/gui/text/DynamicTextControl.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// One step at 60 frames a second, so a phase of 0.25 s should last 15 steps.
const float FRAME = 1.0f / 60;

class TextControlsTest : public WorkbookTest {
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so the base one has to be called explicitly.
        WorkbookTest::SetUp();
        AddTextTestFonts();
        for (const char* star : {"star", "star_empty", "info_line"})
            BoxTexture::Register(star, 20, 18);
        // These sizes enter the expected results: 96 / 3 gives the panel's 32-wide columns, 144 /
        // 6 its 24-high bands, and the logo's 50 is part of the credits column.
        BoxTexture::Register("panel", 96, 144);
        BoxTexture::Register("logo", 64, 50);
    }

    template <class T>
    static ObjectSmartPointer<T> Make(const std::string& xml)
    {
        // T only selects the cast. The class that gets built is decided by the element name in the
        // XML, so the two must agree.
        return CreateControl(ObjectWeakPointer<Control>(), ParseElement(xml)).DynamicCast<T>();
    }
};

TEST_F(TextControlsTest, FlaresRunOnceOrRepeatAfterTheirPause)
{
    ObjectSmartPointer<FlarePosition> once(new FlarePosition(1.0f, true, 0, 0, 1.5f));
    std::vector<std::pair<float, bool>> seen;
    for (int step = 0; step < 40; ++step) {
        // Read before Update, so seen[n] is the state after n steps, or n / 10 seconds. The flare
        // waits 1.5 s and lasts 1 s: seen[16] is 0.1 into it, seen[20] is 0.5, and seen[30] lies
        // past its end at 2.5 s.
        seen.push_back({once->GetFlarePhase(), once->IsFlaring()});
        once->Update(0.1f);
    }
    EXPECT_FALSE(seen[10].second) << "waiting";
    EXPECT_FLOAT_EQ(seen[10].first, 1);
    EXPECT_TRUE(seen[16].second);
    EXPECT_NEAR(seen[16].first, 0.1f, 1e-4);
    EXPECT_NEAR(seen[20].first, 0.5f, 1e-4);
    EXPECT_FALSE(seen[30].second) << "once only";
    EXPECT_FLOAT_EQ(seen[39].first, 1);

    ObjectSmartPointer<FlarePosition> repeating(new FlarePosition(1.0f, false, 13, 13, 0.5f));
    // One long step passes the 0.5 s wait and the 1 s flare and runs 0.25 s too far. The timer
    // then holds pause plus flare less that excess: 13 + 1 - 0.25 = 13.75.
    repeating->Update(1.75f);
    EXPECT_NEAR(repeating->GetOvershoot(), -0.25f, 1e-5);
    EXPECT_NEAR(repeating->GetTimer(), 13.75f, 2e-3) << "the pause counts from the flare's true end";
    EXPECT_EQ(Refusal([] { FlarePosition bad(-1.0f, true, 0, 0, 0); }), "Assertion failed in FlarePosition.cpp");
}

TEST_F(TextControlsTest, ChangersFollowTheirKeysOrStayNeutral)
{
    // Keys are spread evenly over 0 to 1, so with three of them the middle one is met at 0.5.
    ScaleChanger scale(ParseElement("<s><k value='0.5'/><k value='1.1'/><k value='1.0'/></s>"));
    EXPECT_FLOAT_EQ(scale.GetScale(0), 0.5f);
    EXPECT_FLOAT_EQ(scale.GetScale(0.5f), 1.1f);
    EXPECT_FLOAT_EQ(scale.GetScale(1), 1.0f);
    PathMover path(ParseElement("<p><k x='-250' y='0'/><k x='10' y='0'/><k x='0' y='0'/></p>"));
    EXPECT_EQ(path.GetPosition(0), FPoint(-250, 0));
    EXPECT_EQ(path.GetPosition(0.5f), FPoint(10, 0));
    // The extra parentheses matter: without them this line would declare a function instead of an
    // object.
    AlphaChanger none((ObjectWeakPointer<XmlElement>()));
    AngleChanger noAngle((ObjectWeakPointer<XmlElement>()));
    EXPECT_EQ(none.GetScale(0.3f), 1.0f);
    EXPECT_EQ(noAngle.GetAngle(0.3f), 0.0f);
    // The range check on time applies even when there are no keys to follow.
    EXPECT_EQ(Refusal([&] { none.GetScale(1.5f); }), "Assertion failed in SplineChangers.cpp");
    EXPECT_EQ(Refusal([] { ScaleChanger one(ParseElement("<s><k value='1'/></s>")); }),
              "Assertion failed in SplineChangers.cpp");
    // The path accepted above ends at 0,0, while this one ends at 2,0 and is refused.
    EXPECT_EQ(Refusal([] { PathMover away(ParseElement("<p><k x='1' y='0'/><k x='2' y='0'/></p>")); }),
              "Assertion failed in SplineChangers.cpp");
}

TEST_F(TextControlsTest, DynamicTextRunsItsThreePhasesInTurn)
{
    auto text = Make<DynamicTextControl>(
        "<DynamicTextControl start='0.25' idle='4.0' finish='0.5' pause='1.0'>"
        "<div fontName='narrow'><line>Not enough</line><line resourceName='LOADING'/><other>money</other></div>"
        "</DynamicTextControl>");
    // Lines come from the element's own text or from a named resource, and an "other" element
    // counts as well as a "line".
    EXPECT_EQ(text->GetLines(), (std::vector<std::string>{"Not enough", "Loading", "money"}));
    EXPECT_FALSE(text->IsOneCurve());
    // Frames of each phase at 60 frames a second.
    std::map<std::string, int> frames;
    // The four timed phases take 5.75 s, or 345 frames. The remaining 135 of the 480 fall into the
    // state after the finish.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        ++frames[text->GetPhase()];
        text->Update(FRAME);
    }
    EXPECT_NEAR(frames["pause"], 60, 1);
    EXPECT_NEAR(frames["start"], 15, 1);
    EXPECT_NEAR(frames["idle"], 240, 1);
    EXPECT_NEAR(frames["finish"], 30, 1);
    // Looking up a missing name in the map would add it, so the size proves the phases only
    // together with the counts checked above.
    EXPECT_EQ(frames.size(), 5u) << "then done";

    // Long frames count as a tenth of a second.
    auto slow = Make<DynamicTextControl>("<DynamicTextControl start='0.25' idle='1' finish='0.5'>"
                                         "<div fontName='narrow'><line>a</line></div></DynamicTextControl>");
    slow->Update(0.5f);
    // Two updates count as 0.2 s, still short of the 0.25 s start; the third makes 0.3 s and moves
    // on to idle.
    slow->Update(0.5f);
    EXPECT_EQ(slow->GetPhase(), "start");
    slow->Update(0.5f);
    EXPECT_EQ(slow->GetPhase(), "idle");
}

TEST_F(TextControlsTest, DynamicTextWithAnOpacityCurveRunsOneTimer)
{
    auto text =
        Make<DynamicTextControl>("<DynamicTextControl time='2'><alphaSpline><a value='0'/><a value='1'/></alphaSpline>"
                                 "<div fontName='narrow'><line>a</line></div></DynamicTextControl>");
    EXPECT_TRUE(text->IsOneCurve()) << "start, idle and finish are not needed";
    EXPECT_EQ(text->GetPhase(), "curve");
    // The "p" element is what gets refused here: the timings are complete and the font is a known
    // one.
    EXPECT_EQ(Refusal([&] {
                  Make<DynamicTextControl>("<DynamicTextControl start='1' idle='1' finish='1'>"
                                           "<div fontName='narrow'><p>a</p></div></DynamicTextControl>");
              }),
              "Assertion failed in DynamicTextControl.cpp");
}

// The panel: 96 x 144 with grid rows of 24 and columns of 32.
const char* const PANEL = "<DescriptionControl><messageReceiver name='info'/>"
                          "<AlphaChanger><a value='0'/><a value='1'/></AlphaChanger>"
                          "<resizeable texture='panel' lineY='60' height='120' width='300'/>"
                          "<stars amount='3' y='40' interval='25'/><children/></DescriptionControl>";

TEST_F(TextControlsTest, TheDescriptionPanelFadesInAndOutFromWhereItIs)
{
    auto panel = Make<DescriptionControl>(PANEL);
    EXPECT_EQ(panel->GetOpacity(), 0.0f);
    MessageServer::SendMessage("info", "show");
    // Half of the 0.25 s fade, hence an opacity of 0.5.
    for (int i = 0; i < 15; ++i)
        panel->Update(0.125f / 15);
    EXPECT_NEAR(panel->GetOpacity(), 0.5f, 0.01f);
    MessageServer::SendMessage("info", "hide");
    EXPECT_EQ(panel->GetState(), DescriptionControl::HIDING_STATE);
    EXPECT_NEAR(panel->GetOpacity(), 0.5f, 0.01f) << "the fade-out starts where the fade-in was";
    for (int i = 0; i < 15; ++i)
        panel->Update(0.125f / 15);
    // The fade-out again takes 0.25 s and scales the opacity it began with: halfway through, 0.5 *
    // 0.5 = 0.25. A fade at a fixed rate would already be at 0.
    EXPECT_NEAR(panel->GetOpacity(), 0.25f, 0.01f);
    MessageServer::SendMessage("info", "hide");
    EXPECT_NEAR(panel->GetOpacity(), 0.25f, 0.01f) << "hiding again changes nothing";
    panel->Update(0.2f);
    EXPECT_EQ(panel->GetState(), DescriptionControl::INVISIBLE_STATE);

    MessageServer::SendMessage("info", "show");
    panel->Update(0.3f);
    EXPECT_EQ(panel->GetState(), DescriptionControl::VISIBLE_STATE);
    MessageServer::SendMessage("info", "hide");
    EXPECT_NEAR(panel->GetOpacity(), 1.0f, 0.001f) << "from fully shown";
    // The panel is still hiding, as no Update followed the last message, and a show is refused in
    // that state.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("info", "show"); }),
              "Assertion failed in DescriptionControl.cpp");
}

TEST_F(TextControlsTest, FastEndsTheRunningFadeAtOnce)
{
    auto panel = Make<DescriptionControl>(PANEL);
    MessageServer::SendMessage("info", "show");
    MessageServer::SendMessage("info", "fast");
    EXPECT_EQ(panel->GetState(), DescriptionControl::VISIBLE_STATE);
    EXPECT_EQ(panel->GetOpacity(), 1.0f);
    MessageServer::SendMessage("info", "hide");
    MessageServer::SendMessage("info", "fast");
    EXPECT_EQ(panel->GetState(), DescriptionControl::INVISIBLE_STATE);
    // With no fade running, "fast" is accepted and leaves the state alone.
    MessageServer::SendMessage("info", "fast");
    EXPECT_EQ(panel->GetState(), DescriptionControl::INVISIBLE_STATE);
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("info", "open"); }), "");
}

TEST_F(TextControlsTest, ThePanelStretchesItsMiddleColumnAndFifthBand)
{
    auto panel = Make<DescriptionControl>(PANEL);
    std::vector<float> columns, bands;
    for (int i = 0; i <= 3; ++i)
        columns.push_back(panel->GetMeshPoint(i, 0)._x);
    for (int j = 0; j <= 6; ++j)
        bands.push_back(panel->GetMeshPoint(2, j)._y);
    // The outer columns keep their 32, so the middle one takes 300 - 64 = 236.
    EXPECT_EQ(columns, (std::vector<float>{0, 32, 268, 300}));
    // Five fixed bands of 24 already fill the height of 120, which leaves the fifth band with
    // nothing: its two edges are both at 96.
    EXPECT_EQ(bands, (std::vector<float>{0, 24, 48, 72, 96, 96, 120}));
    EXPECT_EQ(panel->GetMeshPoint(3, 6), FPoint(300, 120));
}

TEST_F(TextControlsTest, CreditsRiseAtTheirSpeed)
{
    auto credits = Make<CreditsControl>("<CreditsControl><text speed='40' height='1.5'>"
                                        "<line font='wide'>Fish</line><blank18/><image texture='logo'/>"
                                        "</text></CreditsControl>");
    EXPECT_FLOAT_EQ(credits->GetColumnHeight(), 20 * 1.5f + 18 + 50);
    credits->Update(2.5f);
    // 40 a second for 2.5 s. The offset has passed the column height of 98 and is not wrapped
    // back.
    EXPECT_FLOAT_EQ(credits->GetOffset(), 100);

    auto fromResource = Make<CreditsControl>("<CreditsControl><text><line font='narrow' resourceName='LOADING'>"
                                             "</line></text></CreditsControl>");
    // Without a height attribute the line keeps the font's own 10.
    EXPECT_FLOAT_EQ(fromResource->GetColumnHeight(), 10);
}

TEST_F(TextControlsTest, CreditsRejectUnknownItemsAndGapsWithoutAHeight)
{
    // Has to stay in scope while the controls are built, because its file name is added to the
    // failure text.
    FailureContext context("credits/Credits.xml");
    std::string gap =
        FailureText([] { Make<CreditsControl>("<CreditsControl><text><blank/></text></CreditsControl>"); });
    EXPECT_NE(gap.find("blank followed by digits"), std::string::npos) << gap;
    EXPECT_NE(gap.find("\nwhile reading credits/Credits.xml"), std::string::npos) << gap;
    std::string odd =
        FailureOf([] { Make<CreditsControl>("<CreditsControl><text><blank2x/></text></CreditsControl>"); });
    EXPECT_NE(odd.find("blank followed by digits"), std::string::npos) << odd;
    // An unknown item is refused with its element name quoted in the message.
    EXPECT_TRUE(Refuses([] { Make<CreditsControl>("<CreditsControl><text><title/></text></CreditsControl>"); },
                        "CreditsControl.cpp", {"\"title\""}));
}

} // namespace

} // namespace CZ_TEST_FILE
