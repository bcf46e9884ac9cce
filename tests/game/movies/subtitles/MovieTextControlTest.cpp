/*
 * Checks how movie subtitles are broken into lines, timed, drawn and voiced. The breaking tests
 * call MovieTextDiv::BreakText directly and need only the test fonts. The control tests build a
 * MovieTextControl from XML text, move its clock with Update, then draw a frame and read pixels
 * back, so the time step has to come before the drawing it affects. Bad input is expected to end
 * in a failure whose text Refusal or FailureOf returns, an empty string standing for no failure.
 */
#include "game/movies/MovieFixture.h"

#include "game/gui/TextFonts.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/Control.h"
#include "game/movies/subtitles/MovieTextControls.h"
#include "game/movies/subtitles/MovieTextDiv.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

class MovieTextControlTest : public MovieTextureTest {
protected:
    void SetUp() override
    {
        MovieTextureTest::SetUp();
        // Done before a test builds anything, so that CreateControl can find the control by the
        // name of its XML element.
        RegisterMovieTextControls();
    }

    static ObjectSmartPointer<Control> Build(const std::string& text)
    {
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(text);
        ObjectSmartPointer<XmlElement> element(document->GetRootElement());
        return CreateControl(ObjectWeakPointer<Control>(), element);
    }

    // The red channel of a scene point after drawing the control.
    int Shown(ObjectSmartPointer<Control>& control, int x, int y)
    {
        Frame frame = DrawFrame([&] { control->Draw(); });
        // Scene pixels are 0xRRGGBB, so the shift by 16 leaves red in the low byte. With white
        // text on black, red measures opacity: 0 is hidden, 127 about half, 255 full.
        return int((frame.Scene(x, y) >> 16) & 0xFF);
    }
};

} // namespace

// Two words of four letters take 20 + 3 + 20 = 43 of the 50 and a third would need 66, so the
// first case breaks after the second word. Twelve letters take 60 and overflow even an empty line.
// In the multi-byte case a letter is two bytes but counts once; counted by bytes, two words would
// need 83 and could not share a line. The wide span would fit at 38 if measured in "narrow", so
// its break shows that the span's own font is used.
TEST(MovieTextBreakTest, WrapsAtBlanksKeepingSpansWhole)
{
    AddTextTestFonts();
    struct Case {
        const char* name;
        const char* text;
        Lines lines;
    };
    // "narrow": letters 5 wide, blanks 3; the width is 50.
    const Case cases[] = {
        {"words that do not fit start the next line without their blank",
         "aaaa bbbb cccc dddd",
         {"aaaa bbbb", "cccc dddd"}},
        {"control characters are blanks", "aaaa\nbbbb\tcccc", {"aaaa bbbb", "cccc"}},
        {"a brace that opens no span only ends the word", "aa{bb", {"aa bb"}},
        {"a span crossing two breaks is closed and opened on each line",
         "aaaa {span dy='1'}bbbb cccc dddd eeee{/span} ffff",
         {"aaaa {span dy='1'} bbbb{/span}", "{span dy='1'}cccc dddd{/span}", "{span dy='1'}eeee{/span}  ffff"}},
        {"a span's last word on the next line takes the whole span with it",
         "aaaa bbbb {span dy='1'}cccc{/span}",
         {"aaaa bbbb ", "{span dy='1'}cccc{/span} "}},
        {"a span's first word on the next line opens it there",
         "aaaa bbbb {span dy='1'}cccccc dd{/span}",
         {"aaaa bbbb ", "{span dy='1'}cccccc dd{/span} "}},
        {"a first word wider than the line stands alone", "aaaaaaaaaaaa bb", {"aaaaaaaaaaaa", "bb"}},
        {"so does one in the middle", "aa bbbbbbbbbbbb cc", {"aa", "bbbbbbbbbbbb", "cc"}},
        {"words of several bytes a character",
         "\xD0\x96\xD0\x96\xD0\x96\xD0\x96 \xD0\x96\xD0\x96\xD0\x96\xD0\x96"
         " \xD0\x96\xD0\x96\xD0\x96\xD0\x96",
         {"\xD0\x96\xD0\x96\xD0\x96\xD0\x96 \xD0\x96\xD0\x96\xD0\x96\xD0\x96", "\xD0\x96\xD0\x96\xD0\x96\xD0\x96"}},
        {"a span in a wider font measures its words in it",
         "aaaa {span fontName='wide'}bbb{/span}",
         {"aaaa ", "{span fontName='wide'}bbb{/span} "}},
    };
    // At scale 1 "aaaa bbbb" is 43 wide and would stay whole; the check after the loop doubles
    // each word to 40, so one fits in 50 but two do not.
    for (const Case& c : cases)
        EXPECT_EQ(MovieTextDiv::BreakText(c.text, 50, "narrow", 1.0f), c.lines) << c.name;
    // The base scale widens every word outside spans.
    EXPECT_EQ(MovieTextDiv::BreakText("aaaa bbbb", 50, "narrow", 2.0f), (Lines{"aaaa", "bbbb"}));
}

