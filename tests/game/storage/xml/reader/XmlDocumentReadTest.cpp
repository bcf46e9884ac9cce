/*
 * Drives the XML reader from end to end, from memory through ReadText and from disk through
 * XmlDocumentRead, and looks at three results: the tree it builds, the failure it reports and the
 * text the writer gives back. ReadFailure turns a failed read into a message with its place and
 * the name of the source that holds the check. Trees are compared through Describe and round trips
 * through Rewritten. Further tests hold the reader to its limits on file size and nesting, and to
 * fair time and stack use on very long lists of elements and attributes.
 */
#include "game/core/geometry/Color.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/reader/XmlInText.h"
#include "support/Failures.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>

namespace CZ_TEST_FILE {

namespace {

// Both fields stay empty when the read succeeds, so an empty head is how the tests say that
// nothing failed.
struct Failure {
    std::string head;   // "Assertion failed: <check>" or "Error: <message>", with the place in the input
    std::string source; // the file of the check that failed
};

Failure ReadFailure(const std::function<void()>& read)
{
    Failure failure;
    std::string text = FailureText(read);
    if (text.empty())
        return failure;
    std::string::size_type split = text.find("\n\n");
    failure.head = text.substr(0, split);
    std::string where = text.substr(split + 2);
    where = where.substr(0, where.find(", line "));
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare file name is
    // kept whole.
    failure.source = where.substr(where.find_last_of('/') + 1);
    return failure;
}

Failure TextFailure(const std::string& text)
{
    return ReadFailure([&] { ReadText(text); });
}

// The constructor does the whole read, so a failure comes out of the new expression; a document
// that was read without one is released at once.
Failure FileFailure(const std::string& file)
{
    return ReadFailure([&] { ObjectSmartPointer<XmlDocumentRead>(new XmlDocumentRead(file)); });
}

// Describe gives a compact form of the tree: attributes as name=[value], texts as T[...], comments
// as C[...], and the same short mark at the end of an element whatever its name. Comparing two
// such strings compares two trees without regard to how the input spelled them.
std::string RootOf(const std::string& text) { return Describe(ReadText(text)->GetRootElement()); }

// The document as the writer puts it on disk.
std::string Rewritten(const std::string& text) { return WrittenText(ObjectWeakPointer<XmlDocument>(ReadText(text))); }

} // namespace

// Read from memory and from a file, each failure says what it found and what
// was expected, names the input, the line and the element open there, then the
// check that found it and the source of that check.
TEST(XmlDocumentReadTest, EverySyntaxErrorIsReportedWithItsPlace)
{
    // Each case is one broken input with the parts of its report: found and expected fill the
    // sentence, line and inside give the place, check and source tell which condition failed and
    // in which file. The byte found is the one at which reading stopped, which may lie well behind
    // the real mistake: an attribute value that is never closed is reported at the end of the
    // text.
    struct Case {
        std::string input;
        std::string found;
        std::string expected;
        int line;
        // An element counts as open from the moment its name is read until its end tag is
        // complete. A bad element name at the top has nothing around it, a missing equals sign in
        // the tag of a is already inside a, and an end tag cut short before its closing bracket is
        // still inside a.
        std::string inside; // the innermost open element, or ""
        // The wording of the failed condition is compared exactly, names of variables included, so
        // a check reworded in the reader has to be reworded here too.
        std::string check;
        const char* source;
    } cases[] = {
        {"", "the end of the text", "'<'", 1, "", "GetCurrent() == c", "XmlInText.cpp"},
        {" \n\t", "the end of the text", "'<'", 2, "", "GetCurrent() == c", "XmlInText.cpp"},
        {"<!-- c --><?pi x?><a/>", "'?'", "a name (a letter, '_' or ':' first)", 1, "", "IsFirstNameLetter()",
         "XmlInText.cpp"},
        {"<a/><?pi x?>", "'<'", "the end of the text after the root element", 1, "", "in->GetCurrent() == in->END",
         "XmlDocumentRead.cpp"},
        {"<a/><!DOCTYPE a>", "'D'", "\"<!--\"", 1, "", "GetCurrent() == c", "XmlInText.cpp"},
        {"\xEF\xBB\xBF<a/>", "the byte 0xEF", "'<'", 1, "", "GetCurrent() == c", "XmlInText.cpp"},
        {"<?xml version=\"1.1\"?><a/>", "'1'", "\"1.0\"", 1, "", "GetCurrent() == c", "XmlInText.cpp"},
        {"<?xml encoding=\"UTF-8\"?><a/>", "'e'", "\"version\"", 1, "", "GetCurrent() == c", "XmlInText.cpp"},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><a/>", "'s'", "\"encoding\"", 1, "", "GetCurrent() == c",
         "XmlInText.cpp"},
        {"<?xml version=\"1.0\"?\n><a/>", "a line feed", "\"?>\"", 1, "", "GetCurrent() == c", "XmlInText.cpp"},
        {"<?xmlversion=\"1.0\"?><a/>", "'v'", "a space", 1, "", "in->IsSpace()", "XmlSpaceRead.cpp"},
        {"<?xml version=\"1.0\"encoding=\"x\"?><a/>", "'e'", "a space", 1, "", "in->IsSpace()", "XmlSpaceRead.cpp"},
        {"<?xml version 1.0?><a/>", "'1'", "'=' after the name", 1, "", "in->GetCurrent() == '='", "XmlEqRead.cpp"},
        {"<?xml version=1.0?><a/>", "'1'", "a quote (\" or ') to open the version", 1, "", "in->IsQuote()",
         "XmlDeclarationRead.cpp"},
        {"<?xml version='1.0\"?><a/>", "'\"'", "the closing quote ' of the version", 1, "",
         "in->GetCurrent() == _versionQuote", "XmlDeclarationRead.cpp"},
        {"<?xml version=\"1.0\" encoding=UTF-8?><a/>", "'U'", "a quote (\" or ') to open the encoding", 1, "",
         "in->IsQuote()", "XmlDeclarationRead.cpp"},
        {"<?xml version=\"1.0\" encoding=\"1x\"?><a/>", "'1'", "an encoding name (a letter first)", 1, "",
         "in->IsFirstEncodingLetter()", "XmlDeclarationRead.cpp"},
        {"<?xml version=\"1.0\" encoding=\"utf-8'?><a/>", "'''", "the closing quote \" of the encoding", 1, "",
         "in->GetCurrent() == _encodingQuote", "XmlDeclarationRead.cpp"},
        {"<?xml version=\"1.0\" encoding=\"US-ascii\"?>\n<a>\n<!-- caf\xE9 --></a>", "the byte 0xE9",
         "a byte of 0-127 (the declared encoding is US-ASCII)", 3, "", "0 <= c && c <= 127", "XmlInText.cpp"},
        {" <?xml version=\"1.0\"?><a/>", "'?'", "a name (a letter, '_' or ':' first)", 1, "", "IsFirstNameLetter()",
         "XmlInText.cpp"},
        {"<?pi x?><a/>", "'p'", "\"<?xml\"", 1, "", "GetCurrent() == c", "XmlInText.cpp"},
        {"<!DOCTYPE a><a/>", "'D'", "\"<!--\"", 1, "", "GetCurrent() == c", "XmlInText.cpp"},
        {"<1a/>", "'1'", "a name (a letter, '_' or ':' first)", 1, "", "IsFirstNameLetter()", "XmlInText.cpp"},
        {"<a b=\"1\"c=\"2\"/>", "'c'", "a space", 1, "<a>, opened on line 1", "in->IsSpace()", "XmlSpaceRead.cpp"},
        {"<a b/>", "'/'", "'=' after the name", 1, "<a>, opened on line 1", "in->GetCurrent() == '='", "XmlEqRead.cpp"},
        {"<a 1b=\"x\"/>", "'1'", "a name (a letter, '_' or ':' first)", 1, "<a>, opened on line 1",
         "IsFirstNameLetter()", "XmlInText.cpp"},
        {"<a b=1/>", "'1'", "a quote (\" or ') to open the value of attribute 'b'", 1, "<a>, opened on line 1",
         "in->IsQuote()", "XmlAttributeRead.cpp"},
        {"<a b=\"x<y\"/>", "'<'", "the closing quote \" of attribute 'b'", 1, "<a>, opened on line 1", "false",
         "XmlAttributeRead.cpp"},
        {"<a b=\"x\x01\"/>", "the byte 0x01", "the closing quote \" of attribute 'b'", 1, "<a>, opened on line 1",
         "false", "XmlAttributeRead.cpp"},
        {"<a\nb=\"never closed/>\n", "the end of the text", "the closing quote \" of attribute 'b'", 3,
         "<a>, opened on line 1", "false", "XmlAttributeRead.cpp"},
        {"<a b=\"1\" ", "the end of the text", "'>' to close the start tag <a>", 1, "<a>, opened on line 1",
         "in->GetCurrent() != in->END", "XmlElementRead.cpp"},
        {"<a\n  b=\"1\"", "the end of the text", "'>' to close the start tag <a>", 2, "<a>, opened on line 1",
         "in->GetCurrent() != in->END", "XmlElementRead.cpp"},
        {"<a / >", "a blank", "'>'", 1, "<a>, opened on line 1", "GetCurrent() == c", "XmlInText.cpp"},
        {"<a>&#X41;</a>", "'X'", "a decimal digit", 1, "<a>, opened on line 1", "in->IsDec()",
         "XmlCharReferenceRead.cpp"},
        {"<a>&#256;</a>", "'6'", "the end of a character code of 0-255", 1, "<a>, opened on line 1",
         "0 <= value && value <= 255", "XmlCharReferenceRead.cpp"},
        {"<a>&#x100;</a>", "'0'", "the end of a character code of 0-255", 1, "<a>, opened on line 1",
         "0 <= value && value <= 255", "XmlCharReferenceRead.cpp"},
        {"<a>&#x;</a>", "';'", "a hexadecimal digit", 1, "<a>, opened on line 1", "in->IsHex()",
         "XmlCharReferenceRead.cpp"},
        {"<a>&#;</a>", "';'", "a decimal digit", 1, "<a>, opened on line 1", "in->IsDec()", "XmlCharReferenceRead.cpp"},
        {"<a>&1;</a>", "'1'", "a name (a letter, '_' or ':' first)", 1, "<a>, opened on line 1", "IsFirstNameLetter()",
         "XmlInText.cpp"},
        {"<a>&amp </a>", "a blank", "';'", 1, "<a>, opened on line 1", "GetCurrent() == c", "XmlInText.cpp"},
        {"<a>\n<!-- x -- y -->\n</a>", "a blank", "'>'", 2, "<a>, opened on line 1", "GetCurrent() == c",
         "XmlInText.cpp"},
        {"<a><!-- x ---></a>", "'-'", "'>'", 1, "<a>, opened on line 1", "GetCurrent() == c", "XmlInText.cpp"},
        {"<a><!-- \x01 --></a>", "the byte 0x01", "the end of the comment \"-->\"", 1, "<a>, opened on line 1", "false",
         "XmlComment.cpp"},
        {"<a><!-- never closed\n", "the end of the text", "the end of the comment \"-->\"", 2, "<a>, opened on line 1",
         "false", "XmlComment.cpp"},
        {"<a><![CDATA[x]]></a>", "'['", "\"<!--\"", 1, "<a>, opened on line 1", "GetCurrent() == c", "XmlInText.cpp"},
        {"<a><!DOCTYPE b></a>", "'D'", "\"<!--\"", 1, "<a>, opened on line 1", "GetCurrent() == c", "XmlInText.cpp"},
        {"<a><?pi x?></a>", "'?'", "a name (a letter, '_' or ':' first)", 1, "<a>, opened on line 1",
         "IsFirstNameLetter()", "XmlInText.cpp"},
        {"<a>x\x01y</a>", "the byte 0x01", "text, a tag or the end tag </a>", 1, "<a>, opened on line 1", "false",
         "XmlTextRead.cpp"},
        {"<a>\n\ntext", "the end of the text", "text, a tag or the end tag </a>", 3, "<a>, opened on line 1", "false",
         "XmlTextRead.cpp"},
        {"<a>\n  <b>\n", "the end of the text", "text, a tag or the end tag </b>", 3, "<b>, opened on line 2", "false",
         "XmlTextRead.cpp"},
        {"<a><b/>", "the end of the text", "text, a tag or the end tag </a>", 1, "<a>, opened on line 1", "false",
         "XmlElementRead.cpp"},
        {"<a><b/>\x02</a>", "the byte 0x02", "text, a tag or the end tag </a>", 1, "<a>, opened on line 1", "false",
         "XmlElementRead.cpp"},
        {"<a></a", "the end of the text", "'>'", 1, "<a>, opened on line 1", "GetCurrent() == c", "XmlInText.cpp"},
        {"<a></ a>", "a blank", "a name (a letter, '_' or ':' first)", 1, "<a>, opened on line 1",
         "IsFirstNameLetter()", "XmlInText.cpp"},
        {"<a/><b/>", "'<'", "the end of the text after the root element", 1, "", "in->GetCurrent() == in->END",
         "XmlDocumentRead.cpp"},
        {"<a/>\n<!-- c -->\ntext", "'t'", "the end of the text after the root element", 3, "",
         "in->GetCurrent() == in->END", "XmlDocumentRead.cpp"},
    };
    TempDir dir;
    std::string file = dir.File("Broken.xml");
    for (const Case& c : cases) {
        std::string what = "Error: found " + c.found + " where " + c.expected + " was expected";
        // This part is shared by the text and the file report. The "inside" line is left out when
        // no element is open, so a failure before the root goes straight from the line number to
        // the check.
        std::string after = ", line " + std::to_string(c.line) + (c.inside.empty() ? "" : "\ninside " + c.inside) +
                            "\ncheck: " + c.check;
        Failure failure = TextFailure(c.input);
        EXPECT_EQ(failure.head, what + "\nin XML text" + after) << c.input;
        EXPECT_EQ(failure.source, c.source) << c.input;

        // The same bytes now go through a file, whose content is replaced for each case. The
        // report may differ in one point only: it names the file where the other one says "XML
        // text".
        TempDir::Write(file, c.input);
        failure = FileFailure(file);
        EXPECT_EQ(failure.head, what + "\nin file " + file + after) << c.input;
        EXPECT_EQ(failure.source, c.source) << c.input;
    }
}

