/*
 * Draws text controls and the description panel into a frame and checks them by single pixels or
 * by the log of pictures drawn. A box font and box textures stand in for real artwork: a letter is
 * a solid block 10 wide and 16 high and a blank is 6 wide, so every expected edge can be worked
 * out by hand. Heights grow upwards, so later lines have smaller y values. Controls with timed
 * behaviour are moved on by Update before they are drawn.
 */
#include "../BoxFont.h"
#include "../BoxTexture.h"
#include "../GuiFixture.h"
#include "game/app/messages/MessageServer.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/text/CreditsControl.h"
#include "game/gui/text/DescriptionControl.h"
#include "game/gui/text/DynamicTextControl.h"
#include "game/gui/text/StaticTextDiv.h"
#include "game/gui/text/TextCuter.h"
#include "game/media/DeviceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t WHITE = 0xFFFFFFu;
const std::uint32_t BLACK = 0x000000u;

class TextDrawingTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        AddBoxFont();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        LoadTestWorkbook();
        for (const char* name : {"star", "star_empty", "info_line"})
            BoxTexture::Register(name, 20, 18);
        BoxTexture::Register("panel", 96, 144);
        BoxTexture::Register("logo", 64, 50);
        // The log is shared between tests, so each one starts with it empty.
        BoxTexture::Log().clear();
        // A global switch that makes the box textures paint as well as log; the logo's pixels
        // depend on it. TearDown turns it off again, so that tests elsewhere do not inherit it.
        BoxTexture::Paint() = true;
    }
    void TearDown() override
    {
        BoxTexture::Paint() = false;
        DeviceTest::TearDown();
    }

    // The element's name decides which control the factory creates, so T has to match that name.
    template <class T>
    static ObjectSmartPointer<T> Make(const std::string& xml)
    {
        return CreateControl(ObjectWeakPointer<Control>(), ParseElement(xml)).DynamicCast<T>();
    }

    struct Probe {
        int x, y;
        std::uint32_t colour;
        // Names the spot in the failure message, next to its coordinates.
        const char* what;
    };
    static void Check(const Frame& frame, const std::vector<Probe>& probes)
    {
        for (const Probe& p : probes)
            EXPECT_EQ(frame.Scene(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    }
};

TEST_F(TextDrawingTest, AWrappedRightAlignedParagraphCoversItsBoxes)
{
    std::vector<std::string> lines;
    // "AA A" is 10 + 10 + 6 + 10 = 36 wide and fits into 40; with another blank and "AAA" it would
    // be 72, so the last word moves to a second line.
    TextCuter::CutText(40, "box", "AA A AAA", lines);
    ASSERT_EQ(lines, (std::vector<std::string>{"AA A", "AAA"}));
    std::string xml = "<div fontName='box' align='right'>";
    for (const std::string& line : lines)
        xml += "<line>" + line + "</line>";
    ObjectSmartPointer<StaticTextDiv> div(new StaticTextDiv(ParseElement(xml + "</div>")));

    StartFrame();
    Point pen(400, 300);
    // Draw moves the caller's pen down by the height of the block, here two lines of 16 from 300
    // to 268, and leaves x alone, so that something else can be drawn underneath.
    div->Draw(pen);
    EXPECT_EQ(pen, Point(400, 268));
    Frame frame = FinishFrame();
    // "AA A" is 36 wide, drawn from 364 at 284..300; "AAA" 30 wide from 370 at 268..284.
    Check(frame, {
                     {364, 285, WHITE, "first A"},
                     {363, 290, BLACK, "before the first line"},
                     {383, 299, WHITE, "second A"},
                     {386, 290, BLACK, "the blank"},
                     {399, 290, WHITE, "last A, right"},
                     {400, 290, BLACK, "nothing past the anchor"},
                     {380, 300, BLACK, "above the block"},
                     {370, 270, WHITE, "second line"},
                     {369, 275, BLACK, "second line starts later"},
                     {399, 268, WHITE, "second line's end"},
                     {380, 267, BLACK, "below the block"},
                 });
}

TEST_F(TextDrawingTest, CreditsRiseAndStartAgainOnceTheyHavePassed)
{
    // The column is 76 high: a line of 16, a gap of 10 and a logo of 50. It rises 20 pixels a
    // second.
    auto credits = Make<CreditsControl>("<CreditsControl><position x='400' y='300'/><text speed='20'>"
                                        "<line font='box'>AA</line><blank10/><image texture='logo'/>"
                                        "</text></CreditsControl>");
    auto draw = [&] {
        StartFrame();
        credits->Draw();
        return FinishFrame();
    };
    // "AA" centred at 390..410, 284..300; the logo at 368..432, 224..274.
    Check(draw(), {{390, 284, WHITE, "line"},
                   {389, 290, BLACK, "left of the line"},
                   {409, 299, WHITE, "line"},
                   {400, 280, BLACK, "the gap"},
                   {368, 224, WHITE, "logo"},
                   {431, 273, WHITE, "logo"},
                   {400, 275, BLACK, "above the logo"}});
    // The log holds the place passed to the texture, relative to the control: half of the logo's
    // width of 64 to the left, and 76 down to the column's bottom.
    EXPECT_EQ(BoxTexture::Log(), std::vector<std::string>{"logo at -32,-76"});

    credits->Update(1.0f);
    Check(draw(),
          {{390, 304, WHITE, "risen 20"}, {390, 303, BLACK, "below the risen line"}, {368, 244, WHITE, "risen logo"}});

    // With the first second this makes 3.75 s x 20 = 75, one pixel less than the column's height.
    credits->Update(2.75f);
    EXPECT_FLOAT_EQ(credits->GetOffset(), 75);
    draw();
    EXPECT_FLOAT_EQ(credits->GetOffset(), 75) << "the column's bottom is still below the control";
    // Two pixels more make 77, beyond the 76 of the column, so its bottom has passed the control
    // and the offset goes back to 0.
    credits->Update(0.1f);
    draw();
    EXPECT_FLOAT_EQ(credits->GetOffset(), 0) << "restarted";
}

TEST_F(TextDrawingTest, TheDescriptionPanelDrawsItsDividerAndStars)
{
    // There are five places for stars, 25 apart, with the middle one at the divider's x of 256. An
    // amount of 3 fills three and leaves two empty, 7 is held to five, and a negative amount draws
    // neither stars nor divider. The heights are the panel's 100 plus 40 for the stars and 60 for
    // the divider.
    struct Case {
        int amount;
        std::vector<std::string> drawn;
    } cases[] = {
        {3,
         {"info_line at 256,160", "star at 206,140", "star at 231,140", "star at 256,140", "star_empty at 281,140",
          "star_empty at 306,140"}},
        {7,
         {"info_line at 256,160", "star at 206,140", "star at 231,140", "star at 256,140", "star at 281,140",
          "star at 306,140"}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        auto panel = Make<DescriptionControl>(
            "<DescriptionControl><position x='100' y='100'/><messageReceiver name='info'/>"
            "<resizeable texture='panel' lineY='60' height='120' width='300'/>"
            "<stars amount='" +
            std::to_string(c.amount) + "' y='40' interval='25'/><children/></DescriptionControl>");
        BoxTexture::Log().clear();
        StartFrame();
        panel->Draw();
        // A new panel draws nothing at all until it is told to show.
        EXPECT_TRUE(BoxTexture::Log().empty()) << "invisible";
        // The messages find the panel by its receiver name. After both of them it draws
        // completely, with no Update in between.
        MessageServer::SendMessage("info", "show");
        MessageServer::SendMessage("info", "fast");
        panel->Draw();
        FinishFrame();
        std::vector<std::string> drawn;
        // The panel's own pieces are left out of this list and only counted below, so the expected
        // lists hold just the divider and the stars.
        for (const std::string& entry : BoxTexture::Log())
            if (entry.compare(0, 5, "panel") != 0)
                drawn.push_back(entry);
        EXPECT_EQ(drawn, c.drawn) << c.amount;
        // The background stays the same whatever the amount, even when there are no stars.
        EXPECT_EQ(BoxTexture::Log().size() - drawn.size(), 18u) << "one quad per panel cell";
    }
}

TEST_F(TextDrawingTest, DynamicTextStandsOneAndAHalfLinesBelowItsPosition)
{
    auto text = Make<DynamicTextControl>("<DynamicTextControl start='0.1' idle='4' finish='0.5'>"
                                         "<position x='400' y='300'/>"
                                         "<div fontName='box'><line>A</line><line>AAA</line></div>"
                                         "</DynamicTextControl>");
    // Half a second is past the start phase of 0.1 s and well inside the idle phase of 4 s, so the
    // text stands still and is fully visible.
    for (int i = 0; i < 10; ++i)
        text->Update(0.05f);
    ASSERT_EQ(text->GetPhase(), "idle");
    StartFrame();
    text->Draw();
    // One and a half lines are 24 pixels, which puts the first centre at 300 - 24 = 276 and the
    // second 16 lower.
    Frame frame = FinishFrame();
    // Lines centred on (400, 276) and (400, 260), each 16 high.
    Check(frame, {{395, 268, WHITE, "first line"},
                  {404, 283, WHITE, "first line"},
                  {394, 276, BLACK, "left of the first line"},
                  {400, 284, BLACK, "above the block"},
                  {385, 252, WHITE, "second line"},
                  {384, 260, BLACK, "left of the second line"},
                  {390, 270, BLACK, "beside the first line"},
                  {400, 251, BLACK, "below the block"}});
}

// A plate behind the lines: it spans the widest line and the lines' height
// with its margin, its rim around it, under the lines; it fades with them.
TEST_F(TextDrawingTest, DynamicTextStandsOnItsPlateAndFadesWithIt)
{
    auto text = Make<DynamicTextControl>("<DynamicTextControl start='0.1' idle='4' finish='0.5'>"
                                         "<position x='400' y='300'/>"
                                         "<div fontName='box'><line>A</line><line>AAA</line></div>"
                                         "<plate color='#204060' margin='4' rim='#C08000' rimWidth='2'/>"
                                         "</DynamicTextControl>");
    for (int i = 0; i < 10; ++i)
        text->Update(0.05f);
    ASSERT_EQ(text->GetPhase(), "idle");
    StartFrame();
    text->Draw();
    Frame idle = FinishFrame();
    // The same values as in the plate element above; a change to one has to be made in the other.
    const std::uint32_t PLATE = 0x204060u, RIM = 0xC08000u;
    // The lines span 385..415 and 252..284; the plate 381..419 and 248..288;
    // the rim two pixels more each way.
    Check(idle, {{395, 268, WHITE, "first line"},
                 {385, 252, WHITE, "second line"},
                 {390, 276, PLATE, "beside the first line"},
                 {383, 255, PLATE, "left of the second line"},
                 {400, 286, PLATE, "above the block"},
                 {400, 250, PLATE, "below the block"},
                 {400, 289, RIM, "the rim above"},
                 {380, 270, RIM, "the rim at the left"},
                 {420, 270, RIM, "the rim at the right"},
                 {400, 247, RIM, "the rim below"},
                 {400, 292, BLACK, "above the rim"},
                 {376, 270, BLACK, "left of the rim"}});
    // Runs up to the first frame of the finish phase without counting frames, so the test does not
    // depend on how the small time steps add up.
    while (text->GetPhase() == "idle")
        text->Update(0.05f);
    // Five frames are 0.25 s, half of the finish time of 0.5 s.
    for (int i = 0; i < 5; ++i)
        text->Update(0.05f);
    ASSERT_EQ(text->GetPhase(), "finish");
    StartFrame();
    text->Draw();
    Frame fading = FinishFrame();
    // Half way through its fade the plate is half there over the black.
    const std::uint32_t half = fading.Scene(390, 276);
    // Over black, a half faded channel has half its value: 0x60 is 96, so about 48 is expected.
    // The tolerance of 12 leaves room for a frame more or less, since a fade at 0.4 would give
    // about 38.
    for (int shift : {16, 8, 0}) {
        const int got = int((half >> shift) & 0xFF), full = int((PLATE >> shift) & 0xFF);
        EXPECT_NEAR(got, full / 2, 12) << "the fading plate's channel " << shift << " at 390,276";
    }
}

} // namespace

} // namespace CZ_TEST_FILE
