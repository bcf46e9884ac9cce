/*
 * Tests how static text is cut into runs, measured, placed and clicked. XML becomes a line or a
 * div, whose mark-up in braces splits the text into spans and links; a drawing pass then calls
 * PrepareDraw to measure a run and Inscribe to add its corner points and move the pen. The span
 * tests drive these passes directly, while the link tests send mouse events through a whole line
 * and record the messages that come out. Player names and variables are read from
 * PermanentStorage, which the fixture prepares before each test.
 */
#include "../GuiFixture.h"
#include "../TextFonts.h"
#include "game/app/RecordingReceiver.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/text/ActivePlayerNameString.h"
#include "game/gui/text/StaticTextDiv.h"
#include "game/gui/text/StaticTextLine.h"
#include "game/gui/text/StaticTextLink.h"
#include "game/gui/text/StaticTextSpan.h"
#include "game/gui/text/TextAttributes.h"
#include "game/gui/text/TextCuter.h"
#include "game/storage/StoreTestSupport.h"
#include "game/storage/xml/nodes/XmlUtil.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Attributes = std::map<std::string, std::string>;

// A store with the active player "Ann", the test workbook and the test fonts.
class RichTextTest : public WorkbookTest {
protected:
    void SetUp() override
    {
        // The texts below read the active player's name and variables, so the store and the player
        // "Ann" have to be ready before a test body runs.
        WorkbookTest::SetUp();
        PermanentStorage::CreatePlayer("Ann");
        PermanentStorage::SetActivePlayer("Ann");
        AddTextTestFonts();
    }

    // "narrow" letters are 5 wide, 10 high; a line is 10 high.
    static ObjectSmartPointer<TextFormat> Narrow(const char* align = "left")
    {
        return ObjectSmartPointer<TextFormat>(new TextFormat("narrow", 1.0f, 1.0f, align));
    }

    // Building the line already cuts and checks its mark-up, so the tests of broken lines need no
    // more than this call.
    static ObjectSmartPointer<StaticTextLine> Line(const std::string& xml, const char* align = "left")
    {
        return ObjectSmartPointer<StaticTextLine>(new StaticTextLine(ParseElement(xml), Narrow(align)));
    }

    // Each span's text (as built by a pass), font and vertical offset.
    static std::vector<std::string> Describe(ObjectSmartPointer<StaticTextLine> line)
    {
        std::vector<std::string> out;
        int width = 0;
        for (const auto& run : line->GetSpans()) {
            // A run is taken to be a span or else a link: when the first cast gives null, the code
            // below uses the second without a test. A third kind of run would need its own branch
            // here.
            auto* span = dynamic_cast<StaticTextSpan*>(XmlUtil::Raw(run));
            auto* link = dynamic_cast<StaticTextLink*>(XmlUtil::Raw(run));
            // The span's text is only read after a complete pass, because the pass builds it. The
            // points and the pen are of no interest here and are dropped.
            run->PrepareDraw(width);
            Point pen;
            std::vector<FPoint> points;
            run->Inscribe(points, pen);
            if (span != nullptr)
                out.push_back("span " + span->GetText() + " " + span->GetFormat()->GetFontName() + " " +
                              std::to_string(span->GetFormat()->GetDy()));
            else
                out.push_back(std::string("link ") + (link->IsActive() ? "active" : "normal"));
        }
        return out;
    }

    // The text a span shows on its next pass.
    static std::string Shown(StaticTextSpan& span)
    {
        // Runs one complete pass, so a second call on the same span shows a value that was stored
        // in between.
        int width = 0;
        span.PrepareDraw(width);
        Point pen;
        std::vector<FPoint> points;
        span.Inscribe(points, pen);
        return span.GetText();
    }
};