// Failures that are no single unexpected byte say what is wrong in words.
TEST(XmlDocumentReadTest, DuplicateAttributesAndUnknownReferencesAreNamed)
{
    struct Case {
        std::string input;
        std::string head;
        const char* source;
    } cases[] = {
        {"<a b=\"1\"\n   b=\"2\"/>",
         "Error: attribute 'b' is given twice in one tag\nin XML text, line 2\ninside <a>, opened on line 1\n"
         "check: GetAttribute(newAttribute->GetName()) == NULL",
         "XmlElement.cpp"},
        {"<a>\n<b>&nbsp;</b></a>",
         "Error: unknown reference &nbsp; (known: &lt; &gt; &amp; &quot; &apos; and &#number;)\nin XML text, line 2\n"
         "inside <b>, opened on line 2\ncheck: false",
         "XmlCharReferenceRead.cpp"},
    };
    for (const Case& c : cases) {
        Failure failure = TextFailure(c.input);
        EXPECT_EQ(failure.head, c.head) << c.input;
        EXPECT_EQ(failure.source, c.source) << c.input;
    }
}

TEST(XmlDocumentReadTest, AMismatchedEndTagNamesBothTags)
{
    Failure failure = TextFailure("<a>\n\t<b>\n</a>");
    // The innermost open element decides what is expected: a is open as well, but b has to end
    // first. Unlike the syntax errors above, this report ends without a check line.
    EXPECT_EQ(
        failure.head,
        "Error: found the end tag </a> where </b> was expected\nin XML text, line 3\ninside <b>, opened on line 2");
    EXPECT_EQ(failure.source, "XmlElementRead.cpp");
}

