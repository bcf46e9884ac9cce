/*
 * Checks the rules of a single attribute: its name is validated, name and value are set once, a
 * replacement carries the same name, and both texts come back byte for byte. Refusal runs a
 * forbidden call and returns its failure message for comparison. An XmlElement appears where the
 * attribute has to sit in a list.
 */
#include "game/storage/xml/nodes/XmlAttribute.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(XmlAttributeTest, NameIsCheckedAndBothAreSetOnce)
{
    EXPECT_EQ(Refusal([] { ObjectSmartPointer<XmlAttribute>(new XmlAttribute("a b", "v")); }),
              "Assertion failed in XmlUtil.cpp");
    ObjectSmartPointer<XmlAttribute> attribute(new XmlAttribute("name", "value"));
    EXPECT_EQ(Refusal([&] { attribute->SetName("other"); }), "Assertion failed in XmlAttribute.cpp");
    EXPECT_EQ(Refusal([&] { attribute->SetValue("other"); }), "Assertion failed in XmlAttribute.cpp");
    // Any bytes make a value.
    ObjectSmartPointer<XmlAttribute> bytes(new XmlAttribute("b", std::string("\0\x01\xFF<&\"", 6)));
    // All six bytes count, so the leading zero byte does not end the value.
    EXPECT_EQ(bytes->GetValue().size(), 6u);
}

TEST(XmlAttributeTest, ReplacementMustCarryTheSameName)
{
    ObjectSmartPointer<XmlElement> element(new XmlElement("e"));
    element->SetAttribute("a", "1");
    ObjectWeakPointer<XmlAttribute> a = element->GetAttribute("a");
    EXPECT_EQ(Refusal([&] { a->ReplaceWith(new XmlAttribute("b", "2")); }), "Assertion failed in XmlAttribute.cpp");
    // A copy takes the name and value but not the place in the element's list, so there is nothing
    // to unlink it from.
    ObjectSmartPointer<XmlAttribute> copy(new XmlAttribute(*a.operator->()));
    EXPECT_FALSE(copy->IsInList());
    EXPECT_EQ(copy->GetName(), "a");
    EXPECT_EQ(copy->GetValue(), "1");
    EXPECT_EQ(Refusal([&] { copy->Unlink(); }), "Assertion failed in XmlAttribute.cpp");
}

// Name and value share one stored text: neither may spill into the other,
// whether they fit inside the attribute or need a block of their own.
TEST(XmlAttributeTest, NameAndValueKeepTheirOwnBytesWhateverTheirLengths)
{
    struct Case {
        std::string name, value;
    };
    // Short and long names meet empty, short and long values. The length 11 spans the zero byte: 4
    // for "zero", 1 for the byte itself and 6 for "inside".
    const Case cases[] = {
        {"a", ""},
        {"x", "12"},
        {"aVeryLongAttributeNameIndeed", "1.000000e+004/0x461C4000"},
        {"n", std::string("zero\0inside", 11)},
        {"long_name_with_digits_0123456789", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectSmartPointer<XmlAttribute> attribute(new XmlAttribute(c.name, c.value));
        EXPECT_EQ(attribute->GetName(), c.name);
        EXPECT_EQ(attribute->GetValue(), c.value);
        EXPECT_EQ(attribute->NameRef(), c.name);
        EXPECT_EQ(attribute->ValueRef(), c.value);
        // The copy is read back too, since its stored text must divide at the same point.
        ObjectSmartPointer<XmlAttribute> copy(new XmlAttribute(*attribute.operator->()));
        EXPECT_EQ(copy->GetName(), c.name);
        EXPECT_EQ(copy->GetValue(), c.value);
    }
}

} // namespace CZ_TEST_FILE
