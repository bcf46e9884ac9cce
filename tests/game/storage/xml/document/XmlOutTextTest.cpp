/*
 * Pins down the bytes that the XML writer produces: line ends, indentation, escaping, comments and
 * the declaration, and the calls it refuses. Most cases build a small tree with Element,
 * AddElement and AddText and compare its WrittenText with a literal, while the others drive an
 * XmlOutText on a file directly. The writer holds its text in memory and puts it into the file
 * when it is closed or released, so a test has to end the writer before it reads the result.
 */
#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/nodes/XmlText.h"
#include "support/Failures.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

ObjectSmartPointer<XmlElement> Element(const std::string& name)
{
    return ObjectSmartPointer<XmlElement>(new XmlElement(name));
}

// The child is returned so that calls can be nested: AddText(AddElement(globals, "Note"), "only
// text") creates the element and fills it in one line.
ObjectSmartPointer<XmlElement> AddElement(ObjectSmartPointer<XmlElement> parent, const std::string& name)
{
    ObjectSmartPointer<XmlElement> child = Element(name);
    parent->AddChildNode(child);
    return child;
}

void AddText(ObjectSmartPointer<XmlElement> parent, const std::string& value)
{
    parent->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlText(value)));
}

// Runs the action on a fresh writer, then releases it.
template <class Action>
std::string WriterFailure(Action action)
{
    // Declared outside the guarded action so that the folder outlives the writer, whose file lies
    // in it.
    TempDir dir;
    return Refusal([&] {
        ObjectSmartPointer<XmlOutText> out(new XmlOutText(dir.File("x.xml")));
        action(out);
        // Close is part of the guarded action, so a failure raised for a state left open is
        // returned just like one raised by the action itself.
        out->Close();
    });
}

} // namespace

TEST(XmlOutTextTest, EmptyRootIsSevenBytesWithoutLineEnd) { EXPECT_EQ(WrittenText(Element("Root")), "<Root/>"); }

TEST(XmlOutTextTest, TagsGoOnTheirOwnLinesIndentedByDepth)
{
    ObjectSmartPointer<XmlElement> storage = Element("Storage");
    ObjectSmartPointer<XmlElement> globals = AddElement(storage, "Globals");
    ObjectSmartPointer<XmlElement> variable = AddElement(globals, "Variable");
    variable->SetAttribute("name", "Music Volume");
    variable->SetAttribute("type", "int");
    variable->SetIntAttribute("value", 80);
    AddText(AddElement(globals, "Note"), "only text");
    AddElement(storage, "ActivePlayer")->SetAttribute("name", "");
    // One tab for each level: Globals has one, Variable two. Note holds only text, so its end tag
    // stays on the same line, while Globals holds elements and gets its end tag on a line of its
    // own. An empty attribute value is still written, as name="".
    EXPECT_EQ(WrittenText(storage), "<Storage>\r\n"
                                    "\t<Globals>\r\n"
                                    "\t\t<Variable name=\"Music Volume\" type=\"int\" value=\"80\"/>\r\n"
                                    "\t\t<Note>only text</Note>\r\n"
                                    "\t</Globals>\r\n"
                                    "\t<ActivePlayer name=\"\"/>\r\n"
                                    "</Storage>");
}

TEST(XmlOutTextTest, TagAfterTextStaysOnTheTextsLine)
{
    ObjectSmartPointer<XmlElement> root = Element("p");
    AddText(root, "a ");
    AddText(AddElement(root, "b"), "bold");
    AddText(root, " c");
    AddElement(root, "br");
    // The text "a " keeps <b> on its line, and " c" does the same for <br/>. The last thing before
    // </p> is a tag, not a text, so the end tag moves to a new line, without a tab at depth 0.
    EXPECT_EQ(WrittenText(root), "<p>a <b>bold</b> c<br/>\r\n</p>");
}

TEST(XmlOutTextTest, AttributeValuesEscapeControlsQuotesAndMarkup)
{
    ObjectSmartPointer<XmlElement> root = Element("e");
    // Control bytes become two-digit hexadecimal references, and the double quote and markup
    // characters become named ones. The apostrophe needs no escape between double quotes, and byte
    // E9 passes through unchanged.
    root->SetAttribute("v", "\t\n\"<>&'\x1F\xE9\r");
    EXPECT_EQ(WrittenText(root), "<e v=\"&#x09;&#x0A;&quot;&lt;&gt;&amp;'&#x1F;\xE9&#x0D;\"/>");
    ObjectSmartPointer<XmlElement> zero = Element("e");
    // The length is given because a string made from the bare literal would end at the zero byte
    // and be empty.
    zero->SetAttribute("v", std::string("\0", 1));
    EXPECT_EQ(WrittenText(zero), "<e v=\"&#x00;\"/>");
}

TEST(XmlOutTextTest, TextKeepsTabLineFeedAndQuotes)
{
    ObjectSmartPointer<XmlElement> root = Element("e");
    // The same bytes as in the attribute test, with a different result: tab and quotes stay as
    // they are, and the line feed is written as a carriage return and line feed. A carriage return
    // in the value becomes &#x0D;, which keeps it apart from those line ends.
    AddText(root, "\t\n\"<>&'\x1F\xE9\r");
    EXPECT_EQ(WrittenText(root), "<e>\t\r\n\"&lt;&gt;&amp;'&#x1F;\xE9&#x0D;</e>");
}

TEST(XmlOutTextTest, CommentsAreWrittenAsTheyAreWithoutLineBreaks)
{
    ObjectSmartPointer<XmlElement> root = Element("e");
    // The angle brackets come out unescaped, unlike in a text. The comment takes an indented line
    // of its own, and so does the element after it.
    root->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlComment("<a><b>")));
    AddElement(root, "x");
    EXPECT_EQ(WrittenText(root), "<e>\r\n\t<!--<a><b>-->\r\n\t<x/>\r\n</e>");
}