TEST(XmlDocumentReadTest, FailuresInAFileNameTheFile)
{
    TempDir dir;
    std::string file = dir.File("Broken.xml");
    TempDir::Write(file, "<Storage>\r\n\t<Globals>\r\n\t</Global>\r\n</Storage>");
    Failure failure = FileFailure(file);
    EXPECT_EQ(failure.head, "Error: found the end tag </Global> where </Globals> was expected\nin file " + file +
                                ", line 3\ninside <Globals>, opened on line 2");

    // Opening fails before any XML is looked at. The head therefore has no line, element or check,
    // just the path and the system's reason, and the failure comes from the file wrapper instead
    // of the reader.
    std::string missing = dir.File("missing.xml");
    failure = FileFailure(missing);
    EXPECT_EQ(failure.head, "Error: " + missing + " cannot be opened for reading: No such file or directory");
    EXPECT_EQ(failure.source, "FileWrapper.cpp");
}

// A store replaced by a link to a huge file: refused by its size at once, not
// read whole into memory first. The file is sparse and takes no room.
TEST(XmlDocumentReadTest, AFileTooBigForAnyDocumentIsRefusedUnread)
{
    TempDir dir;
    std::string file = dir.File("Storage.xml");
    TempDir::Write(file, "<Storage><Globals/></Storage>");
    // One byte over the limit is the smallest size that must be refused. The file still begins
    // with a complete document, yet the message has to be about the size and give both numbers,
    // the actual one and the one allowed.
    std::filesystem::resize_file(file, XmlInText::MAX_FILE_SIZE + 1);
    Failure failure = FileFailure(file);
    EXPECT_EQ(failure.head, "Error: The file " + file +
                                " is too big to be read as XML: " + std::to_string(XmlInText::MAX_FILE_SIZE + 1) +
                                " bytes, more than " + std::to_string(XmlInText::MAX_FILE_SIZE));
    EXPECT_EQ(failure.source, "XmlInText.cpp");
}

