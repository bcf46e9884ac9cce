/*
 * Follows bitmap fonts from a metrics table and a picture through the device to pixels in a
 * finished frame. A test writes both font files into its folder, or copies a baked font there,
 * builds a BitmapFont from the name and adds it to the device. It then reads glyph boxes and text
 * widths inside the device, or draws between StartFrame and FinishFrame and looks at the scene.
 * The font has to be added and then selected with SetFont before text is built or drawn.
 */
#include "game/media/fonts/BitmapFont.h"
#include "platform/d3d8/DrawStatistics.h"
#include "support/RenderDeviceInside.h"

#include "../DeviceFixture.h"
#include "../PictureWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace CZ_TEST_FILE {

namespace {

// With a side of 64, texture coordinates such as 16 / 64 and 24 / 64 are exact in floating point.
const int PICTURE_SIDE = 64;
// Scene pixels are compared with these values whole, so they carry no alpha bits.
const std::uint32_t WHITE = 0xFFFFFFu;
const std::uint32_t BLACK = 0x000000u;
const int SCENE_WIDTH_PIXELS = 800;

// A font whose picture is opaque white everywhere, so every drawn glyph box is
// plain white: "A" (A 2, B 10, C 3) and "B" (A 0, B 8, C 0), 16 high, no
// padding. The file's y of 11 puts both cells at rows 48..63 from the bottom.
const char* const HEADER = "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = 2\n";
// The blank before the line end belongs to the format: a glyph line without it is refused. With y
// at 11 the cell already reaches the picture's top row, so a smaller y puts it past the edge.
const char* const GLYPH_A = "char = 65; A = 2; B = 10; C = 3; x = 0; y = 11; \n";
const char* const GLYPH_B = "char = 66; A = 0; B = 8; C = 0; x = 16; y = 11; \n";

// Four samples of 255 for each pixel make it white and opaque. The cast comes first so that the
// whole product is computed as size_t.
void WriteWhitePicture(const std::string& path, int width, int height)
{
    pictures::PngSpec spec{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
    spec.samples.assign(std::size_t(width) * height * 4, 255);
    pictures::WritePng(path, spec);
}

class BitmapFontTest : public DeviceTest {
protected:
    // Font names stay registered for the whole run: every test takes its own.
    static std::string UniqueName(const std::string& base)
    {
        // One counter serves all base names for the whole run, so two fonts from the same base get
        // different numbers even in different tests.
        static int serial = 0;
        return base + std::to_string(++serial);
    }

    // The picture and the table share one name and differ only in extension, because BitmapFont is
    // given just the name and the folder. The name is returned, not a path.
    std::string WriteFont(const std::string& metrics, int width = PICTURE_SIDE, int height = PICTURE_SIDE)
    {
        std::string name = UniqueName("test");
        WriteWhitePicture(folder.File(name + ".png"), width, height);
        TempDir::Write(folder.File(name + ".txt"), metrics);
        return name;
    }

    // The baked font of the build under a name of this test.
    std::string CopyBakedFont(const std::string& baked)
    {
        std::string name = UniqueName(baked);
        // CZ_BAKED_FONTS is joined directly to the file name, so it must end in a separator.
        // copy_file throws if the source is missing or the target exists; the fresh name rules out
        // the second.
        for (const char* extension : {".png", ".txt"})
            std::filesystem::copy_file(std::string(CZ_BAKED_FONTS) + baked + extension, folder.File(name + extension));
        return name;
    }
};

TEST_F(BitmapFontTest, ABakedFontLoadsTheCodePagesAndMeasuresAsDrawn)
{
    std::string name = CopyBakedFont("ss");
    // The second argument is the gap between characters, the third the width of a space. Here -1
    // for the space gives a quarter of the font height, as checked below.
    BitmapFont font(name, 1, -1, folder.Folder());
    device.AddFont(font);
    const DeviceFont& loaded = RenderDeviceInside::Fonts(device).at(name);

    // Latin, Western European and Cyrillic letters, the euro sign and the digits.
    for (int code : {int('0'), int('9'), int('a'), 0xE9, 0x20AC, 0x416, 0x44F})
        EXPECT_TRUE(loaded.IsCharSet(code)) << code;
    EXPECT_FALSE(loaded.IsCharSet(32));
    EXPECT_GT(font.GetFontHeight(), 0);
    EXPECT_EQ(font.GetSpaceWidth(), font.GetFontHeight() / 4);

    // Looks the glyph up as the device stores it, by way of an index from character code to glyph.
    // Meant only for codes that have a glyph.
    auto advance = [&](int code) {
        const DeviceGlyph& g = loaded.chars[std::size_t(loaded.charOffsets[std::size_t(code)])];
        return g.A + g.B + g.C;
    };
    // The space counts as a character with its own gap after it. The drawn width leaves out the
    // gap after the last character while GetTextWidth keeps it, hence the + 1 in the checks that
    // follow.
    int drawnWidth = advance('a') + 1 + font.GetSpaceWidth() + 1 + advance('b');
    EXPECT_EQ(device.GetTextWidth(name, "a b"), drawnWidth + 1);
    // The literal is split because a hex escape takes in every hex digit after it: written in one
    // piece, the b would become part of the \xA0.
    EXPECT_EQ(device.GetTextWidth(name, "a\xC2\xA0"
                                        "b"),
              drawnWidth + 1)
        << "a no-break space advances as a space";
    // A space moves the position but makes no quad, so three characters give two glyphs.
    device.SetFont(name);
    device.BuildTextVertices("a b");
    EXPECT_EQ(RenderDeviceInside::TextWidth(device), drawnWidth);
    EXPECT_EQ(RenderDeviceInside::GlyphCount(device), 2);
    // The bytes are one three-byte UTF-8 character and the control character 1. Neither has a
    // glyph, and neither adds a width or even a gap.
    EXPECT_EQ(device.GetTextWidth(name, "\xE4\xB8\x80\x01"), 0) << "characters without glyphs";
    EXPECT_EQ(device.GetFontHeight(name), font.GetFontHeight());

    std::string boom = CopyBakedFont("boom");
    BitmapFont messages(boom, 0, -1, folder.Folder());
    EXPECT_GT(messages.GetCharCount(), 300) << "the other baked font holds both code pages too";
}

TEST_F(BitmapFontTest, MetricsGiveTheGlyphsTheirCellsInThePicture)
{
    std::string name = WriteFont(std::string(HEADER) + GLYPH_A + GLYPH_B + "");
    BitmapFont font(name, 1, 0, folder.Folder());
    EXPECT_EQ(font.GetFontHeight(), 16);
    EXPECT_EQ(font.GetSpaceWidth(), 4) << "spaceSize 0 gives a quarter of the height";
    int code, a, b, c, x, y;
    // Indices follow the order of the glyph lines, so index 1 is "B". The last valid index is the
    // count less one, and index 2 is refused below.
    font.GetCharInfo(1, code, a, b, c, x, y);
    EXPECT_EQ(code, 66);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 48);
    EXPECT_EQ(Refusal([&] { font.GetCharInfo(2, code, a, b, c, x, y); }), "Assertion failed in BitmapFont.cpp");

    device.AddFont(font);
    const DeviceGlyph& glyph = RenderDeviceInside::Fonts(device).at(name).GetChar('B');
    // "B" starts at column 16 and is 8 wide, so it ends at 24. Its cell runs from row 48 to 48 +
    // 16 = 64, the top edge, which is 1.0.
    EXPECT_FLOAT_EQ(glyph.uLeft, 16.0f / 64);
    EXPECT_FLOAT_EQ(glyph.uRight, 24.0f / 64);
    EXPECT_FLOAT_EQ(glyph.vBottom, 48.0f / 64);
    EXPECT_FLOAT_EQ(glyph.vTop, 1.0f);

    // A positive space size is taken as it is, in place of the quarter of the height.
    BitmapFont spaced(WriteFont(std::string(HEADER) + GLYPH_A + GLYPH_B), 1, 7, folder.Folder());
    EXPECT_EQ(spaced.GetSpaceWidth(), 7);
}

// The width of 24 comes from "A" advancing 2 + 10 + 3 = 15, a gap of 1, and "B" adding 8. Each
// DrawString below differs in one setting and has its own place on the scene, so a lit pixel
// belongs to one call only.
TEST_F(BitmapFontTest, DrawnTextCoversItsBoxAndAlignmentMovesIt)
{
    std::string name = WriteFont(std::string(HEADER) + GLYPH_A + GLYPH_B);
    BitmapFont font(name, 1, -1, folder.Folder());
    device.AddFont(font);
    std::string alias = UniqueName("alias");
    device.AddFontAlias(alias, name);

    StartFrame();
    device.SetFont(name);
    // "AB" is 24 wide: "A" covers 2..12, "B" 16..24, both 0..16 high.
    device.DrawString(100, 200, "AB", 1.0f, 0, false);
    // Alignment 1 ends the text at x: it starts at 300 - 24 = 276, and "A" with its 2 blank
    // columns lights up from 278.
    device.DrawString(FPoint(300.0f, 200.0f), "AB", 1.0f, 1, false);
    // Alignment 2 centres the text on x: it starts at 400 - 12 = 388, "A" begins at 390 and "B"
    // ends at 412.
    device.DrawString(Point(400, 200), "AB", 1.0f, 2, false);
    // The last argument centres the height on y, so the box of 16 runs from 300 - 8 = 292 to 308.
    device.DrawString(500, 300, "AB", 1.0f, 0, true);
    // The scale applies to offsets as well as sizes: "A" covers 100 + 2 * 2 = 104 to 100 + 2 * 12
    // = 124 and is 32 high.
    device.DrawString(100, 400, "AB", 2.0f, 0, false);
    device.SetFont(alias);
    device.DrawString(600, 100, "A", 1.0f, 0, false);
    device.DrawString(700, 100, "\x01", 1.0f, 0, false);
    // The count belongs to the text built last, which had no glyph to show, and not to all the
    // draws of the frame.
    EXPECT_EQ(RenderDeviceInside::GlyphCount(device), 0);
    Frame frame = FinishFrame();

    struct Case {
        int x, y;
        std::uint32_t colour;
        const char* what;
    };
    // Boxes include their first pixel and exclude their end, so the cases come in pairs on both
    // sides of an edge: 111 is lit and 112 is dark. Here y grows upwards.
    const Case cases[] = {
        {102, 200, WHITE, "left: A's lower left"},
        {111, 215, WHITE, "left: A's upper right"},
        {101, 205, BLACK, "left: before A"},
        {112, 205, BLACK, "left: between A and B"},
        {116, 205, WHITE, "left: B"},
        {124, 205, BLACK, "left: after B"},
        {105, 216, BLACK, "left: above the box"},
        {105, 199, BLACK, "left: below the box"},
        {299, 205, WHITE, "right: ends at x"},
        {300, 205, BLACK, "right: nothing past x"},
        {278, 205, WHITE, "right: A moved by the width"},
        {277, 205, BLACK, "right: before A"},
        {390, 205, WHITE, "centre: A at x - 12"},
        {389, 205, BLACK, "centre: before A"},
        {411, 205, WHITE, "centre: B ends at x + 12"},
        {412, 205, BLACK, "centre: after B"},
        {502, 292, WHITE, "vertical: box from y - 8"},
        {502, 291, BLACK, "vertical: below the box"},
        {502, 307, WHITE, "vertical: to y + 8"},
        {502, 308, BLACK, "vertical: above the box"},
        {104, 400, WHITE, "scaled: A from 2 x 2"},
        {123, 431, WHITE, "scaled: A to 12 x 2, 32 high"},
        {124, 410, BLACK, "scaled: gap"},
        {104, 432, BLACK, "scaled: above"},
        {602, 105, WHITE, "alias: the same glyphs"},
        {700, 105, BLACK, "no glyph, nothing drawn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame.Scene(c.x, c.y), c.colour) << c.what;
}

// The baked table saved with Windows line ends reads as the same table.
TEST_F(BitmapFontTest, MetricsWithWindowsLineEndsReadTheSame)
{
    std::string name = CopyBakedFont("ss");
    std::string windows = UniqueName("crlf");
    // Only the table differs between the two fonts; the picture is an exact copy.
    std::filesystem::copy_file(folder.File(name + ".png"), folder.File(windows + ".png"));
    std::string crlf;
    // Puts a carriage return before every line feed, on the understanding that the baked table has
    // bare line feeds.
    for (char c : TempDir::Read(folder.File(name + ".txt")))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    TempDir::Write(folder.File(windows + ".txt"), crlf);

    BitmapFont lineFeeds(name, 1, -1, folder.Folder());
    BitmapFont read(windows, 1, -1, folder.Folder());
    EXPECT_EQ(read.GetFontHeight(), lineFeeds.GetFontHeight());
    ASSERT_EQ(read.GetCharCount(), lineFeeds.GetCharCount());
    // Without this, two tables that both failed to give any glyphs would pass as equal.
    EXPECT_GT(read.GetCharCount(), 300);
    for (int i = 0; i < read.GetCharCount(); ++i) {
        int expected[6];
        int got[6];
        lineFeeds.GetCharInfo(i, expected[0], expected[1], expected[2], expected[3], expected[4], expected[5]);
        read.GetCharInfo(i, got[0], got[1], got[2], got[3], got[4], got[5]);
        // Compares the code, the three widths and the position in one go; the index in the message
        // tells which glyph differs.
        EXPECT_TRUE(std::equal(got, got + 6, expected)) << "glyph " << i;
    }
}

TEST_F(BitmapFontTest, BrokenMetricsNameTheFileAndTheLine)
{
    struct Case {
        std::string metrics;
        const char* check;
        int line;
    };
    std::string glyphs = std::string(GLYPH_A) + GLYPH_B;
    // The second glyph line ends right after its last semicolon, without the blank the format asks
    // for.
    std::string noTrailingBlank = std::string(HEADER) + GLYPH_A + "char = 66; A = 0; B = 8; C = 0; x = 16; y = 11;\n";
    const Case cases[] = {
        {std::string("ascent = 0\n") + (HEADER + 11) + glyphs, "0 < value && value <= bitmapHeight", 1},
        {"ascent: 12\n", "String::IsHeadCut", 1},
        {"ascent = 12\ndescent = 4\nheight = 17\nxOffset = 0\nyOffset = 0\nnumChars = 2\n" + glyphs,
         "_fontHeight == ascent + descent + 2 * _yOffset", 6},
        {noTrailingBlank, "== \" \"", 8},
        {std::string(HEADER) + "char = 32; A = 0; B = 8; C = 0; x = 16; y = 11; \n", "value != 32", 7},
        {std::string(HEADER) + GLYPH_A + "char = 66; A = 0; B = 8 C = 0; x = 16; y = 11; \n", "String::IsHeadCut", 8},
        {std::string(HEADER) + GLYPH_A + "char = 66; A = 0; B = 8; C = 0; x = 60; y = 11; \n",
         "i->x + i->bWidth <= bitmapWidth", 8},
        {std::string(HEADER) + GLYPH_A + "char = 66; A = 0; B = 8; C = 0; x = -4; y = 11; \n", "i->x >= 0", 8},
        {std::string(HEADER) + GLYPH_A + "char = 66; A = 0; B = 8; C = 0; x = 16; y = 2; \n",
         "i->y + _fontHeight <= bitmapHeight", 8},
        {std::string(HEADER) + glyphs + "char = 67;\n", "== \"\"", 9},
        {std::string(HEADER) + GLYPH_A, "String::IsHeadCut", 8},
        // A carriage return that no line feed follows ends no line.
        {std::string(HEADER) + "char = 65; A = 2;\r B = 10; C = 3; x = 0; y = 11; \n" + GLYPH_B, "c != 13", 7},
    };
    for (const Case& c : cases) {
        std::string name = WriteFont(c.metrics);
        // The constructor reads and checks the metrics, so building the font is all it takes to
        // fail.
        std::string text = FailureText([&] { BitmapFont font(name, 1, -1, folder.Folder()); });
        EXPECT_NE(text.find(c.check), std::string::npos) << text;
        EXPECT_NE(text.find(folder.File(name + ".txt") + ", line " + std::to_string(c.line)), std::string::npos)
            << text;
    }

    // The metrics are good and both cells fit into 48 columns, so it is the picture's own width
    // that is refused.
    std::string wide = WriteFont(std::string(HEADER) + glyphs, 48, 64);
    EXPECT_EQ(Refusal([&] { BitmapFont font(wide, 1, -1, folder.Folder()); }), "Assertion failed in BitmapFont.cpp");
}

TEST_F(BitmapFontTest, FontNamesAreCheckedAndTheBufferTakesATextIn333GlyphPieces)
{
    std::string name = WriteFont(std::string(HEADER) + GLYPH_A + GLYPH_B);
    BitmapFont font(name, 0, -1, folder.Folder());
    device.AddFont(font);
    // A name can be added only once, even for the very same font.
    EXPECT_EQ(Refusal([&] { device.AddFont(font); }), "Assertion failed in RenderDeviceText.cpp");
    // An alias must point to a font that is already known.
    EXPECT_EQ(Refusal([&] { device.AddFontAlias(UniqueName("alias"), "no such font"); }),
              "Assertion failed in RenderDeviceText.cpp");
    EXPECT_EQ(Refusal([&] { device.SetFont("no such font"); }), "Assertion failed in RenderDeviceText.cpp");
    EXPECT_EQ(Refusal([&] { device.GetTextWidth("no such font", "A"); }), "Assertion failed in RenderDeviceText.cpp");

    device.SetFont(name);
    // The font's gap is 0 and "B" advances by 8, so the width is a plain multiple of 8: 333 glyphs
    // give 2664.
    device.BuildTextVertices(std::string(333, 'B'));
    EXPECT_EQ(RenderDeviceInside::GlyphCount(device), 333);
    EXPECT_EQ(RenderDeviceInside::TextWidth(device), 333 * 8);
    // A longer text measures whole; its first piece fills the buffer.
    EXPECT_EQ(Refusal([&] { device.BuildTextVertices(std::string(334, 'B')); }), "");
    // The 334th glyph adds to the measured width, 2672, but not to the vertices in the buffer.
    EXPECT_EQ(RenderDeviceInside::GlyphCount(device), 333);
    EXPECT_EQ(RenderDeviceInside::TextWidth(device), 334 * 8);
}

// A text of many times the buffer's glyphs (a name of 5,000 letters read from
// the store) is drawn whole, piece after piece, each piece going on where the
// one before it ended; alignment uses the whole text's width.
TEST_F(BitmapFontTest, ATextLongerThanTheBufferIsDrawnWholeInPieces)
{
    // 5000 glyphs make 15 full pieces of 333, which is 4995, and a last piece of 5.
    const int glyphs = 5000;
    const int glyphWidth = 8;
    std::string name = WriteFont(std::string(HEADER) + GLYPH_A + GLYPH_B);
    BitmapFont font(name, 0, -1, folder.Folder());
    device.AddFont(font);
    const std::string text(std::size_t(glyphs), 'B');

    StartFrame();
    device.SetFont(name);
    // Taking the statistics also starts them afresh: this call drops what was drawn before, so the
    // next one covers the single "B" alone.
    d3d8::TakeDrawStatistics();
    device.DrawString(400, 400, "B", 1.0f, 0, false);
    // The area of one full-size glyph is the unit for the expected sum at the end.
    const double oneGlyph = d3d8::TakeDrawStatistics().coveredScreens;
    // Its first 100 glyphs from the left edge, its last 100 up to the right
    // one, and all of it shrunk to 0.02 of its size (800 wide).
    EXPECT_EQ(Refusal([&] { device.DrawString(0, 100, text, 1.0f, 0, false); }), "");
    // The text is 5000 * 8 = 40000 wide, so right alignment at 800 starts it at -39200. It ends at
    // the scene's edge only if the whole width was used and not that of one piece.
    EXPECT_EQ(Refusal([&] { device.DrawString(800, 300, text, 1.0f, 1, false); }), "");
    const float shrink = 0.02f;
    EXPECT_EQ(Refusal([&] { device.DrawString(0, 500, text, shrink, 0, false); }), "");
    const double covered = d3d8::TakeDrawStatistics().coveredScreens;
    Frame frame = FinishFrame();

    int unlit = 0;
    // The rows are the lowest and the highest of each 16 high line of text. One dark pixel would
    // mean a gap or a shift where glyphs or pieces meet.
    for (int y : {100, 115, 300, 315})
        for (int x = 0; x < SCENE_WIDTH_PIXELS; ++x)
            unlit += frame.Scene(x, y) == WHITE ? 0 : 1;
    EXPECT_EQ(unlit, 0) << "the glyphs of the first and the last piece lie edge to edge";
    // The quads of every glyph were drawn: the hundred glyphs of each of the
    // two texts in the window, and all of the shrunk one.
    const int inWindow = SCENE_WIDTH_PIXELS / glyphWidth;
    // Area shrinks with the square of the scale: 5000 * 0.02 * 0.02 = 2 glyphs. With 800 / 8 = 100
    // visible glyphs in each of the full-size texts, that makes 202 glyph areas.
    const double expected = (2 * inWindow + glyphs * shrink * shrink) * oneGlyph;
    EXPECT_NEAR(covered, expected, expected * 0.01);
}

} // namespace

} // namespace CZ_TEST_FILE
