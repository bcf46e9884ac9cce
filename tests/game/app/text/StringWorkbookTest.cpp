/*
 * Loads spreadsheet XML workbooks into a ResourceManager and checks which strings, text resources
 * and failures come out. The workbook is either the one in the test data or a small one built from
 * rows and written to the test's own directory. The global string "temp:locale" names the column
 * that LoadText reads, so a test that wants another language sets it before loading. An id without
 * attributes or line feeds ends up as a plain string, otherwise as a Text with lines, and both
 * kinds share one set of ids. The last test builds Text objects from XML elements directly,
 * without a workbook.
 */
#include "game/app/ResourceTestSupport.h"
#include "game/app/text/Text.h"
#include "game/storage/UsedStrings.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

// The hand-made workbook: columns ID, Attributes, English, (none), Russian,
// then Latin1 at 1024 and Notes after it; texts of several lines.
std::string Workbook()
{
    // CZ_TEST_DATA overrides the data directory. Without it the path is relative, so the tests
    // must then run from the directory that holds tests/data. getenv gives null for an unset
    // variable, which must not reach std::string.
    const char* data = std::getenv("CZ_TEST_DATA");
    return std::string(data != nullptr ? data : "tests/data") + "/app/Language.xml";
}

// A workbook of the given rows under the header ID, Attributes, English.
std::string SmallWorkbook(const std::string& rows, const std::string& sheet = "Worksheet")
{
    return "<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><" + sheet +
           "><Table>"
           "<Row><Cell><Data>ID</Data></Cell><Cell><Data>Attributes</Data></Cell>"
           "<Cell><Data>English</Data></Cell></Row>" +
           rows + "</Table></" + sheet + "></Workbook>";
}

// A row whose attribute cell is left out when there are none.
std::string Row(const std::string& id, const std::string& attributes, const std::string& english)
{
    // An empty attributes argument drops the whole cell, so the row has a gap in column 2. The
    // ss:Index of 3 on the next cell keeps the English text in its column either way.
    std::string attributesCell = attributes.empty() ? "" : "<Cell><Data>" + attributes + "</Data></Cell>";
    return "<Row><Cell><Data>" + id + "</Data></Cell>" + attributesCell + "<Cell ss:Index=\"3\"><Data>" + english +
           "</Data></Cell></Row>";
}

class StringWorkbookTest : public ResourceTest {
protected:
    // The found resource is used without a check, so the id must belong to a loaded text resource
    // and not to a plain string.
    Lines LinesOf(const std::string& id)
    {
        Lines lines;
        for (const TextLine& line : resources.FindTextResource(id)->GetLines())
            lines.push_back(line.text);
        return lines;
    }
    std::string LoadFailure(const std::string& name, const std::string& text)
    {
        // The file is written outside the checked call, so the text returned can only come from
        // LoadText.
        std::string file = WriteFile(name, text);
        return Refusal([&] { resources.LoadText(file); });
    }
};

} // namespace