TEST(XmlOutTextTest, DeclarationPutsTheRootOnTheSecondLine)
{
    ObjectSmartPointer<XmlDeclaration> declaration(new XmlDeclaration);
    declaration->SetPresent();
    declaration->SetEncodingName("windows-1251");
    TempDir dir;
    std::string file = dir.File("d.xml");
    {
        // The inner block releases the writer at its end, which puts the text into the file before
        // it is read below.
        ObjectSmartPointer<XmlOutText> out(new XmlOutText(file));
        declaration->Write(ObjectWeakPointer<XmlOutText>(out));
        Element("Root")->Write(ObjectWeakPointer<XmlOutText>(out));
        // Once content has been written a declaration is refused, and the refused call leaves no
        // trace in the bytes read below.
        EXPECT_EQ(Refusal([&] { out->SetDeclaration(); }), "Assertion failed in XmlOutText.cpp");
    }
    EXPECT_EQ(TempDir::Read(file), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Root/>");
}

TEST(XmlOutTextTest, BrokenWriterUseFails)
{
    // PutChar takes neither this control byte nor a raw carriage return, which is why such bytes
    // in values have to go out as references.
    EXPECT_EQ(WriterFailure([](ObjectSmartPointer<XmlOutText> out) { out->PutChar('\x01'); }),
              "Assertion failed in XmlOutText.h");
    EXPECT_EQ(WriterFailure([](ObjectSmartPointer<XmlOutText> out) { out->PutChar('\r'); }),
              "Assertion failed in XmlOutText.h");
    EXPECT_EQ(WriterFailure([](ObjectSmartPointer<XmlOutText> out) { out->DecreaseTab(); }),
              "Assertion failed in XmlOutText.cpp");
    EXPECT_EQ(WriterFailure([](ObjectSmartPointer<XmlOutText> out) { out->IncreaseTab(); }),
              "Assertion failed in XmlOutText.cpp");
    EXPECT_EQ(WriterFailure([](ObjectSmartPointer<XmlOutText> out) { out->BeginComment(); }),
              "Assertion failed in XmlOutText.cpp");
    EXPECT_EQ(WriterFailure([](ObjectSmartPointer<XmlOutText> out) { out->EndComment(); }),
              "Assertion failed in XmlOutText.cpp");
    EXPECT_EQ(WriterFailure([](ObjectSmartPointer<XmlOutText> out) { out->SetDeclaration(); }),
              "Assertion failed in XmlOutText.cpp");
    // Making an element without a name is allowed. The refusal comes when it is written, from
    // XmlElement.cpp and not from the writer.
    ObjectSmartPointer<XmlElement> unnamed(new XmlElement());
    EXPECT_EQ(
        WriterFailure([&](ObjectSmartPointer<XmlOutText> out) { unnamed->Write(ObjectWeakPointer<XmlOutText>(out)); }),
        "Assertion failed in XmlElement.cpp");
}

TEST(XmlOutTextTest, NothingReachesTheFileBeforeTheRelease)
{
    TempDir dir;
    std::string file = dir.File("late.xml");
    // The old content shows that opening the writer empties the file at once: it reads as "" from
    // then until the release, even after PutString.
    TempDir::Write(file, "old content");
    ObjectSmartPointer<XmlOutText> out(new XmlOutText(file));
    EXPECT_EQ(TempDir::Read(file), "");
    out->PutString("<a/>");
    EXPECT_EQ(TempDir::Read(file), "");
    // Assigning an empty pointer drops the only reference. The writer is destroyed and writes its
    // text, without a call to Close.
    out = ObjectSmartPointer<XmlOutText>();
    EXPECT_EQ(TempDir::Read(file), "<a/>");
}

TEST(XmlOutTextTest, AttributesInListOrder)
{
    ObjectSmartPointer<XmlElement> root = Element("e");
    root->SetAttribute("z", "1");
    root->SetAttribute("a", "2");
    root->SetAttribute("m", "3");
    // Setting z again changes its value in place, so it stays first. Removing a and setting it
    // again puts it at the end, which gives z, m, a.
    root->SetAttribute("z", "4");
    root->RemoveAttribute("a");
    root->SetAttribute("a", "5");
    EXPECT_EQ(WrittenText(root), "<e z=\"4\" m=\"3\" a=\"5\"/>");
}

// The one write of the text meets a full disk: the report says how much was
// to be written and names the file and the reason.
TEST(XmlOutTextTest, FullDiskIsReportedWithTheFileName)
{
    // The device refuses writes as a full disk would, but not every system has it.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ObjectSmartPointer<XmlElement> root = Element("Root");
    root->SetAttribute("big", std::string(100000, 'x'));
    // The expected total is measured by writing the same root normally, so it follows the writer's
    // format without a count made by hand.
    std::string size = std::to_string(WrittenText(root).size());
    std::string failure = Refusal([&] {
        ObjectSmartPointer<XmlDocument> document(new XmlDocument(root));
        ObjectSmartPointer<XmlOutText> out(new XmlOutText("/dev/full"));
        document->Write(ObjectWeakPointer<XmlOutText>(out));
        // The write, and so its failure, happens here and not in document->Write, so Close must
        // stay inside the guarded action.
        out->Close();
    });
    // How much the runtime took before the device refused is its own.
    const std::string named = "Error: /dev/full cannot be written: No space left on device (";
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the expected words.
    EXPECT_EQ(failure.rfind(named, 0), 0u) << failure;
    EXPECT_EQ(failure.substr(failure.find(" of ")), " of " + size + " bytes written)") << failure;
}

} // namespace CZ_TEST_FILE
