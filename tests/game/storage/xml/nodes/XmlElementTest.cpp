/*
 * Checks the element node from several sides: its attribute list, the search among its children,
 * the typed reading and writing of attribute values, deep copies and conversion to and from
 * TinyXML. Trees are built in memory with the small helpers or, in one case, read from a file.
 * They are then compared as one string, through AttributeOrder for an attribute list and Describe
 * for a whole tree. Forbidden calls run inside Refusal, which returns the failure message, and
 * warnings are read back from a TemporaryLog.
 */
#include "game/core/geometry/Color.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"
#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "support/Failures.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace CZ_TEST_FILE {

namespace {

ObjectSmartPointer<XmlElement> Element(const std::string& name)
{
    return ObjectSmartPointer<XmlElement>(new XmlElement(name));
}

ObjectSmartPointer<XmlNode> Text(const std::string& value) { return ObjectSmartPointer<XmlNode>(new XmlText(value)); }

ObjectSmartPointer<XmlNode> Comment(const std::string& value)
{
    return ObjectSmartPointer<XmlNode>(new XmlComment(value));
}

// <list> text <item n=1/> <!--c--> <other/> <item n=2/> </list>
ObjectSmartPointer<XmlElement> MixedList()
{
    ObjectSmartPointer<XmlElement> list = Element("list");
    // A blank text comes first so that the first child node and the first child element differ.
    list->AddChildNode(Text("\n\t"));
    ObjectSmartPointer<XmlElement> first = Element("item");
    first->SetAttribute("n", "1");
    list->AddChildNode(first);
    list->AddChildNode(Comment("c"));
    list->AddChildNode(Text("words"));
    list->AddChildNode(Element("other"));
    ObjectSmartPointer<XmlElement> second = Element("item");
    second->SetAttribute("n", "2");
    list->AddChildNode(second);
    return list;
}

// Walks the list from the first attribute until the next one is NULL and joins "name=value;" for
// each, so one comparison covers order, values and length. An element without attributes gives "".
std::string AttributeOrder(ObjectWeakPointer<XmlElement> element)
{
    std::string order;
    for (ObjectWeakPointer<XmlAttribute> a = element->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute())
        order += a->GetName() + "=" + a->GetValue() + ";";
    return order;
}

} // namespace

TEST(XmlElementTest, NewElementHasNoAttributesAndNoChildren)
{
    ObjectSmartPointer<XmlElement> element = Element("Root");
    EXPECT_EQ(element->GetName(), "Root");
    // Looking for something that is not there gives NULL and does not fail. Only the getters that
    // need a value refuse.
    EXPECT_TRUE(element->GetFirstAttribute() == NULL);
    EXPECT_TRUE(element->GetFirstChildNode() == NULL);
    EXPECT_TRUE(element->GetFirstChildElement() == NULL);
    EXPECT_TRUE(element->GetFirstChildElement("x") == NULL);
    EXPECT_FALSE(element->HasAttribute("x"));
}

TEST(XmlElementTest, NamesAreCheckedAndSetOnce)
{
    EXPECT_EQ(Refusal([] { Element("1a"); }), "Assertion failed in XmlUtil.cpp");
    // The constructor has already given the name, so a second one is refused.
    EXPECT_EQ(Refusal([] { Element("a")->SetName("b"); }), "Assertion failed in XmlElement.cpp");
    // The default constructor leaves the name unset, and reading it in that state is refused
    // rather than answered with "".
    EXPECT_EQ(Refusal([] { ObjectSmartPointer<XmlElement>(new XmlElement())->GetName(); }),
              "Assertion failed in XmlElement.cpp");
}

TEST(XmlElementTest, SettingAnAttributeAgainKeepsItsPlace)
{
    ObjectSmartPointer<XmlElement> element = Element("e");
    element->SetAttribute("a", "1");
    element->SetAttribute("b", "2");
    element->SetAttribute("c", "3");
    element->SetAttribute("b", "two");
    EXPECT_EQ(AttributeOrder(element), "a=1;b=two;c=3;");

    // ReplaceAttribute gives back the attribute that now stands in the list. It needs an existing
    // one of that name, whereas SetAttribute adds the attribute when it is missing, as "d" below
    // shows.
    ObjectWeakPointer<XmlAttribute> replaced = element->ReplaceAttribute("a", "one");
    EXPECT_EQ(replaced->GetValue(), "one");
    EXPECT_EQ(AttributeOrder(element), "a=one;b=two;c=3;");

    element->SetAttribute("d", "4");
    EXPECT_EQ(AttributeOrder(element), "a=one;b=two;c=3;d=4;");
}