TEST(XmlDocumentReadTest, NestingBeyondTheLimitIsAnErrorNotACrash)
{
    // Builds exactly MAX_DEPTH elements nested in one another, which must still be read. One more
    // around them fails the check depth < MAX_DEPTH, which fits a depth counted from 0: with a
    // limit of 1000 the thousandth element has depth 999 and passes, and the next has 1000 and
    // does not.
    std::string deep;
    for (int i = 0; i < XmlInText::MAX_DEPTH; ++i)
        deep += "<a>";
    for (int i = 0; i < XmlInText::MAX_DEPTH; ++i)
        deep += "</a>";
    EXPECT_EQ(TextFailure(deep).head, "");
    std::string deeper = "<a>" + deep + "</a>";
    EXPECT_EQ(TextFailure(deeper).head, "Error: more than 1000 elements nested in one another\nin XML text, line 1\n"
                                        "inside <a>, opened on line 1\ncheck: depth < in->MAX_DEPTH");
    // After the start tag of a, the first of these brackets opens a child tag and the second
    // stands where its name should begin. The read ends there, so a million brackets cause no
    // nesting at all.
    std::string huge(1000000, '<');
    EXPECT_EQ(TextFailure("<a>" + huge).head.substr(0, 29), "Error: found '<' where a name");
}