TEST(MovieTextBreakTest, BrokenMarkUpIsFatal)
{
    AddTextTestFonts();
    // A span closed before it opens, a span tag with no end, and a span never closed.
    for (const char* text : {"aa{/span} bb", "aa {span dy='1' bb", "aa {span dy='1'}bb"})
        EXPECT_EQ(Refusal([&] { MovieTextDiv::BreakText(text, 50, "narrow", 1.0f); }),
                  "Assertion failed in MovieTextDiv.cpp")
            << text;
}

TEST_F(MovieTextControlTest, BlocksFadeInAndOutAroundTheirTimes)
{
    // The block is centred on x 400 and on half the control's y.
    ObjectSmartPointer<Control> control = Build("<MovieTextControl><position x='0' y='110'/>"
                                                "<div startTime='2' hideTime='5' fontName='box16'><line>A</line></div>"
                                                "</MovieTextControl>");
    struct Step {
        float until;
        int shown;
    };
    // Both fades last 0.4 and lie outside the start but inside the end: in from 1.6 to 2.0, out
    // from 4.6 to 5.0. At 1.8 the block is (1.8 - 1.6) / 0.4 = half visible, hence 127.
    const Step steps[] = {
        {1.5f, 0}, {1.6f, 0}, {1.8f, 127}, {2.0f, 255}, {3.0f, 255}, {4.6f, 255}, {4.8f, 127}, {5.0f, 0}, {6.0f, 0},
    };
    float time = 0;
    for (const Step& step : steps) {
        // Update takes the time passed, while the steps hold absolute times, so they must stay in
        // ascending order.
        control->Update(step.until - time);
        time = step.until;
        EXPECT_NEAR(Shown(control, 400, 55), step.shown, 2) << step.until;
    }
}

TEST_F(MovieTextControlTest, TextStandsCentredUnderThePicture)
{
    // Two lines of 16: 32 high around y 55; "ЖЖ" is 14 wide around x 400.
    ObjectSmartPointer<Control> control =
        Build("<MovieTextControl><position x='0' y='110'/>"
              "<div startTime='0' hideTime='9' fontName='box16'><line>A</line><line>\xD0\x96\xD0\x96</line></div>"
              "</MovieTextControl>");
    control->Update(1.0f);
    Frame frame = DrawFrame([&] { control->Draw(); });
    auto lit = [&](int x, int y) { return frame.Scene(x, y) == 0xFFFFFFu; };
    // The scene's y runs upwards: the block covers 39 to 71, with "A" in the upper 16 rows and the
    // second line in the lower 16. Row 72 is just above it.
    EXPECT_TRUE(lit(400, 62));
    EXPECT_FALSE(lit(400, 72));
    // "ЖЖ" below: 393..398 and 400..405, the track between.
    EXPECT_TRUE(lit(395, 45));
    EXPECT_FALSE(lit(399, 45));
    EXPECT_TRUE(lit(402, 45));
    // One row below the block's lower edge, 55 - 16 = 39.
    EXPECT_FALSE(lit(395, 38));
}