TEST(XmlElementTest, AttributeNamesAreUniqueAndCaseCounts)
{
    ObjectSmartPointer<XmlElement> element = Element("e");
    element->SetAttribute("a", "1");
    // Names are compared with their case, so "A" is added beside "a".
    element->AddAttribute(ObjectSmartPointer<XmlAttribute>(new XmlAttribute("A", "2")));
    EXPECT_EQ(element->GetStringAttribute("A"), "2");
    // AddAttribute refuses a name already present, where SetAttribute would change the value. The
    // list stays as it was.
    EXPECT_EQ(Refusal([&] { element->AddAttribute(new XmlAttribute("a", "3")); }),
              "Assertion failed in XmlElement.cpp");
    EXPECT_EQ(AttributeOrder(element), "a=1;A=2;");
}

TEST(XmlElementTest, RemovedAttributeIsFreeForAnotherElement)
{
    ObjectSmartPointer<XmlElement> from = Element("from");
    from->SetAttribute("a", "1");
    from->SetAttribute("b", "2");
    // The returned pointer keeps the attribute alive after it has left the list, so it can be
    // handed to another element.
    ObjectSmartPointer<XmlAttribute> removed = from->RemoveAttribute("a");
    EXPECT_EQ(AttributeOrder(from), "b=2;");
    EXPECT_FALSE(removed->IsInList());

    ObjectSmartPointer<XmlElement> to = Element("to");
    to->AddAttribute(removed);
    EXPECT_EQ(AttributeOrder(to), "a=1;");
    // The attribute now sits in the list of "to", and it can be in only one list at a time. No
    // name clashes here, since "from" has only b left.
    EXPECT_EQ(Refusal([&] { from->AddAttribute(removed); }), "Assertion failed in XmlAttribute.cpp");
    // Removing and replacing both need the attribute to exist, and the message names the element
    // and the missing attribute.
    EXPECT_EQ(Refusal([&] { from->RemoveAttribute("missing"); }),
              "Error: element <from> has no attribute 'missing', which it needs\ncheck: _object != NULL");
    EXPECT_EQ(Refusal([&] { from->ReplaceAttribute("missing", "x"); }),
              "Error: element <from> has no attribute 'missing', which it needs\ncheck: _object != NULL");
}

TEST(XmlElementTest, ChildElementSearchSkipsTextsCommentsAndOtherNames)
{
    ObjectSmartPointer<XmlElement> list = MixedList();
    ObjectWeakPointer<XmlElement> first = list->GetFirstChildElement();
    EXPECT_EQ(first->GetStringAttribute("n"), "1");
    ObjectWeakPointer<XmlElement> firstItem = list->GetFirstChildElement("item");
    EXPECT_EQ(firstItem->GetStringAttribute("n"), "1");
    EXPECT_EQ(first->GetNextElement()->GetName(), "other");
    // The search starts after the first item and passes the comment, the text and <other/> before
    // it stops at n=2.
    ObjectWeakPointer<XmlElement> secondItem = first->GetNextElement("item");
    EXPECT_EQ(secondItem->GetStringAttribute("n"), "2");
    EXPECT_TRUE(secondItem->GetNextElement() == NULL);
    EXPECT_TRUE(secondItem->GetNextElement("item") == NULL);
    EXPECT_TRUE(list->GetFirstChildElement("none") == NULL);
    // The search by name respects case too, so "Item" does not find "item".
    EXPECT_TRUE(list->GetFirstChildElement("Item") == NULL);
    // The first child of any kind is the blank text.
    EXPECT_TRUE(list->GetFirstChildNode().IsKindOf<XmlText>());
    // A root in no list has no next element.
    EXPECT_TRUE(list->GetNextElement() == NULL);
}