TEST_F(StringWorkbookTest, TheLocalesColumnGivesStringsAndTextResources)
{
    resources.LoadText(Workbook());
    EXPECT_EQ(resources.GetString("LOADING"), "Loading");
    // This id has a text in the Russian column only. It still exists in English, as an empty
    // string, and asking for it does not fail.
    EXPECT_EQ(resources.GetString("RUSSIAN.ONLY"), "");
    // INTRO was loaded, but as a text resource, and HasString answers for plain strings only.
    EXPECT_FALSE(resources.HasString("INTRO"));
    EXPECT_FALSE(resources.HasString(""));

    // A line feed makes a text resource; an empty line in the middle stays.
    EXPECT_EQ(LinesOf("INTRO"), (Lines{"Welcome to the reef.", "", "Mind the crabs."}));
    ObjectWeakPointer<Text> intro = resources.FindTextResource("INTRO");
    // Without a font there is nothing to measure with, so width and height stay at -1 and not at
    // 0.
    EXPECT_EQ(intro->GetWidth(), -1);
    EXPECT_EQ(intro->GetLines()[0].height, -1);
    EXPECT_EQ(intro->GetLines()[0].font, "");
    EXPECT_EQ(intro->GetLines()[0].color, Color());

    // Attributes apply to every line; a last line feed gives no line.
    EXPECT_EQ(LinesOf("TITLE"), (Lines{"Corvale", "Zintra"}));
    ObjectWeakPointer<Text> title = resources.FindTextResource("TITLE");
    for (const TextLine& line : title->GetLines()) {
        EXPECT_EQ(line.font, "arial");
        EXPECT_FLOAT_EQ(line.scale, 0.5f);
        // A line keeps the height of its font unscaled. The scale comes in only for the whole
        // text: 2 lines * 20 * 0.5 = 20.
        EXPECT_EQ(line.height, FakeResourceBuilders::FONT_HEIGHT);
        EXPECT_EQ(line.sourceText, line.text);
    }
    EXPECT_EQ(title->GetWidth(), 35);  // "Corvale": 7 letters of 10 pixels at half size
    EXPECT_EQ(title->GetHeight(), 20); // two lines of 20 at half size

    // Attributes alone make a text resource too; "Font" written last is font.
    ObjectWeakPointer<Text> exit = resources.FindTextResource("MENU.EXIT");
    ASSERT_EQ(exit->GetLines().size(), 1u);
    EXPECT_EQ(exit->GetLines()[0].font, "boom");
    EXPECT_EQ(exit->GetLines()[0].height, 30);
    EXPECT_EQ(exit->GetHeight(), 30);
    EXPECT_EQ(exit->GetWidth(), 40);
    // White space is kept as written; tokens without '=' are ignored.
    EXPECT_EQ(LinesOf("SHOP.BUY"), Lines{"Buy  for   #price# coins"});
    EXPECT_EQ(resources.FindTextResource("SHOP.BUY")->GetLines()[0].font, "");
    // The reverse of INTRO: a plain string is no text resource, and looking it up as one gives a
    // null pointer, not a failure.
    EXPECT_TRUE(resources.FindTextResource("LOADING") == NULL);
}

TEST_F(StringWorkbookTest, ColumnsAreCountedAcrossIndexGaps)
{
    struct Case {
        const char* locale;
        const char* loading;
    };
    const Case cases[] = {
        {"Russian", "Загрузка"},
        {"Latin1", "Chargement"},
        {"Notes", "shown while lists load"}, // the column after 1024 is 1025
    };
    for (const Case& c : cases) {
        // Each language needs a manager of its own, because a second load of the same ids into one
        // manager is refused as already loaded.
        ResourceManager perLocale;
        perLocale.SetBuilders(&builders);
        // The locale must be set before LoadText, which is where the column is chosen.
        PermanentStorage::SetGlobalString("temp:locale", c.locale);
        perLocale.LoadText(Workbook());
        EXPECT_EQ(perLocale.GetString("LOADING"), c.loading) << c.locale;
        perLocale.Clear();
    }
    // The loop left the fixture's own manager empty, so it can still take the workbook once, now
    // in Russian.
    PermanentStorage::SetGlobalString("temp:locale", "Russian");
    resources.LoadText(Workbook());
    EXPECT_EQ(resources.GetString("RUSSIAN.ONLY"), "Только по-русски");
    EXPECT_EQ(LinesOf("INTRO"), (Lines{"Добро пожаловать на риф.", "", "Берегитесь крабов."}));
}

TEST_F(StringWorkbookTest, AnUnknownLanguageIsReported)
{
    // The name must match the header exactly: "english" fails although there is an "English"
    // column. An empty locale is no default either, and its message simply ends after "language ".
    for (const char* locale : {"english", "French", ""}) {
        PermanentStorage::SetGlobalString("temp:locale", locale);
        EXPECT_EQ(Refusal([&] { resources.LoadText(Workbook()); }), std::string("Error: Unknown language ") + locale);
    }
}

TEST_F(StringWorkbookTest, AnIdIsLoadedOnce)
{
    resources.LoadText(Workbook());
    // The new rows are plain one-line strings. INTRO clashes all the same, although the loaded one
    // is a text resource, so the check covers both kinds.
    EXPECT_EQ(LoadFailure("Again.xml", SmallWorkbook(Row("LOADING", "", "Loading again"))),
              "Error: String or Text resource 'LOADING' already loaded");
    EXPECT_EQ(LoadFailure("Again.xml", SmallWorkbook(Row("INTRO", "", "one line"))),
              "Error: String or Text resource 'INTRO' already loaded");
    // The same holds within one workbook: the first NEW is a plain string and the second, with its
    // scale, would be a text resource.
    EXPECT_EQ(LoadFailure("Twice.xml", SmallWorkbook(Row("NEW", "", "a") + Row("NEW", "scale=2", "b"))),
              "Error: String or Text resource 'NEW' already loaded");
}

