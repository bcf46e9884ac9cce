/*
 * Checks which texts count as blank, that a value once set is not replaced, and that blank texts
 * are left out when a node is exported to TinyXML.
 */
#include "game/storage/xml/nodes/XmlText.h"
#include "support/Failures.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace CZ_TEST_FILE {

TEST(XmlTextTest, BlankMeansOnlyTabLineFeedAndSpace)
{
    struct Case {
        std::string value;
        bool blank;
    } cases[] = {{"", true}, {" \t\n", true}, {"\r", false}, {" x ", false}, {"\xA0", false}};
    for (const Case& c : cases) {
        ObjectSmartPointer<XmlText> text(new XmlText(c.value));
        EXPECT_EQ(text->IsBlank(), c.blank) << c.value;
        // NeedsVisit is the opposite of IsBlank in each case, the empty string included, which is
        // blank and needs no visit.
        EXPECT_EQ(text->NeedsVisit(), !c.blank) << c.value;
        EXPECT_EQ(text->GetText(), c.value);
    }
}

TEST(XmlTextTest, ValueIsSetOnce)
{
    ObjectSmartPointer<XmlText> text(new XmlText("a"));
    EXPECT_EQ(Refusal([&] { text->SetValue("b"); }), "Assertion failed in XmlText.cpp");
    EXPECT_EQ(text->GetText(), "a");
}

TEST(XmlTextTest, BlankTextsAreNotExported)
{
    TiXmlElement parent("p");
    ObjectSmartPointer<XmlText>(new XmlText("\n\t"))->ExportToTinyXml(&parent);
    EXPECT_TRUE(parent.FirstChild() == nullptr);
    ObjectSmartPointer<XmlText>(new XmlText("word"))->ExportToTinyXml(&parent);
    ASSERT_TRUE(parent.FirstChild() != nullptr);
    EXPECT_EQ(parent.FirstChild()->ValueStr(), "word");
    // The cast selects the constructor that takes a TinyXML text, and a null pointer there is
    // refused by an assertion.
    EXPECT_EQ(Refusal([] { ObjectSmartPointer<XmlText>(new XmlText(static_cast<const TiXmlText*>(nullptr))); }),
              "Assertion failed in XmlText.cpp");
}

} // namespace CZ_TEST_FILE