TEST(XmlElementTest, TextOfTheOnlyChild)
{
    ObjectSmartPointer<XmlElement> element = Element("e");
    // Without children there is no first child to read, and the pointer's own check reports it.
    EXPECT_EQ(Refusal([&] { element->GetText(); }), "Assertion failed in ObjectPointerBase.h");
    element->AddChildNode(Text("hello"));
    EXPECT_EQ(element->GetText(), "hello");
    element->AddChildNode(Text("again"));
    // The text has to be the only child. Two texts are refused, not joined.
    EXPECT_EQ(Refusal([&] { element->GetText(); }), "Assertion failed in XmlElement.cpp");

    ObjectSmartPointer<XmlElement> holder = Element("h");
    holder->AddChildNode(Element("child"));
    // The only child is an element, so the conversion to a text pointer fails.
    EXPECT_EQ(Refusal([&] { holder->GetText(); }), "Assertion failed in ObjectWeakPointer.h");
}

TEST(XmlElementTest, TypedAttributesReadTheirTextForms)
{
    // Created before the first read so that the warnings counted below land in it.
    TemporaryLog log;
    ObjectSmartPointer<XmlElement> e = Element("e");
    e->SetAttribute("half", "12.5");
    e->SetAttribute("blank7", " 7");
    e->SetAttribute("neg", "-42xyz");
    e->SetAttribute("abc", "abc");
    e->SetAttribute("stored", "1.000000e+004/0x461C4000");
    e->SetAttribute("plain", "0.65");
    e->SetAttribute("yes", "true");
    e->SetAttribute("no", "false");
    e->SetAttribute("True", "True");
    e->SetAttribute("color", "#FF800040");
    e->SetAttribute("text", "a b");

    // The leading whole number is taken and the rest ignored, so "12.5" gives 12 and "abc" gives
    // 0. Each read of such a text logs a warning again; a leading blank, as in " 7", does not
    // count as a fault.
    EXPECT_EQ(e->GetIntAttribute("half"), 12);
    EXPECT_EQ(e->GetIntAttribute("blank7"), 7);
    EXPECT_EQ(e->GetIntAttribute("neg"), -42);
    EXPECT_EQ(e->GetIntAttribute("abc"), 0);
    // The default serves for a missing attribute and for a text without a leading number. "12.5"
    // still gives 12 and not the default 5.
    EXPECT_EQ(e->GetIntAttributeOrDef("abc", 5), 5);
    EXPECT_EQ(e->GetIntAttributeOrDef("missing", 5), 5);
    EXPECT_EQ(e->GetIntAttributeOrDef("half", 5), 12);

    // The stored form holds the decimal text and, after the slash, the bits of the same float. A
    // plain decimal such as "0.65" is read as well.
    EXPECT_FLOAT_EQ(e->GetFloatAttribute("stored"), 10000.0f);
    EXPECT_FLOAT_EQ(e->GetFloatAttribute("plain"), 0.65f);
    EXPECT_FLOAT_EQ(e->GetFloatAttributeOrDef("abc", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(e->GetFloatAttributeOrDef("missing", 1.5f), 1.5f);
    // Each number that is not wholly one was logged, and only those.
    EXPECT_EQ(CountOf(log.Text(), "Warning : "), 6) << log.Text();
    // The six warnings are half twice, neg once and abc three times, the last of these from the
    // float getter. Missing attributes log nothing. The log escapes angle brackets, hence
    // &lt;e&gt; in the expected text.
    EXPECT_NE(log.Text().find("attribute 'neg' of element &lt;e&gt; has the value \"-42xyz\", which is not a whole "
                              "number; it is read as -42"),
              std::string::npos)
        << log.Text();

    EXPECT_TRUE(e->GetBoolAttribute("yes"));
    EXPECT_FALSE(e->GetBoolAttribute("no"));
    EXPECT_TRUE(e->GetBoolAttributeOrDef("missing", true));
    // Only the exact lower-case words count. The default covers a missing attribute but not a
    // wrong word, unlike the number getters, which fall back to it for "abc".
    const std::string notBool = "Error: attribute 'True' of element <e> has the value \"True\"; expected true or false";
    EXPECT_EQ(Refusal([&] { e->GetBoolAttribute("True"); }), notBool);
    EXPECT_EQ(Refusal([&] { e->GetBoolAttributeOrDef("True", true); }), notBool);

    EXPECT_EQ(e->GetStringAttribute("text"), "a b");
    EXPECT_EQ(e->GetStringAttributeOrDef("missing", "def"), "def");

    // The digits go in pairs as red, green, blue and alpha, with alpha last: FF, 80, 00, 40.
    Color color = e->GetColorAttribute("color");
    EXPECT_EQ(color.red, 0xFF);
    EXPECT_EQ(color.green, 0x80);
    EXPECT_EQ(color.blue, 0x00);
    EXPECT_EQ(color.alpha, 0x40);

    for (const char* name : {"missing"}) {
        // The getters without a default share one message for a missing attribute, whatever type
        // they return.
        const std::string needed =
            "Error: element <e> has no attribute 'missing', which it needs\ncheck: _object != NULL";
        EXPECT_EQ(Refusal([&] { e->GetIntAttribute(name); }), needed);
        EXPECT_EQ(Refusal([&] { e->GetFloatAttribute(name); }), needed);
        EXPECT_EQ(Refusal([&] { e->GetBoolAttribute(name); }), needed);
        EXPECT_EQ(Refusal([&] { e->GetStringAttribute(name); }), needed);
        EXPECT_EQ(Refusal([&] { e->GetColorAttribute(name); }), needed);
    }
}

// A screen's number with a stray byte, read from its file: the value is taken
// as it always was, and the log names the file, the line, the element and the
// text.
TEST(XmlElementTest, ANumberWithAStrayByteIsReadAsEverAndLogged)
{
    TemporaryLog log;
    TempDir dir;
    std::string file = dir.File("Screen.xml");
    TempDir::Write(file, "<Screen>\n  <position x=\"79x0\" y=\"12\"/>\n</Screen>\n");
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(file));
    ObjectWeakPointer<XmlElement> position = document->GetRootElement()->GetFirstChildElement("position");
    // GetPoint reads numbers by the same rule as the integer getter: "79x0" gives 79 with a
    // warning and "12" gives 12 without one, so exactly one warning is logged.
    Point point = position->GetPoint();
    EXPECT_EQ(point.x, 79);
    EXPECT_EQ(point.y, 12);
    EXPECT_EQ(CountOf(log.Text(), "Warning : "), 1) << log.Text();
    EXPECT_NE(log.Text().find("attribute 'x' of element &lt;position&gt; has the value \"79x0\", which is not a whole "
                              "number; it is read as 79\nin file " +
                              file + ", line 2"),
              std::string::npos)
        << log.Text();
}

TEST(XmlElementTest, TypedSettersWriteTheStoredForms)
{
    ObjectSmartPointer<XmlElement> e = Element("e");
    // The smallest int is written as a subtraction because 2147483648 alone does not fit in an
    // int.
    e->SetIntAttribute("i", -2147483647 - 1);
    e->SetBoolAttribute("b", false);
    e->SetFloatAttribute("f", 10000.0f);
    e->SetFloatAttribute("g", -81.0f);
    // A float is stored with six decimals, a three-digit exponent and its bits in hexadecimal. For
    // -81 the bits C2A20000 mean a negative sign and 64 * 1.265625.
    EXPECT_EQ(AttributeOrder(e), "i=-2147483648;b=false;f=1.000000e+004/0x461C4000;g=-8.100000e+001/0xC2A20000;");
    EXPECT_EQ(e->GetIntAttribute("i"), -2147483647 - 1);
    EXPECT_FALSE(e->GetBoolAttribute("b"));
    EXPECT_FLOAT_EQ(e->GetFloatAttribute("g"), -81.0f);
    // A typed setter also replaces in place: i stays first in the list.
    e->SetIntAttribute("i", 3);
    EXPECT_EQ(AttributeOrder(e), "i=3;b=false;f=1.000000e+004/0x461C4000;g=-8.100000e+001/0xC2A20000;");
}

TEST(XmlElementTest, PointAndRectComeFromIntegerAttributes)
{
    ObjectSmartPointer<XmlElement> e = Element("e");
    e->SetIntAttribute("x", 10);
    e->SetIntAttribute("y", -20);
    e->SetIntAttribute("width", 30);
    e->SetIntAttribute("height", 40);
    Point point = e->GetPoint();
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, -20);
    Rect rect = e->GetRect();
    EXPECT_EQ(rect.x, 10);
    EXPECT_EQ(rect.y, -20);
    EXPECT_EQ(rect.width, 30);
    EXPECT_EQ(rect.height, 40);

    // The attribute takes a negative width. The refusal comes when the rectangle is built from it.
    e->SetIntAttribute("width", -1);
    EXPECT_EQ(Refusal([&] { e->GetRect(); }), "Assertion failed in Rect.h");
    // With x present, the failure must name y, the first attribute that is really missing.
    ObjectSmartPointer<XmlElement> onlyX = Element("e");
    onlyX->SetIntAttribute("x", 1);
    EXPECT_EQ(Refusal([&] { onlyX->GetPoint(); }),
              "Error: element <e> has no attribute 'y', which it needs\ncheck: _object != NULL");
}

