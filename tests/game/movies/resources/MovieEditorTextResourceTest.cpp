/*
 * Tests blocks of text described in XML: how their strings are split, how a table gathers them
 * from files under unique ids, and how a block is measured and rendered to a texture. The fixture
 * either parses a block straight from a string or writes a file of blocks to a temporary folder
 * and hands back its path. Layout happens inside CreateTexture, so the tests render a block before
 * they ask for its line count, width or height. Expected sizes are built from the constants of the
 * test font, and its glyphs are then looked for in the pixels.
 */
#include "game/movies/MovieFixture.h"

#include "game/core/objects/ObjectSmartPointer.h"
#include "game/movies/resources/MovieEditorTextResource.h"
#include "game/movies/resources/MovieEditorTextTable.h"
#include "game/movies/resources/SplitString.h"
#include "support/Backslashed.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Holds a rendered picture for one scope. The destructor body runs before the smart pointer member
// is destroyed, so Release still has a picture to work on. Initialise it in place with braces: a
// copy would call Release once more from its own destructor.
struct RenderedText {
    ObjectSmartPointer<RectangleTexture> picture;
    ~RenderedText()
    {
        if (picture != NULL)
            picture->Release();
    }
};

class MovieTextResourceTest : public MovieTextureTest {
protected:
    // The block the text describes, laid out and rendered.
    ObjectSmartPointer<MovieEditorTextResource> Block(const std::string& text)
    {
        // This handle to the document ends with the function, while layout runs later, in
        // CreateTexture. The tests therefore rely on the resource keeping what it needs of the
        // element.
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(text);
        return ObjectSmartPointer<MovieEditorTextResource>(
            new MovieEditorTextResource(ObjectWeakPointer<XmlElement>(document->GetRootElement())));
    }

    std::string WriteTextFile(const std::string& name, const std::string& blocks)
    {
        std::string path = folder.File(name);
        TempDir::Write(path, "<texts>" + blocks + "</texts>");
        return path;
    }
};

} // namespace

TEST(SplitStringTest, PiecesBetweenDelimiters)
{
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // Empty pieces at the start and in the middle are dropped, but one delimiter after a piece at
    // the very end leaves an empty piece: "a\n" gives "a" and "", while "a\n\n" gives just "a".
    // Text made of nothing but delimiters gives no pieces.
    const Case cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\n\nb", {"a", "b"}},
        {"\na", {"a"}},
        {"a\n", {"a", ""}},
        {"a\n\n", {"a"}},
        {"", {}},
        {"\n\n", {}},
        {"\n", {}},
        {"one line", {"one line"}},
    };
    for (const Case& c : cases) {
        // The list starts with an element of its own to show that SplitString appends and does not
        // clear what the caller already has.
        std::vector<std::string> pieces{"kept"};
        SplitString(c.text, "\n", pieces);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << c.text;
    }
    // The second argument is a set of single characters, not one long delimiter: the comma and the
    // semicolon both split here, and the last comma leaves the empty piece.
    std::vector<std::string> either;
    SplitString(",a;;b,", ",;", either);
    EXPECT_EQ(either, (std::vector<std::string>{"a", "b", ""}));
}

TEST_F(MovieTextResourceTest, TextFilesFillTheTableOnceByUniqueIds)
{
    MovieEditorTextTable table;
    std::string first = WriteTextFile("first.xml", "<text id='intro'><text font='box16' text='A'/></text>"
                                                   "<other id='ignored'/>"
                                                   "<text id='intro'><text font='box16' text='AB'/></text>"
                                                   "<text id='main title'><text font='box16' text='B'/></text>");
    std::string second = WriteTextFile("second.xml", "<text id='intro'><text font='box16' text='AA'/></text>");
    // The first file is listed twice but read once. Its blocks become intro, intro1 and
    // main_title, and the second file's block becomes intro2; a repeated read would add intro3. A
    // blank in an id turns into an underscore, so the spelling with the blank finds nothing.
    EXPECT_TRUE(table.LoadTexts({first, second, first}, false));
    for (const char* id : {"intro", "intro1", "intro2", "main_title"})
        EXPECT_TRUE(table.HasText(id)) << id;
    EXPECT_FALSE(table.HasText("intro3"));
    EXPECT_FALSE(table.HasText("ignored"));
    EXPECT_FALSE(table.HasText("main title"));
    // The first block keeps its id; the twins follow in reading order.
    RenderedText intro{table.GetText("intro")->CreateTexture(100, 0)};
    RenderedText twin{table.GetText("intro2")->CreateTexture(100, 0)};
    // The widths tell the twins apart: intro holds "A" from the first file, intro2 holds "AA" from
    // the second. They are known here because both blocks were rendered above.
    EXPECT_EQ(table.GetText("intro").DynamicCast<MovieEditorTextResource>()->GetWidth(), A_WIDTH + FONT_TRACK);
    EXPECT_EQ(table.GetText("intro2").DynamicCast<MovieEditorTextResource>()->GetWidth(), 2 * (A_WIDTH + FONT_TRACK));

    // A file already read is not read again until the table is emptied.
    EXPECT_TRUE(table.LoadTexts({second}, false));
    EXPECT_FALSE(table.HasText("intro3"));
    // Clear forgets the files read as well as the texts, otherwise the load below would skip the
    // second file and leave intro missing.
    table.Clear();
    EXPECT_FALSE(table.HasText("intro"));
    // Paths as the data writes them, with backslashes.
    EXPECT_TRUE(table.LoadTexts({Backslashed(second)}, false));
    EXPECT_TRUE(table.HasText("intro"));
    EXPECT_EQ(Refusal([&] { table.GetText("missing"); }), "Assertion failed in MovieEditorTextTable.cpp");
}