TEST_F(StringWorkbookTest, MalformedWorkbooksAreReportedWithTheFile)
{
    // The path is needed before any file is written, because the expected messages quote it. Every
    // case then overwrites the same file.
    std::string file = dir.File("Bad.xml");
    struct Case {
        std::string text;
        std::string failure;
    };
    // A workbook without the parts of a table is refused by the reader, naming the file.
    const std::string refused = "Assertion failed in StringWorkbook.cpp";
    // The cases go from missing table parts, through single bad cells, to XML that breaks off. A
    // bad cell is reported with its line, a bad attribute value with the file only.
    const Case cases[] = {
        {"<Workbook><Table/></Workbook>", refused},
        {"<Book><Worksheet/></Book>", refused},
        {"<Workbook><Worksheet/></Workbook>", refused},
        {"<Workbook><Worksheet><Table/></Worksheet></Workbook>", refused},
        {SmallWorkbook("<Row><Cell><Data>RICH</Data></Cell>"
                       "<Cell ss:Index=\"3\"><Data ss:Type=\"String\"><B>bold</B></Data></Cell></Row>"),
         "Error: Cell data without text in the string table (" + file +
             ", line 1): the Data element holds <B> where plain text was expected"},
        {SmallWorkbook("<Row><Cell><Data>X</Data></Cell><Cell ss:Index=\"third\"><Data>x</Data></Cell></Row>"),
         "Error: Cell index is not a number: 'third' (" + file + ", line 1)"},
        {SmallWorkbook(Row("BIG", "scale=big", "x")),
         "Error: Attribute 'scale' of 'string' is not a number: 'big' (" + file + ")"},
        {"<Workbook><Worksheet>", "Error: Cannot read the string table " + file + ": Error reading Element value."},
    };
    for (const Case& c : cases) {
        // The constant also serves as a marker: these cases are checked for the source file of the
        // assertion and for the workbook's path in the report, the others for their whole message.
        if (c.failure == refused)
            EXPECT_TRUE(Refuses([&] { resources.LoadText(WriteFile("Bad.xml", c.text)); }, "StringWorkbook.cpp",
                                {"(" + file + ")"}))
                << c.text;
        else
            EXPECT_EQ(LoadFailure("Bad.xml", c.text), c.failure) << c.text;
    }
}

// A spreadsheet writes a cleared cell as an empty Data element: a row whose id
// is empty that way is skipped, an empty text is an empty string.
TEST_F(StringWorkbookTest, EmptyCellsAreEmptyAndRowsWithoutAnIdAreSkipped)
{
    // Five ways to have no id: a self-closed Data, an empty Data, a cell without Data, a row that
    // starts at column 3, and a row without cells. They come before the good rows, so reading must
    // go on past them.
    const std::string rows[] = {
        "<Row><Cell><Data ss:Type=\"String\"/></Cell><Cell ss:Index=\"3\"><Data>orphan</Data></Cell></Row>",
        "<Row><Cell><Data ss:Type=\"String\"></Data></Cell><Cell ss:Index=\"3\"><Data>orphan</Data></Cell></Row>",
        "<Row><Cell/><Cell ss:Index=\"3\"><Data>orphan</Data></Cell></Row>",
        "<Row><Cell ss:Index=\"3\"><Data>orphan</Data></Cell></Row>",
        "<Row/>",
    };
    std::string all;
    for (const std::string& row : rows)
        all += row;
    // Here the id is present and only the text is empty, so the string must exist and be empty.
    all += "<Row><Cell><Data>BLANK</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\"/></Cell></Row>";
    // The empty attributes cell still takes up column 2, so "kept" lands in column 3 without an
    // index. Empty attributes also leave the entry a plain string.
    all += "<Row><Cell><Data>EMPTY.STYLE</Data></Cell><Cell><Data/></Cell><Cell><Data>kept</Data></Cell></Row>";
    all += Row("AFTER", "", "still read");
    std::string file = WriteFile("Sparse.xml", SmallWorkbook(all));
    // An empty failure text means that the load went through.
    EXPECT_EQ(FailureText([&] { resources.LoadText(file); }), "");
    EXPECT_FALSE(resources.HasString(""));
    EXPECT_TRUE(resources.HasString("BLANK"));
    EXPECT_EQ(resources.GetString("BLANK"), "");
    EXPECT_EQ(resources.GetString("EMPTY.STYLE"), "kept");
    EXPECT_EQ(resources.GetString("AFTER"), "still read");
}