TEST(XmlElementTest, DeepCopyLeavesOutBlankTexts)
{
    ObjectSmartPointer<XmlElement> source = Element("s");
    source->SetAttribute("a", "1");
    // Blank texts stand at two depths, here and inside child, so the copy has to leave them out at
    // each level.
    source->AddChildNode(Text(" \t\n"));
    ObjectSmartPointer<XmlElement> child = Element("child");
    child->AddChildNode(Text("inner"));
    child->AddChildNode(Text("\n"));
    source->AddChildNode(child);
    source->AddChildNode(Comment("note"));

    ObjectSmartPointer<XmlElement> copy(new XmlElement(ObjectWeakPointer<XmlElement>(source)));
    // Describe gives the same string although the source still has its blank texts, so it cannot
    // show whether the copy dropped them. The count below does: child and the comment make 2,
    // where the source has 3 nodes.
    EXPECT_EQ(Describe(copy), Describe(source));
    int children = 0;
    for (ObjectWeakPointer<XmlNode> n = copy->GetFirstChildNode(); n != NULL; n = n->GetNextNode())
        ++children;
    EXPECT_EQ(children, 2);
    ObjectWeakPointer<XmlElement> copiedChild = copy->GetFirstChildElement();
    // GetText accepts only a single child, so this passes only if the "\n" beside "inner" was not
    // copied.
    EXPECT_EQ(copiedChild->GetText(), "inner");

    // The copy is independent: changing it leaves the source alone.
    copy->SetAttribute("a", "changed");
    EXPECT_EQ(source->GetStringAttribute("a"), "1");
    // Clone returns a pointer to the base node, so the result is cast back before it is described.
    ObjectSmartPointer<XmlNode> clone = source->Clone();
    EXPECT_EQ(Describe(clone.DynamicCast<XmlElement>()), Describe(source));
}