TEST(XmlDocumentReadTest, LineEndsOfAnyKindReadAlike)
{
    std::string lf = "<a x=\"1\">\n\t<b>one\ntwo</b>\n</a>";
    std::string crlf = "<a x=\"1\">\r\n\t<b>one\r\ntwo</b>\r\n</a>";
    std::string cr = "<a x=\"1\">\r\t<b>one\rtwo</b>\r</a>";
    EXPECT_EQ(RootOf(crlf), RootOf(lf));
    EXPECT_EQ(RootOf(cr), RootOf(lf));
    // Equal descriptions alone would also come out if line breaks were dropped in all three texts.
    // This last check makes sure that the break inside b arrives as exactly one line feed.
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(crlf);
    EXPECT_EQ(document->GetRootElement()->GetFirstChildElement("b")->GetText(), "one\ntwo");
}

TEST(XmlDocumentReadTest, DeclarationIsOptionalAndConvertsNothing)
{
    // The byte 0xE9 followed by a quote is not valid UTF-8, yet the declaration that names UTF-8
    // neither fails nor changes it. The value reaches the tree as the same bytes with and without
    // the declaration.
    std::string body = "<a t=\"caf\xE9\"/>";
    std::string declared = "<?xml version='1.0' encoding=\"UTF-8\" ?>" + body;
    EXPECT_EQ(RootOf(declared), RootOf(body));
    EXPECT_EQ(RootOf(body), "<a t=[caf\xE9]></>");
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(declared);
    // A declaration comes back with its own quotes and spacing. Behind it the writer puts a
    // carriage return and line feed, both where the root followed directly and where the input had
    // a lone line feed.
    EXPECT_EQ(Rewritten(declared), "<?xml version='1.0' encoding=\"UTF-8\" ?>\r\n" + body);
    EXPECT_EQ(Rewritten("<?xml version = \"1.0\"\t?>\n<a/>"), "<?xml version = \"1.0\"\t?>\r\n<a/>");

    // The seven-bit rule holds only where the declaration names us-ascii.
    EXPECT_EQ(TextFailure("<?xml version=\"1.0\" encoding=\"us-ascii\"?><a/><!--\xE9-->").head,
              "Error: found the byte 0xE9 where a byte of 0-127 (the declared encoding is US-ASCII) was expected\n"
              "in XML text, line 1\ncheck: 0 <= c && c <= 127");
    // The two counterparts of the failure above: a document declared as us-ascii passes while its
    // bytes stay below 128, and the byte 0xE9 passes where nothing is declared.
    EXPECT_EQ(TextFailure("<?xml version=\"1.0\" encoding=\"us-ascii\"?><a t=\"x\"/>").head, "");
    EXPECT_EQ(TextFailure("<!--\xE9--><a/>").head, "");
}

TEST(XmlDocumentReadTest, ReferencesDecodeToBytesAndAreWrittenBackAsRead)
{
    // Decimal 65 and hexadecimal 41 both give the letter A, with or without leading zeros. The
    // text ends in a zero byte, so the expected string is built with its length of 24; without the
    // length it would stop at that byte, after 19 characters.
    EXPECT_EQ(RootOf("<a v=\"&#65;&#x41;&#0065;&#x0041;\">&lt;&gt;&amp;&quot;&apos;&#0;</a>"),
              std::string("<a v=[AAAA]>T[<>&\"'\0]</>", 24));
    // Value and spelling are kept apart. GetText gives the decoded characters, while the writer
    // returns each reference as it stood, even the one for A, which would need no reference at
    // all.
    std::string text = "<a v=\"x&#x41;&quot;\">a&lt;b&#65;</a>";
    EXPECT_EQ(ReadText(text)->GetRootElement()->GetText(), "a<bA");
    EXPECT_EQ(Rewritten(text), text);
    // The other quote, tabs and line feeds stand in values as they are.
    EXPECT_EQ(RootOf("<a v='say \"hi\"' w=\"it's\" t=\"\ta\nb\"/>"), "<a v=[say \"hi\"] w=[it's] t=[\ta\nb]></>");
}

// Apart from the line break the writer puts between two tags.
TEST(XmlDocumentReadTest, TheInputsOwnFormIsWrittenBack)
{
    // Gathers the forms that a reader could easily lose: blanks around an equals sign, a tab
    // between attributes, both kinds of quote, a blank before the end of a tag, and an empty
    // element written once as a single tag and once as a pair. The layout already has the writer's
    // line ends, so the output must equal the input.
    std::string text = "<!-- before -->\r\n"
                       "<Root a = \"1\"\tb='2' >\r\n"
                       "\t<Empty/>\r\n"
                       "\t<Open>\r\n\t</Open >\r\n"
                       "\t<Spaced c=\"3\" />\r\n"
                       "\t<!-- single - hyphens -->\r\n"
                       "\ttext ]]> more\r\n"
                       "</Root>\r\n"
                       "<!-- after -->\r\n";
    EXPECT_EQ(Rewritten(text), text);
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(text);
    // The tree shows little of that form. Empty and Open look alike, and the blank runs between
    // tags give no text. Blanks that touch the words in a text do belong to it, with the line ends
    // read as line feeds.
    EXPECT_EQ(Describe(document->GetRootElement()), "<Root a=[1] b=[2]><Empty></><Open></>"
                                                    "<Spaced c=[3]></>C[ single - hyphens ]T[\n\ttext ]]> more\n]</>");
    // A pair of tags with nothing between them stays a pair and gets a line break in the middle,
    // while the single tag stays single.
    EXPECT_EQ(Rewritten("<a></a>"), "<a>\r\n</a>");
    EXPECT_EQ(Rewritten("<a/>"), "<a/>");
}