TEST_F(StringWorkbookTest, AWorksheetWithItsPrefixIsReadToo)
{
    resources.LoadText(WriteFile("Prefixed.xml", SmallWorkbook(Row("OK", "", "Fine"), "ss:Worksheet")));
    EXPECT_EQ(resources.GetString("OK"), "Fine");
}

TEST_F(StringWorkbookTest, NoStringIsAskedForBeforeTheFirstWorkbook)
{
    // With no workbook loaded the lookup stops at an assertion; it does not answer with an empty
    // string.
    EXPECT_EQ(Refusal([&] { resources.GetString("LOADING"); }), "Assertion failed in ObjectPointerBase.h");
}

TEST_F(StringWorkbookTest, UsedStringsSurviveALaterWorkbook)
{
    // The "dev" flag turns on the record of used strings; the next test makes similar calls
    // without it and gets no file.
    PermanentStorage::SetGlobalBool("dev", true);
    resources.LoadText(Workbook());
    resources.GetString("LOADING");
    resources.FindTextResource("INTRO");
    // The second load must add to the record and not start it anew, or INTRO and LOADING would be
    // missing below.
    resources.LoadText(WriteFile("More.xml", SmallWorkbook(Row("MORE", "", "More"))));
    resources.GetString("MORE");
    resources.Clear();
    // Clear writes the file. Ids come out sorted, not in order of use: LOADING was asked for
    // before INTRO. Looking up a text resource counts as use too. Lines end in CR LF, with none
    // after the last.
    EXPECT_EQ(TempDir::Read(dir.File("UsedStrings.xml")), "<strings>\r\n"
                                                          "\t<string id=\"INTRO\"/>\r\n"
                                                          "\t<string id=\"LOADING\"/>\r\n"
                                                          "\t<string id=\"MORE\"/>\r\n"
                                                          "</strings>");
    EXPECT_TRUE(resources.GetUsedStrings() == NULL);
}

TEST_F(StringWorkbookTest, OutsideDevelopmentNoUsedStringsFileIsWritten)
{
    resources.LoadText(Workbook());
    resources.GetString("LOADING");
    resources.Clear();
    EXPECT_FALSE(std::filesystem::exists(dir.File("UsedStrings.xml")));
}

TEST_F(StringWorkbookTest, TextLinesTakeTheirColourAsThreeNumbers)
{
    // Builds the element list for a text of one line, with the colour written as given.
    auto line = [](const std::string& color) {
        ObjectSmartPointer<XmlElement> lineXml(new XmlElement("string"));
        lineXml->SetAttribute("text", "Hello");
        lineXml->SetAttribute("color", color);
        return std::vector<ObjectSmartPointer<XmlElement>>{lineXml};
    };
    // Any mix of blanks and tabs separates the numbers, also before the first and after the last.
    Text text(line(" 255\t128 0 "), &builders, "Tips.xml");
    EXPECT_EQ(text.GetLines()[0].color, Color(255, 128, 0));
    // Too few numbers, a word among them, the hex form and a number above 255 all give the same
    // message.
    for (const char* color : {"255 128", "255 x 0", "#FF8000", "256 0 0"})
        EXPECT_EQ(Refusal([&] { Text bad(line(color), &builders, "Tips.xml"); }),
                  "Error: Colour '" + std::string(color) + "' is not three numbers from 0 to 255 (Tips.xml)");
    // A line element without its "text" attribute is refused with an assertion, not taken as an
    // empty line.
    ObjectSmartPointer<XmlElement> noText(new XmlElement("string"));
    EXPECT_EQ(Refusal([&] { Text bad({noText}, &builders, "Tips.xml"); }), "Assertion failed in Text.cpp");
}

} // namespace CZ_TEST_FILE