TEST(XmlElementTest, TinyXmlConversionBothWays)
{
    TiXmlElement tiny("root");
    tiny.SetAttribute("a", "1");
    tiny.SetAttribute("b", "x&y");
    // LinkEndChild takes over the node it is given, so the nodes made with new here are freed with
    // their parent.
    tiny.LinkEndChild(new TiXmlText("some text"));
    tiny.LinkEndChild(new TiXmlComment("a comment"));
    TiXmlElement* inner = new TiXmlElement("inner");
    inner->SetAttribute("c", "3");
    tiny.LinkEndChild(inner);

    ObjectSmartPointer<XmlElement> element(new XmlElement(&tiny));
    // Describe writes attribute values in brackets, texts as T[...] and comments as C[...],
    // without escaping, so & appears as it is held in memory.
    EXPECT_EQ(Describe(element), "<root a=[1] b=[x&y]>T[some text]C[a comment]<inner c=[3]></></>");

    // Added so that the export has a blank text to leave out: nothing stands between <inner/> and
    // </root> in the printed result.
    element->AddChildNode(Text("\n\t"));
    // ToTinyXml returns a new tree that belongs to the caller.
    std::unique_ptr<TiXmlElement> back(element->ToTinyXml());
    TiXmlPrinter printer;
    // Stream printing adds no line breaks or indentation, so the whole tree compares as one line.
    printer.SetStreamPrinting();
    back->Accept(&printer);
    EXPECT_EQ(printer.Str(), "<root a=\"1\" b=\"x&amp;y\">some text<!--a comment--><inner c=\"3\" /></root>");

    ObjectSmartPointer<XmlElement> again(new XmlElement(back.get()));
    EXPECT_EQ(Describe(again), Describe(element));
}