TEST_F(RichTextTest, AttributeStringsTakeOneBlankBeforeEachQuotedValue)
{
    EXPECT_EQ(ParseAttributes(""), Attributes());
    // Either kind of quote may enclose a value, and the other kind is then an ordinary character:
    // 'x "y"' gives x "y". Names may hold dots and hyphens after their first letter.
    EXPECT_EQ(ParseAttributes(" a='x \"y\"' b.c-d=\"it's\""), (Attributes{{"a", "x \"y\""}, {"b.c-d", "it's"}}));
    // The failure column is the start of the failed condition and so tells where the parse
    // stopped. In " a='x' " the last blank opens another attribute, and the end comes where its
    // name should begin; in "  a='x'" the second blank stands where a letter is needed.
    struct Case {
        const char* attributes;
        const char* failure;
    } cases[] = {
        {"a='x'", "*i == ' '"},
        {" a='x' ", "i != attributes.end()"},
        {"  a='x'", "XmlUtil::IsFirstNameLetter(*i)"},
        {" 1a='x'", "XmlUtil::IsFirstNameLetter(*i)"},
        {" a ='x'", "*i == '='"},
        {" a= 'x'", "quote == '\\'' || quote == '\"'"},
        {" a=x", "quote == '\\'' || quote == '\"'"},
        {" a='x", "i != attributes.end()"},
        {" a", "i != attributes.end()"},
        {" a='x' a='y'", "map.find(attributeName) == map.end()"},
    };
    // Only as many characters as the row gives are compared, so whatever follows the condition in
    // the failure text does not matter.
    for (const Case& c : cases)
        EXPECT_EQ(FailureOf([&] { ParseAttributes(c.attributes); }).substr(0, std::string(c.failure).length()),
                  c.failure)
            << c.attributes;
}

TEST_F(RichTextTest, AMalformedAttributeNamesTheFileBeingBuilt)
{
    // The context is in force until the end of the test, and a failure raised meanwhile carries
    // its name. The line below breaks the attribute rules with the blank between fontName and the
    // equals sign.
    FailureContext context("screens/Shop.xml");
    std::string text = FailureText([] { Line("<line>Buy {span fontName ='wide'}now{/span}</line>"); });
    EXPECT_NE(text.find("*i == '='"), std::string::npos) << text;
    EXPECT_NE(text.find("\nwhile reading screens/Shop.xml"), std::string::npos) << text;
}