TEST_F(MovieTextResourceTest, KeepGoingLeavesOutWhatFails)
{
    MovieEditorTextTable table;
    // The first block has no id and fails, yet the good one after it in the same file must still
    // arrive. The result is false as soon as something was left out.
    std::string blocks = WriteTextFile("blocks.xml", "<text><text font='box16' text='A'/></text>"
                                                     "<text id='good'><text font='box16' text='A'/></text>");
    std::string broken = folder.File("broken.xml");
    TempDir::Write(broken, "<texts><text id='x'>");
    EXPECT_FALSE(table.LoadTexts({blocks, broken}, true));
    EXPECT_TRUE(table.HasText("good"));
    EXPECT_FALSE(table.HasText("x"));
    // Without keepGoing the first failure is the program's end.
    MovieEditorTextTable strict;
    EXPECT_NE(FailureOf([&] { strict.LoadTexts({blocks}, false); }), "");
}

TEST_F(MovieTextResourceTest, LayoutMeasuresLinesAndAdvances)
{
    struct Case {
        const char* name;
        const char* block;
        int lines;
        int width;
        int height;
    };
    // The track is added after the last character of a line too, so a line of n letters A is n * a
    // wide.
    const int a = A_WIDTH + FONT_TRACK;
    const int ab = a + B_ADVANCE + FONT_TRACK;
    // Newlines are written as &#10; because an XML parser turns a literal newline inside an
    // attribute into a blank. Heights show how factors combine: 1.5 for the block times 0.5 for
    // the group makes 0.75, so a line of 16 becomes 12. In the wrapped case the blanks at the
    // breaks add nothing to the width.
    const Case cases[] = {
        {"two lines at scale 2", "<text id='t'><text font='box16' text='A&#10;AB' scale='2'/></text>", 2, 2 * ab,
         2 * 32},
        {"line heights of group and block multiply",
         "<text id='t' height='1.5'><text font='box16' text='A&#10;A' height='0.5'/></text>", 2, a, 2 * 12},
        {"one newline at the end adds an empty line", "<text id='t'><text font='box16' text='A&#10;'/></text>", 2, a,
         2 * FONT_HEIGHT},
        {"two add none", "<text id='t'><text font='box16' text='A&#10;&#10;'/></text>", 1, a, FONT_HEIGHT},
        {"a string without content is an empty line", "<text id='t'><string font='box16'/></text>", 1, 0, FONT_HEIGHT},
        {"groups in order",
         "<text id='t'><string font='box16'>AB</string><string font='box16' scale='0.5'>A</string></text>", 2, ab,
         FONT_HEIGHT + 8},
        {"wrapped to the layout width", "<text id='t'><formatedText font='box16' text='AB AB AB'/></text>", 3, ab,
         3 * FONT_HEIGHT},
        {"a non-ASCII line measures its characters", "<text id='t'><text font='box16' text='\xD0\x96\xD0\x96'/></text>",
         1, 2 * (ZHE_WIDTH + FONT_TRACK), FONT_HEIGHT},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<MovieEditorTextResource> block = Block(c.block);
        RenderedText texture{block->CreateTexture(40, MovieEditorTextResource::ALIGN_LEFT)};
        EXPECT_EQ(block->GetLineCount(), c.lines) << c.name;
        EXPECT_EQ(block->GetWidth(), c.width) << c.name;
        EXPECT_EQ(block->GetHeight(), c.height) << c.name;
        // The picture is 10 wider than the text, which starts at column 5; the height gets no such
        // margin.
        EXPECT_EQ(texture.picture->GetOrigWidth(), c.width + 10) << c.name;
        EXPECT_EQ(texture.picture->GetOrigHeight(), c.height) << c.name;
        // Laid out again on every call, never added to the last layout.
        RenderedText again{block->CreateTexture(40, MovieEditorTextResource::ALIGN_LEFT)};
        EXPECT_EQ(block->GetLineCount(), c.lines) << c.name;
    }
}