TEST(XmlElementTest, TinyXmlNodesOfOtherKindsAndNullsFail)
{
    TiXmlElement tiny("root");
    // An element may hold elements, texts and comments, but a declaration among its children makes
    // the conversion fail.
    tiny.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    EXPECT_EQ(Refusal([&] { ObjectSmartPointer<XmlElement>(new XmlElement(&tiny)); }),
              "Assertion failed in XmlElement.cpp");
    EXPECT_EQ(
        Refusal([] { ObjectSmartPointer<XmlElement>(new XmlElement(static_cast<const TiXmlElement*>(nullptr))); }),
        "Assertion failed in XmlElement.cpp");
    // TinyXML accepts this name from code, so the conversion applies the name check itself.
    TiXmlElement badName("1x");
    EXPECT_EQ(Refusal([&] { ObjectSmartPointer<XmlElement>(new XmlElement(&badName)); }),
              "Assertion failed in XmlUtil.cpp");

    ObjectSmartPointer<XmlElement> withZero = Element("z");
    // Read as a C string, the three bytes would end at the zero and leave only "x". The export
    // refuses instead of shortening the value.
    withZero->SetAttribute("a", std::string("x\0y", 3));
    EXPECT_EQ(Refusal([&] { std::unique_ptr<TiXmlElement> lost(withZero->ToTinyXml()); }),
              "Assertion failed in XmlElement.cpp");
    ObjectSmartPointer<XmlElement> textZero = Element("z");
    // The same rule holds for a text, but there the text node makes the check, hence the other
    // file name in the message.
    textZero->AddChildNode(Text(std::string("x\0y", 3)));
    EXPECT_EQ(Refusal([&] { std::unique_ptr<TiXmlElement> lost(textZero->ToTinyXml()); }),
              "Assertion failed in XmlText.cpp");
    EXPECT_EQ(Refusal([&] { textZero->GetFirstChildNode()->ExportToTinyXml(nullptr); }),
              "Assertion failed in XmlText.cpp");
}

TEST(XmlElementTest, SentinelsAndNullTinyXmlSourcesRefuse)
{
    // A barrier is a node without content of its own: it gives NULL for itself and refuses to be
    // cloned, exported or written.
    ObjectSmartPointer<XmlElement::XmlNodeBarrier> barrier(new XmlElement::XmlNodeBarrier);
    EXPECT_TRUE(barrier->GetSelfPointer() == NULL);
    EXPECT_EQ(Refusal([&] { barrier->Clone(); }), "Assertion failed in XmlElement.cpp");
    TiXmlElement parent("p");
    EXPECT_EQ(Refusal([&] { barrier->ExportToTinyXml(&parent); }), "Assertion failed in XmlElement.cpp");
    TempDir dir;
    EXPECT_EQ(Refusal([&] {
                  ObjectSmartPointer<XmlOutText> out(new XmlOutText(dir.File("x.xml")));
                  barrier->Write(ObjectWeakPointer<XmlOutText>(out));
              }),
              "Assertion failed in XmlElement.cpp");
    // The refused export above has added nothing to the parent.
    EXPECT_TRUE(parent.FirstChild() == nullptr);

    EXPECT_EQ(Refusal([] {
                  // The cast selects the constructor that takes a TinyXML attribute, which a bare
                  // nullptr would not do clearly.
                  ObjectSmartPointer<XmlAttribute>(new XmlAttribute(static_cast<const TiXmlAttribute*>(nullptr)));
              }),
              "Assertion failed in XmlAttribute.cpp");
    EXPECT_EQ(
        Refusal([] { ObjectSmartPointer<XmlComment>(new XmlComment(static_cast<const TiXmlComment*>(nullptr))); }),
        "Assertion failed in XmlComment.cpp");
}

} // namespace CZ_TEST_FILE