TEST_F(MovieTextControlTest, EachBlockSpeaksWhenItStarts)
{
    // The samples are not loaded: playing one is a failure that shows when it starts.
    ObjectSmartPointer<Control> control =
        Build("<MovieTextControl><position x='0' y='110'/>"
              "<div startTime='1' hideTime='2' speech='first voice' fontName='box16'><line>A</line></div>"
              "<div startTime='1.5' hideTime='3' speech='second voice' fontName='box16'><line>A</line></div>"
              "<div startTime='4' hideTime='5' fontName='box16'><line>A</line></div>"
              "</MovieTextControl>");
    const std::string played = "Assertion failed in SoundSystemImpl.cpp";
    // The clock reads 0.9, 1.1, 1.6, 2.1, 3.6 and 8.6 after the six updates. At 1.6 the second
    // block's start has passed, but the first holds the turn until 2, so nothing is played. That
    // silence also shows that a speech which failed to play is not tried again on the next update.
    EXPECT_EQ(Refusal([&] { control->Update(0.9f); }), "");
    EXPECT_EQ(Refusal([&] { control->Update(0.2f); }), played);
    EXPECT_EQ(Refusal([&] { control->Update(0.5f); }), "");
    // Past the first block's end the second, already started, speaks at once.
    EXPECT_EQ(Refusal([&] { control->Update(0.5f); }), played);
    // A block without speech says nothing; after the last one nothing changes.
    EXPECT_EQ(FailureOf([&] { control->Update(1.5f); }), "");
    EXPECT_EQ(FailureOf([&] { control->Update(5.0f); }), "");
    EXPECT_EQ(Shown(control, 400, 55), 0);
}

TEST_F(MovieTextControlTest, BlockTextMayComeFromATemplate)
{
    ObjectSmartPointer<XmlDocumentRead> document = ReadText("<div fontName='box16'><line>A</line></div>");
    // The template supplies the font and the lines, while the div that names it keeps its own
    // start and hide times.
    TemplateLib::RegisterTemplate("subtitle one", ObjectSmartPointer<XmlElement>(document->GetRootElement()));
    ObjectSmartPointer<Control> control =
        Build("<MovieTextControl><position x='0' y='110'/>"
              "<div startTime='0' hideTime='9' resourceName='subtitle one'/></MovieTextControl>");
    control->Update(1.0f);
    EXPECT_EQ(Shown(control, 400, 55), 255);
    control = ObjectSmartPointer<Control>();
    // Templates are registered through static calls and would outlive this test, so the name is
    // removed once the control using it has been released.
    TemplateLib::UnregisterTemplate("subtitle one");
}

TEST_F(MovieTextControlTest, MissingPartsAreFatal)
{
    struct Case {
        const char* text;
        const char* failure;
    };
    const Case cases[] = {
        {"<MovieTextControl><position x='0' y='110'/></MovieTextControl>", "Assertion failed in MovieTextControl.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Build(c.text); }), c.failure) << c.text;
    // Each text lacks one required attribute, in turn startTime, hideTime and fontName. Only the
    // presence of a failure is checked here, not its wording.
    for (const char* text :
         {"<MovieTextControl><div hideTime='1' fontName='box16'><line>A</line></div></MovieTextControl>",
          "<MovieTextControl><div startTime='1' fontName='box16'><line>A</line></div></MovieTextControl>",
          "<MovieTextControl><div startTime='0' hideTime='1'><line>A</line></div></MovieTextControl>"})
        EXPECT_NE(FailureOf([&] { Build(text); }), "") << text;
}

} // namespace CZ_TEST_FILE