TEST_F(RichTextTest, MarkUpCutsALineIntoRuns)
{
    // Blanks beside a tag belong to the text: "Buy " keeps its last one, which is why the first
    // expectation has two blanks before "narrow". The offset dy='3' is reported as 3 even with
    // fontScale='2'. A line without text gives no runs at all, not one empty run.
    struct Case {
        const char* xml;
        std::vector<std::string> runs;
    } cases[] = {
        {"<line>Buy {span fontName='wide'}fish{/span}!</line>",
         {"span Buy  narrow 0", "span fish wide 0", "span ! narrow 0"}},
        {"<line>{span}plain{/span}</line>", {"span plain narrow 0"}},
        {"<line>{span dy='3' fontScale='2'}up{/span}</line>", {"span up narrow 3"}},
        {"<line>no tags at all, one run</line>", {"span no tags at all, one run narrow 0"}},
        {"<line>{link normalFontName='narrow' activeFontName='wide' receiver='r' message='m' activeSound='null' "
         "pressedSound='null'}go{/link}</line>",
         {"link normal"}},
        {"<line/>", {}},
        {"<line></line>", {}},
        {"<line fontName='wide'>big</line>", {"span big wide 0"}},
        {"<line resourceName='LOADING'/>", {"span Loading narrow 0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Line(c.xml)), c.runs) << c.xml;
}

TEST_F(RichTextTest, BrokenMarkUpIsReported)
{
    // The source that refuses each broken line and, where the message is for
    // the line's writer, what it names.
    struct Case {
        // The line itself refuses stray or unclosed braces, unknown tags and end tags that do not
        // match. What stands inside a run, such as its attributes, an empty text, a tab or a bad
        // placeholder, is refused by the classes of the runs.
        const char* xml;
        const char* refusal;
        const char* names;
    } cases[] = {
        {"<line>a } b</line>", "Assertion failed in StaticTextLine.cpp", nullptr},
        {"<line>a {span b</line>", "Assertion failed in StaticTextLine.cpp", nullptr},
        {"<line>a } {span}b{/span}</line>", "Assertion failed in StaticTextLine.cpp", nullptr},
        {"<line>{bold}b{/bold}</line>", "Assertion failed in StaticTextLine.cpp", nullptr},
        {"<line>{span}b</line>", "Assertion failed in StaticTextLine.cpp", nullptr},
        {"<line>{span}b{/link}</line>", "Assertion failed in StaticTextLine.cpp", nullptr},
        {"<line>{span}{/span}</line>", "Assertion failed in StaticTextSpanOrLink.cpp", nullptr},
        {"<line>{span colour='red'}b{/span}</line>", "Assertion failed in StaticTextSpan.cpp",
         "span attribute \"colour\""},
        {"<line>{link normalFontName='narrow'}b{/link}</line>", "Assertion failed in StaticTextLink.cpp",
         "link attribute \"activeFontName\""},
        {"<line>a\tb</line>", "Assertion failed in StaticTextSpanOrLink.cpp", nullptr},
        {"<line>#local-int#</line>", "Assertion failed in StaticTextSpan.cpp", nullptr},
        {"<line>##</line>", "Assertion failed in StaticTextSpan.cpp", nullptr},
        {"<line>#global-int:x#</line>", "Assertion failed in StaticTextSpan.cpp", "placeholder type \"global-int\""},
        {"<line>#local-int:x</line>", "Assertion failed in StaticTextSpan.cpp", nullptr},
        {"<line><b/></line>", "Assertion failed in StaticTextLine.cpp", "a line holds text, not elements"},
        {"<lines>a</lines>", "Assertion failed in StaticTextLine.cpp", nullptr},
    };
    for (const Case& c : cases) {
        // Building is enough to fail; nothing is drawn. The whole text is kept because the place
        // and, in some rows, the named item are both searched in it.
        std::string text = FailureText([&] { Line(c.xml); });
        EXPECT_EQ(RefusalIn(text), c.refusal) << c.xml;
        if (c.names != nullptr) {
            EXPECT_NE(text.find(c.names), std::string::npos) << c.xml << " names " << c.names << ": " << text;
        }
    }
}

TEST_F(RichTextTest, PlaceholdersShowStoredValuesAndFollowTheirChanges)
{
    // A placeholder is written as type, colon, variable name and, after a slash, an optional
    // default. Here the variable is "Tank name", with a blank in it, and the default is "Nameless
    // Tank".
    StaticTextSpan tank("Tank: #local-string:Tank name/Nameless Tank#", "", Narrow());
    EXPECT_EQ(Shown(tank), "Tank: Nameless Tank");
    EXPECT_EQ(PermanentStorage::GetLocalString("Tank name"), "Nameless Tank") << "the default is stored";
    PermanentStorage::SetLocalString("Tank name", "Reef");
    EXPECT_EQ(Shown(tank), "Tank: Reef");

    StaticTextSpan coins("#local-int:coins/25# coins", "", Narrow());
    EXPECT_EQ(Shown(coins), "25 coins");
    // The span is not told of the change; it finds the new value in its next pass and shows a
    // negative number with its sign.
    PermanentStorage::SetLocalInt("coins", -3);
    EXPECT_EQ(Shown(coins), "-3 coins");

    // This placeholder has no default, so the variable is stored before the span is first shown.
    PermanentStorage::SetLocalInt("pearls", 4);
    StaticTextSpan pearls("#local-int:pearls#", "", Narrow());
    EXPECT_EQ(Shown(pearls), "4");

    // Building the span succeeds even though the variable does not exist; the failure comes with
    // the first pass that has to read it.
    StaticTextSpan missing("#local-string:nothing here#", "", Narrow());
    EXPECT_NE(FailureOf([&] { Shown(missing); }), "") << "a variable without default must exist";
}

TEST_F(RichTextTest, APlaceholderTextIsRebuiltOnlyWhenItsValueChanges)
{
    PermanentStorage::SetLocalString("who", "ab");
    StaticTextSpan span("#local-string:who#", "", Narrow());
    int width = 0;
    span.PrepareDraw(width);
    // Two letters of 5 pixels each.
    EXPECT_EQ(width, 10);
    Point pen(100, 50);
    std::vector<FPoint> points;
    span.Inscribe(points, pen);
    EXPECT_EQ(pen.x, 110);
    // A run gives four corners, not four for each letter: lower left, lower right, upper left,
    // upper right. Y grows upwards, so the upper corners are at 50 + 10 = 60.
    EXPECT_EQ(points, (std::vector<FPoint>{{100, 50}, {110, 50}, {100, 60}, {110, 60}}));

    PermanentStorage::SetLocalString("who", "abcd");
    width = 0;
    span.PrepareDraw(width);
    EXPECT_EQ(width, 20);
    // The two calls have to alternate. A second PrepareDraw before Inscribe is refused, but the
    // first one still counts, so the next Inscribe works and completes the pass; one more without
    // a new PrepareDraw is refused as well.
    EXPECT_EQ(Refusal([&] { span.PrepareDraw(width); }), "Assertion failed in StaticTextSpan.cpp");
    span.Inscribe(points, pen);
    EXPECT_EQ(Refusal([&] { span.Inscribe(points, pen); }), "Assertion failed in StaticTextSpan.cpp");
}

TEST_F(RichTextTest, ThePlayerNameFollowsTheActivePlayer)
{
    StaticTextSpan hello("Hello, #active-player-name#!", "", Narrow());
    EXPECT_EQ(Shown(hello), "Hello, Ann!");
    // The span stays the same while the player changes, so it has to notice the switch instead of
    // keeping the name it was first shown with.
    PermanentStorage::CreatePlayer("Bo");
    PermanentStorage::SetActivePlayer("Bo");
    EXPECT_EQ(Shown(hello), "Hello, Bo!");

    ObjectSmartPointer<ActivePlayerNameString> name(new ActivePlayerNameString());
    EXPECT_TRUE(name->IsChanged()) << "before the first read";
    EXPECT_EQ(name->GetValue(), "Bo");
    EXPECT_FALSE(name->IsChanged());
    // Between BeforePlayerChange and AfterPlayerChange there is no name to give, so reading it
    // fails. The two calls come in pairs, and a second AfterPlayerChange is refused. Afterwards
    // the name counts as changed only if it differs from the last one read, and here it is "Bo"
    // again.
    name->BeforePlayerChange();
    EXPECT_EQ(Refusal([&] { name->GetValue(); }), "Assertion failed in ActivePlayerNameString.cpp");
    name->AfterPlayerChange();
    EXPECT_FALSE(name->IsChanged()) << "the same player again";
    EXPECT_EQ(Refusal([&] { name->AfterPlayerChange(); }), "Assertion failed in ActivePlayerNameString.cpp");
}

TEST_F(RichTextTest, LinesAlignOnThePenAndLowerIt)
{
    // "ab" and "c" make 15 pixels; the line is 10 high.
    struct Case {
        const char* align;
        int left;
    } cases[] = {{"left", 100}, {"center", 93}, {"right", 85}};
    for (const Case& c : cases) {
        auto line = Line("<line>ab{span dy='2'}c{/span}</line>", c.align);
        Point pen(100, 200);
        std::vector<FPoint> points;
        line->Inscribe(points, pen);
        // The pen returns to its own x whatever the alignment and is lowered by the line height,
        // 200 - 10 = 190. The line stands on that lower edge.
        EXPECT_EQ(pen, Point(100, 190)) << c.align;
        // Two runs with four corners each. Index 5 is the lower right corner of "c", raised by dy
        // to 190 + 2 = 192, and index 7 its upper right corner at 192 + 10 = 202.
        ASSERT_EQ(points.size(), 8u);
        EXPECT_EQ(points[0], FPoint(c.left, 190)) << c.align;
        EXPECT_EQ(points[5], FPoint(c.left + 15, 192)) << "the raised run " << c.align;
        EXPECT_EQ(points[7], FPoint(c.left + 15, 202)) << "keeps the line height " << c.align;
    }

    // A nested div changes the font of its lines but keeps the line height and the alignment.
    StaticTextDiv div(ParseElement("<div fontName='narrow' align='right'><line>ab</line>"
                                   "<div fontName='wide'><line>ab</line></div></div>"));
    Point pen(300, 300);
    std::vector<FPoint> points;
    div.Inscribe(points, pen);
    // Two lines of 10 pixels lower the pen by 20, the nested one included.
    EXPECT_EQ(pen, Point(300, 280));
    // The first line owns points 0 to 3, so index 4 is the lower left corner of the nested line:
    // 300 - 20 = 280.
    EXPECT_EQ(points[4], FPoint(280, 280)) << "20 wide in the wide font, aligned right";
    EXPECT_EQ(points[6], FPoint(280, 290)) << "the parent's line height";
}

// A line wider than its div gives up the end of its longest run (a long name
// in a question) and keeps its other runs whole; only when those alone are
// too wide is each run cut to what the ones before it left.
TEST_F(RichTextTest, ALineTooWideCutsItsLongestRunAndKeepsTheOthers)
{
    const char* const question = "<line>Delete {span}abcdefghij{/span}?</line>";
    // "Delete " is 33 wide, the name 50 and "?" 5.
    struct Case {
        int maxWidth;
        std::vector<std::string> runs;
    };
    // The whole line needs 33 + 50 + 5 = 88 pixels and just fits in the first row. In the second
    // the name is left 60 - 33 - 5 = 22. In the third even the other two runs need 38, more than
    // the 30 there are, so the runs are cut in order.
    const Case cases[] = {
        {88, {"Delete ", "abcdefghij", "?"}},
        {60, {"Delete ", TextCuter::Shortened(60 - 33 - 5, "narrow", "abcdefghij"), "?"}},
        // The first run as a line of its own; the others as it leaves them room (not checked).
        {30, {TextCuter::Shortened(30, "narrow", "Delete "), "", ""}},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<StaticTextLine> line(
            new StaticTextLine(ParseElement(question), Narrow()->WithMaxWidth(c.maxWidth)));
        Point pen(100, 200);
        std::vector<FPoint> points;
        line->Inscribe(points, pen);
        std::vector<std::string> runs;
        for (const auto& run : line->GetSpans())
            runs.push_back(runs.size() < c.runs.size() && c.runs[runs.size()].empty()
                               ? ""
                               : dynamic_cast<StaticTextSpan*>(XmlUtil::Raw(run))->GetText());
        EXPECT_EQ(runs, c.runs) << c.maxWidth;
        // From 38 pixels on, the runs around the name fit uncut. Three runs then give 12 corners,
        // and the distance from index 0, the lower left of the first run, to index 9, the lower
        // right of the last, is the width drawn.
        if (c.maxWidth >= 33 + 5) {
            ASSERT_EQ(points.size(), 12u);
            EXPECT_LE(points[9]._x - points[0]._x, float(c.maxWidth)) << c.maxWidth;
        }
    }
}

TEST_F(RichTextTest, DivsReadTheirLinesOrTheirResource)
{
    StaticTextDiv fromResource(
        ParseElement("<div fontName='narrow' resourceName='LOADING'><line>ignored</line><line>too</line></div>"));
    Point pen(0, 100);
    // SkipDown lowers the pen by the height of the div without drawing. The two written lines
    // would lower it by 20; the single line of the resource, which takes their place, lowers it by
    // 10.
    fromResource.SkipDown(pen);
    EXPECT_EQ(pen, Point(0, 90)) << "one line from the resource";

    struct Case {
        const char* xml;
        const char* failure;
    } cases[] = {
        {"<div fontName='narrow'/>", "_lines.size() > 0"},
        {"<div fontName='narrow'><p/></div>",
         "the <div> of a static text holds the element <p>, neither <line> nor <div>"},
        {"<span fontName='narrow'><line>a</line></span>", "divXml->GetName() == \"div\""},
        {"<div fontName='narrow' align='middle'><line>a</line></div>", "align == \"left\""},
        {"<div fontName='none'><line>a</line></div>", "_fonts.find(fontName) != _fonts.end()"},
    };
    for (const Case& c : cases) {
        // All these divs are refused while they are built, before any pass. As above, only the
        // start of the failure is compared.
        std::string text = FailureOf([&] { StaticTextDiv div(ParseElement(c.xml)); });
        EXPECT_EQ(text.substr(0, std::string(c.failure).length()), c.failure) << c.xml;
    }
}

// A line with a link "go" from x = 100 to 110, y = 190 to 200, after the pen
// started at (100, 200).
class LinkTest : public RichTextTest {
protected:
    void SetUp() override
    {
        RichTextTest::SetUp();
        _parts.reset(new Parts);
        // The receiver answers to "shop", the name written into the link by Make, and notes what
        // it hears in _heard.
        _parts->receiver = ObjectSmartPointer<RecordingReceiver>(new RecordingReceiver("shop", _heard));
    }
    void TearDown() override
    {
        // The line, the link and the receiver are released before the base fixture is torn down,
        // so none of them outlives what it was built on.
        _parts.reset();
        RichTextTest::TearDown();
    }

    // Replaces the line and the link, so a second call starts with a link that is neither lit nor
    // pressed; the receiver stays. A sound named "null" plays nothing.
    void Make(const std::string& activeSound, const std::string& pressedSound, const char* text = "go",
              const char* align = "left")
    {
        _parts->line = Line("<line>{link normalFontName='narrow' activeFontName='narrow' receiver='shop' message='buy' "
                            "activeSound='" +
                                activeSound + "' pressedSound='" + pressedSound + "'}" + text + "{/link}</line>",
                            align);
        // The mark-up begins with the link tag, so the link is the first run of the line.
        _parts->link = _parts->line->GetSpans()[0].DynamicCast<StaticTextLink>();
    }

    // The move as the static text control passes it: skip below, then climb.
    ObjectSmartPointer<MouseMoveEvent> Move(int x, int y, bool captured)
    {
        ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(x, y, captured));
        Point pen(100, 200);
        _parts->line->SkipDown(pen);
        _parts->line->OnMouseMove(pen, e);
        // OnMouseMove has to climb by exactly what SkipDown went down. A difference would shift
        // the place where the lines above are tested for a hit.
        EXPECT_EQ(pen, Point(100, 200));
        return e;
    }
    bool Press(bool captured)
    {
        ObjectSmartPointer<MouseDownEvent> e(new MouseDownEvent(captured));
        _parts->line->OnMouseDown(e);
        // The answer is the state of the event after the line has seen it: passing false and
        // getting true means that the link took the press and captured the mouse.
        return e->IsMouseCaptured();
    }
    bool Release(bool captured)
    {
        ObjectSmartPointer<MouseUpEvent> e(new MouseUpEvent(captured));
        _parts->line->OnMouseUp(e);
        // Here the reverse holds: passing true and getting false means that the link has let go of
        // the mouse, and true that the capture belongs to another control.
        return e->IsMouseCaptured();
    }

    StaticTextLink& Link() { return *_parts->link.operator->(); }

    struct Parts {
        ObjectSmartPointer<RecordingReceiver> receiver;
        ObjectSmartPointer<StaticTextLine> line;
        ObjectSmartPointer<StaticTextLink> link;
    };
    // Declared before _parts and so destroyed after it, because the receiver held there writes
    // into this list.
    Lines _heard;
    std::unique_ptr<Parts> _parts;
};

TEST_F(LinkTest, AClickThatStartsAndEndsOnTheLinkSendsItsMessage)
{
    Make("null", "null");
    auto over = Move(105, 195, false);
    EXPECT_TRUE(over->IsMouseHandled());
    EXPECT_TRUE(over->IsCursorSet());
    EXPECT_TRUE(Link().IsActive());
    // The right edge does not belong to the link: it covers x from 100 up to 109.
    EXPECT_FALSE(Move(110, 195, false)->IsMouseHandled()) << "right of the link";
    EXPECT_FALSE(Link().IsActive());
    Move(100, 189, false);
    EXPECT_TRUE(Link().IsActive()) << "the box starts one pixel below the line";

    EXPECT_TRUE(Press(false));
    // The mouse is captured by the link's own press, so it confirms the capture and stays lit
    // while the pointer is over it.
    auto held = Move(106, 195, true);
    EXPECT_TRUE(held->IsCaptureConfirmed());
    EXPECT_TRUE(held->IsCursorSet());
    EXPECT_FALSE(Release(true));
    // The message goes out on release, and once only; the receiver notes it as its name, a colon
    // and the message.
    EXPECT_EQ(_heard, Lines{"shop:buy"});
}

TEST_F(LinkTest, ACentredLinkIsHitWhereItIsDrawn)
{
    // "g" is 5 wide: centred on 100 it is drawn from 98 to 103.
    Make("null", "null", "g", "center");
    // Both edges are tried from inside and outside: 100 - 5 / 2 gives 98 in whole pixels, which
    // belongs to the link, while 98 + 5 = 103 no longer does.
    struct Case {
        int x;
        bool active;
    } cases[] = {{97, false}, {98, true}, {102, true}, {103, false}};
    for (const Case& c : cases) {
        Move(c.x, 195, false);
        EXPECT_EQ(Link().IsActive(), c.active) << c.x;
    }
}

TEST_F(LinkTest, AClickThatEndsOffTheLinkOrBeganElsewhereSendsNothing)
{
    Make("null", "null");
    Move(105, 195, false);
    Press(false);
    Move(300, 300, true);
    EXPECT_FALSE(Link().IsActive());
    // The link still gives the mouse back although the pointer has left it; only the message is
    // dropped.
    EXPECT_FALSE(Release(true));
    EXPECT_TRUE(_heard.empty());

    // Dragged across from another control: it hides what is behind, stays dark.
    auto dragged = Move(105, 195, true);
    EXPECT_TRUE(dragged->IsMouseHandled());
    EXPECT_FALSE(Link().IsActive());
    Press(true);
    EXPECT_TRUE(Release(true)) << "not this link's press";
    EXPECT_TRUE(_heard.empty());
    // The last move came with the mouse captured elsewhere, so the link does not count as pointed
    // at, although the pointer is within its box. Another move without capture would be needed
    // first.
    EXPECT_FALSE(Press(false)) << "a press where the pointer was not over it";
}

TEST_F(LinkTest, LinksPlayTheirSoundsWhenTheyLightUpAndArePressed)
{
    // The sound system of the test has no samples: asking for one is reported.
    const std::string PLAYED = "Assertion failed in SoundSystemImpl.cpp";
    // A refusal from the sound system is the sign that a sound was asked for. The link is already
    // lit when that happens, as the next move over it asks for nothing.
    Make("enter", "null");
    EXPECT_EQ(Refusal([&] { Move(105, 195, false); }), PLAYED) << "entering plays the active sound";
    EXPECT_EQ(Refusal([&] { Move(106, 195, false); }), "") << "staying on it plays nothing";
    EXPECT_EQ(Refusal([&] { Press(false); }), "");
    EXPECT_EQ(Refusal([&] { Move(300, 300, true); }), "");
    // Coming back while pressed calls for the pressed sound, which is "null" here, and not for the
    // active sound "enter"; hence the silence.
    EXPECT_EQ(Refusal([&] { Move(105, 195, true); }), "") << "back on while pressed: the pressed sound";

    // With the sounds exchanged, lighting up is silent, and both the press and the return to the
    // pressed link ask for a sound.
    Make("null", "press");
    Move(105, 195, false);
    EXPECT_EQ(Refusal([&] { Press(false); }), PLAYED);
    Move(300, 300, true);
    EXPECT_EQ(Refusal([&] { Move(105, 195, true); }), PLAYED) << "re-entering while pressed";
}

} // namespace

} // namespace CZ_TEST_FILE