TEST(XmlDocumentReadTest, EditedReadDocumentsWriteTheirNewParts)
{
    ObjectSmartPointer<XmlDocumentRead> document = ReadText("<Root a = \"1\">\n\t<Empty/>\n</Root>");
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    // The new attribute is written in the writer's own form, with the less-than sign escaped,
    // while the attribute read before it keeps the blanks around its equals sign. Empty was a
    // single tag in the input and has to become a pair once it has a child, which is indented one
    // tab deeper than Empty itself.
    root->SetAttribute("b", "x<y");
    root->GetFirstChildElement("Empty")->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlElement("Child")));
    EXPECT_EQ(WrittenText(ObjectWeakPointer<XmlDocument>(document)),
              "<Root a = \"1\" b=\"x&lt;y\">\r\n\t<Empty>\r\n\t\t<Child/>\r\n\t</Empty>\r\n</Root>");
}

// A file laid out as the program's resource and screen files are, with every
// form of value the reader keeps: it must come back byte for byte, so that a
// read and saved file differs only where it was changed.
TEST(XmlDocumentReadTest, AResourceFileIsWrittenBackByteForByte)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!-- generated -->\r\n<Resources>\r\n";
    for (int group = 0; group < 20; ++group) {
        std::string n = std::to_string(group);
        text += "\t<Group name=\"group" + n + "\" x = '" + n + "'\ty=\"-" + n + "\" visible=\"true\" >\r\n";
        for (int item = 0; item < 3; ++item) {
            std::string i = std::to_string(item);
            // The caption mixes named, decimal and hexadecimal references, one of them with
            // leading zeros. A writer that escaped the decoded value afresh would give plain
            // letters for some of them and fail the comparison. An empty value and double quotes
            // inside single ones are covered here as well.
            text += "\t\t<Item id=\"item_" + n + "_" + i +
                    "\" value=\"1.000000e+004/0x461C4000\" caption=\"Fish &amp; chips &lt;" + i +
                    "&gt; &#65;&#x42;&#0067; &quot;&apos;\" empty=\"\" quote='say \"hi\"'/>\r\n";
        }
        text += "\t\t<Text>Words &amp; a reference \xCC\xF3\xE7\xFB\xEA\xE0 &#x09;tab ]]> x</Text >\r\n";
        text += "\t\t<Open>\r\n\t\t</Open>\r\n";
        text += "\t\t<!-- a comment about group " + n + " -->\r\n";
        text += "\t</Group>\r\n";
    }
    // No line end follows the last comment, and the writer must not add one.
    text += "</Resources>\r\n<!-- the end -->";
    EXPECT_EQ(Rewritten(text), text);
}

// A ">" in a text used to count as the end of a tag, so the next tag was moved
// to a new line inside the text and the text changed with every save.
TEST(XmlDocumentReadTest, GreaterThanInTextDoesNotBreakTheLine)
{
    // The sign stands once right before the tag of b and once right before the end tag of a, and
    // no line break may appear at either place.
    std::string text = "<a>x><b/>y></a>";
    EXPECT_EQ(Rewritten(text), text);
}

TEST(XmlDocumentReadTest, ReadWrittenAndReadAgainIsEqual)
{
    // Lone line feeds and tags that touch each other mean that the first writing may differ from
    // this input. What has to hold is that the tree stays the same. The value with references for
    // a tab, a line feed and a carriage return matters most: were the carriage return written
    // bare, it would be read back as a line feed.
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                       "<!-- prolog -->\n"
                       "<Storage><Globals><Variable name=\"a&amp;b\" value=\"&lt;&gt;&quot;&apos;&#x09;&#10;&#13;\"/>"
                       "<Variable name=\"\xCC\xF3\xE7\xFB\xEA\xE0\" type='string' value='\"'/></Globals>"
                       "<Text>line one\r\nline two &amp; &#1; \xE9</Text><!--c--><Mixed>a<b>c</b>d</Mixed></Storage>"
                       "<!-- epilog -->";
    ObjectSmartPointer<XmlDocumentRead> first = ReadText(text);
    std::string written = WrittenText(ObjectWeakPointer<XmlDocument>(first));
    ObjectSmartPointer<XmlDocumentRead> second = ReadText(written);
    EXPECT_EQ(Describe(second->GetRootElement()), Describe(first->GetRootElement()));
    // Writing settles after one round: the second writing is the first.
    EXPECT_EQ(WrittenText(ObjectWeakPointer<XmlDocument>(second)), written);
}

