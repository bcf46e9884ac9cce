#include "game/storage/XmlAttribute.h"
#include "game/storage/XmlElement.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

TEST(XmlAttributeTest, NameIsCheckedAndBothAreSetOnce)
{
    EXPECT_EQ(FailedCheck([] { ObjectSmartPointer<XmlAttribute>(new XmlAttribute("a b", "v")); }),
              "Assertion failed: IsSecondNameLetter(*i)");
    ObjectSmartPointer<XmlAttribute> attribute(new XmlAttribute("name", "value"));
    EXPECT_EQ(FailedCheck([&] { attribute->SetName("other"); }), "Assertion failed: _name == \"\"");
    EXPECT_EQ(FailedCheck([&] { attribute->SetValue("other"); }), "Assertion failed: _value == \"\"");
    // Any bytes make a value.
    ObjectSmartPointer<XmlAttribute> bytes(new XmlAttribute("b", std::string("\0\x01\xFF<&\"", 6)));
    EXPECT_EQ(bytes->GetValue().size(), 6u);
}

TEST(XmlAttributeTest, ReplacementMustCarryTheSameName)
{
    ObjectSmartPointer<XmlElement> element(new XmlElement("e"));
    element->SetAttribute("a", "1");
    ObjectWeakPointer<XmlAttribute> a = element->GetAttribute("a");
    EXPECT_EQ(FailedCheck([&] { a->ReplaceWith(new XmlAttribute("b", "2")); }),
              "Assertion failed: newAttribute->_name == thisAttribute->_name");
    ObjectSmartPointer<XmlAttribute> copy(new XmlAttribute(*a.operator->()));
    EXPECT_FALSE(copy->IsInList());
    EXPECT_EQ(copy->GetName(), "a");
    EXPECT_EQ(copy->GetValue(), "1");
    EXPECT_EQ(FailedCheck([&] { copy->Unlink(); }), "Assertion failed: _nextAttribute != NULL");
}