TEST_F(MovieTextResourceTest, EmptyBlockGivesOneTransparentPixel)
{
    // An empty text attribute gives no line at all, unlike the string element without content
    // above, which counts as one empty line. The caller still gets a real texture and needs no
    // special case for null.
    for (const char* text : {"", "&#10;&#10;"}) {
        ObjectSmartPointer<MovieEditorTextResource> block =
            Block(std::string("<text id='t'><text font='box16' text='") + text + "'/></text>");
        RenderedText texture{block->CreateTexture(100, MovieEditorTextResource::ALIGN_CENTER)};
        EXPECT_EQ(block->GetLineCount(), 0);
        ASSERT_NE(texture.picture->GetDeviceTexture(), nullptr);
        EXPECT_EQ(texture.picture->GetOrigWidth(), 1);
        EXPECT_EQ(texture.picture->GetOrigHeight(), 1);
        EXPECT_EQ(Alphas(*texture.picture.operator->())[0][0], 0);
    }
}

TEST_F(MovieTextResourceTest, GlyphsAreCopiedAtTheFontsSize)
{
    struct Case {
        const char* name;
        const char* block;
        int align;
        // Opaque columns of a middle row of each line, top line first.
        std::vector<std::string> runs;
    };
    // Alignment 0 is left, 1 is right and 2 is centred, within the widest line. The short second
    // line starts at column 5, 16 or 11 accordingly. The literal with the two-byte character is
    // broken before the A, since A is a hex digit and would otherwise be taken into the escape.
    const Case cases[] = {
        {"left", "<text id='t'><text font='box16' text='AB&#10;A'/></text>", 0, {"5..14 18..25", "5..14"}},
        {"centred on width / 2 + 5",
         "<text id='t'><text font='box16' text='AB&#10;A'/></text>",
         2,
         {"5..14 18..25", "11..20"}},
        {"right", "<text id='t'><text font='box16' text='AB&#10;A'/></text>", 1, {"5..14 18..25", "16..25"}},
        {"a blank advances by its width and the track",
         "<text id='t'><text font='box16' text='A A'/></text>",
         0,
         {"5..14 21..30"}},
        {"one character per UTF-8 sequence",
         "<text id='t'><text font='box16' text='\xD0\x96"
         "A'/></text>",
         0,
         {"5..10 12..21"}},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<MovieEditorTextResource> block = Block(c.block);
        RenderedText texture{block->CreateTexture(400, c.align)};
        std::vector<std::vector<int>> alphas = Alphas(*texture.picture.operator->());
        const int lines = int(c.runs.size());
        ASSERT_EQ(int(alphas.size()), lines * FONT_HEIGHT) << c.name;
        for (int line = 0; line < lines; ++line) {
            int middle = (lines - line) * FONT_HEIGHT - FONT_HEIGHT / 2;
            EXPECT_EQ(OpaqueRuns(alphas[std::size_t(middle)]), c.runs[std::size_t(line)]) << c.name << " " << line;
        }
    }
}

TEST_F(MovieTextResourceTest, FontsAreCheckedWhenTheBlockIsRendered)
{
    struct Case {
        const char* block;
        std::string refusal;
        const char* named; // what the failure names, or empty
    };
    const Case cases[] = {
        {"<text id='t'><text font='missing' text='A'/></text>", "Error: Font not loaded: missing", ""},
        {"<text id='t'><text text='A'/></text>", "Error: Font not loaded: ", ""},
        {"<text id='t'><string font='box16'/><line font='box16'/></text>",
         "Assertion failed in MovieEditorTextResource.cpp", "<line>"},
    };
    for (const Case& c : cases) {
        // Made without complaint: nothing is read until the layout.
        ObjectSmartPointer<MovieEditorTextResource> block = Block(c.block);
        EXPECT_EQ(Refusal([&] { RenderedText texture{block->CreateTexture(100, 0)}; }), c.refusal) << c.block;
        // The same block is rendered a second time, so a failed layout must fail again and not
        // leave a half-built one that passes. An empty expected name is found at position 0 and so
        // matches whatever the failure says.
        std::string failure = FailureText([&] { RenderedText texture{block->CreateTexture(100, 0)}; });
        EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
    }
}

} // namespace CZ_TEST_FILE