TEST(XmlDocumentReadTest, EveryByteSurvivesWritingAndReading)
{
    // Holds each of the 256 byte values once, the zero byte included, which std::string carries
    // because it keeps its length. The reader refuses bare control bytes such as 0x01 in values
    // and texts, so this passes only if the writer turns them into references.
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    ObjectSmartPointer<XmlElement> root(new XmlElement("Root"));
    root->SetAttribute("all", all);
    ObjectSmartPointer<XmlElement> text(new XmlElement("Text"));
    text->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlText(all)));
    root->AddChildNode(text);
    // References are not decoded inside an XML comment, so this one keeps to bytes that can stand
    // there as they are. The tag, the ampersand and 0xFF must come back unchanged.
    root->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlComment("a comment <b> & \xFF")));

    std::string written = WrittenText(root);
    ObjectSmartPointer<XmlDocumentRead> read = ReadText(written);
    ObjectWeakPointer<XmlElement> readRoot = read->GetRootElement();
    EXPECT_EQ(readRoot->GetStringAttribute("all"), all);
    EXPECT_EQ(readRoot->GetFirstChildElement("Text")->GetText(), all);
    EXPECT_EQ(Describe(readRoot), Describe(root));
    // The tree made in code and the document read from its output must write the same bytes, so a
    // first load and save changes nothing.
    EXPECT_EQ(WrittenText(ObjectWeakPointer<XmlDocument>(read)), written);
}

TEST(XmlDocumentReadTest, SavedFileReadsBack)
{
    TempDir dir;
    ObjectSmartPointer<XmlElement> root(new XmlElement("Storage"));
    // The number is stored as text and parsed again. 0.5 is exact in binary, so the comparison
    // does not hang on rounding.
    root->SetFloatAttribute("f", 0.5f);
    ObjectSmartPointer<XmlDocument>(new XmlDocument(root))->Save(dir.File("Storage.xml"));
    ObjectSmartPointer<XmlDocumentRead> read(new XmlDocumentRead(dir.File("Storage.xml")));
    EXPECT_FLOAT_EQ(read->GetRootElement()->GetFloatAttribute("f"), 0.5f);
}

TEST(XmlDocumentReadTest, LongSiblingListsReadAndRelease)
{
    std::string text = "<list>";
    // The items are all direct children of list, so the nesting limit plays no part and the length
    // of the list alone is tested.
    for (int i = 0; i < 200000; ++i)
        text += "<i/>";
    text += "</list>";
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(text);
    int count = 0;
    for (ObjectWeakPointer<XmlElement> e = document->GetRootElement()->GetFirstChildElement(); e != NULL;
         e = e->GetNextElement())
        ++count;
    EXPECT_EQ(count, 200000);
    // A failure at the end unwinds the long list too.
    EXPECT_EQ(TextFailure(text.substr(0, text.size() - 1)).head.substr(0, 46),
              "Error: found the end of the text where '>' was");
}

namespace {

// Gives the processor time used by the calling thread, in seconds. Time spent asleep or waiting
// for a processor is not counted, and a result has meaning as the difference between two calls.
double ThreadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace

// The duplicate-name check used to compare every attribute with all before it:
// a start tag with 50,000 attributes took 22 seconds to read.
TEST(XmlDocumentReadTest, ManyAttributesReadQuicklyAndDuplicatesAmongThemAreStillFound)
{
    const int COUNT = 50000;
    std::string tag = "<a";
    for (int i = 0; i < COUNT; ++i)
        tag += "\n n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    double start = ThreadProcessorSeconds();
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(tag + "/>");
    double seconds = ThreadProcessorSeconds() - start;
    // Well under a second in a release build, and the quadratic check took
    // 22. Processor time, which a busy machine hardly changes: the bound is
    // for the kind of growth, not for the speed.
    EXPECT_LT(seconds, 10.0);
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    // The first and the last attribute are looked up by name, to show that the tag was read to its
    // end with the values in place.
    EXPECT_EQ(root->GetIntAttribute("n0"), 0);
    EXPECT_EQ(root->GetIntAttribute("n49999"), 49999);

    // A second name among the first few attributes, and one among the later ones.
    for (const char* again : {"n3", "n40000"}) {
        Failure failure = TextFailure(tag + "\n " + again + "=\"x\"/>");
        EXPECT_EQ(failure.head,
                  "Error: attribute '" + std::string(again) + "' is given twice in one tag\nin XML text, line " +
                      std::to_string(COUNT + 2) +
                      "\ninside <a>, opened on line 1\ncheck: GetAttribute(newAttribute->GetName()) == NULL")
            << again;
        EXPECT_EQ(failure.source, "XmlElement.cpp") << again;
    }
}

// While an exception is on its way the reporter lets failures pass; reading and
// querying must then stop without touching what is not there.
TEST(XmlDocumentReadTest, FailuresThatPassLeaveNoRootAndNoCrash)
{
    // Set as the last step of the lambda, so that leaving it early shows up in the check at the
    // end.
    bool done = false;
    RunWhileUnwinding([&] {
        // The wrong end tag raises nothing here, so the constructor returns and the caller gets a
        // document. It must have no root, since a half-built tree could be taken for a complete
        // one.
        ObjectSmartPointer<XmlDocumentRead> broken = ReadText("<a><b></a>");
        EXPECT_TRUE(broken->GetRootElement() == NULL);
        ObjectSmartPointer<XmlDocumentRead> document = ReadText("<a x=\"1\"/>");
        ObjectWeakPointer<XmlElement> root = document->GetRootElement();
        // A query that fails falls back to a neutral result: zero, an empty string, false or null.
        // Reading x at the end shows that the element is still usable after these failures and
        // after being handed a null child.
        EXPECT_EQ(root->GetIntAttribute("missing"), 0);
        EXPECT_EQ(root->GetStringAttribute("missing"), "");
        EXPECT_FALSE(root->GetBoolAttribute("missing"));
        EXPECT_EQ(root->GetText(), "");
        EXPECT_TRUE(root->RemoveAttribute("missing") == NULL);
        root->AddChildNode(ObjectSmartPointer<XmlNode>());
        EXPECT_EQ(root->GetIntAttribute("x"), 1);
        done = true;
    });
    EXPECT_TRUE(done);
}

// The readers of typed attributes name what a data author needs to mend the
// file: the file, the line of the element, the element, the attribute, the
// value and what is accepted.
TEST(XmlDocumentReadTest, AttributeFailuresNameFileLineElementAttributeAndValue)
{
    TempDir dir;
    std::string file = dir.File("Textures.xml");
    TempDir::Write(file, "<Resources>\r\n"
                         "  <Texture id=\"a\" visible=\"perhaps\"/>\r\n"
                         "  <Texture id=\"b\"\r\n"
                         "     color=\"red\"/>\r\n"
                         "\r\n"
                         "  <Texture id=\"c\" upload=\"sometimes\"/>\r\n"
                         "</Resources>\r\n");
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(file));
    ObjectWeakPointer<XmlElement> a = document->GetRootElement()->GetFirstChildElement("Texture");
    ObjectWeakPointer<XmlElement> b = a->GetNextElement("Texture");
    ObjectWeakPointer<XmlElement> c = b->GetNextElement("Texture");
    const std::string in = "\nin file " + file + ", line ";
    struct Case {
        // Runs later, inside Refusal, and refers to the elements and the document above, which
        // must still be alive then. GetBoolAttributeOrDef is among the cases because its default
        // does not cover a bad value: "perhaps" fails there just as it does without a default.
        // Only a missing attribute adds a check line; a bad value ends with the place.
        std::function<void()> read;
        std::string failure;
    } cases[] = {
        {[&] { a->GetBoolAttribute("visible"); },
         "Error: attribute 'visible' of element <Texture> has the value \"perhaps\"; expected true or false" + in +
             "2"},
        {[&] { a->GetBoolAttributeOrDef("visible", true); },
         "Error: attribute 'visible' of element <Texture> has the value \"perhaps\"; expected true or false" + in +
             "2"},
        {[&] { b->GetColorAttribute("color"); },
         "Error: attribute 'color' of element <Texture> has the value \"red\"; expected a number sign and six or eight "
         "hexadecimal digits (#RRGGBB or #RRGGBBAA)" +
             in + "3"},
        {[&] { c->GetStringAttribute("file"); },
         "Error: element <Texture> has no attribute 'file', which it needs" + in + "6\ncheck: _object != NULL"},
        {[&] { document->GetRootElement()->GetIntAttribute("version"); },
         "Error: element <Resources> has no attribute 'version', which it needs" + in + "1\ncheck: _object != NULL"},
        {[&] { c->ReportBadValue("upload", "sometimes", "always, manual or refcount"); },
         "Error: attribute 'upload' of element <Texture> has the value \"sometimes\"; expected always, manual or "
         "refcount" +
             in + "6"},
    };
    // Within this loop c is the case and hides the element c. The lambdas were bound to the
    // element before, so they are not affected.
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.read), c.failure);

    // Read from memory the place is the text's line.
    ObjectSmartPointer<XmlDocument> text = ReadText("<a>\n<b on=\"yes\"/></a>");
    // The query runs on the finished tree, so the line of an element has to be kept after reading
    // ends.
    EXPECT_EQ(
        Refusal([&] { text->GetRootElement()->GetFirstChildElement()->GetBoolAttribute("on"); }),
        "Error: attribute 'on' of element <b> has the value \"yes\"; expected true or false\nin XML text, line 2");
}

} // namespace CZ_TEST_FILE
