/*
 * Checks which texts a comment accepts, from a string or from TinyXML, and that a clone keeps the
 * value. CommentFailure tries to construct one and returns "" when that succeeds, else the failure
 * message.
 */
#include "game/storage/xml/nodes/XmlComment.h"
#include "support/Failures.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace CZ_TEST_FILE {

namespace {

std::string CommentFailure(const std::string& value)
{
    return Refusal([&] { ObjectSmartPointer<XmlComment>(new XmlComment(value)); });
}

} // namespace

TEST(XmlCommentTest, ValuesThatCannotCloseTheCommentEarlyAreAccepted)
{
    // A hyphen matters only when doubled or last, so a leading or inner one passes, and so do tab
    // and line feed.
    for (const char* value : {"a-b", "", " - ", "<a><b>", "-a", "caf\xE9", "tab\tand\nline"})
        EXPECT_EQ(CommentFailure(value), "") << value;
}

TEST(XmlCommentTest, DoubleHyphenFinalHyphenAndControlBytesFail)
{
    EXPECT_EQ(CommentFailure("a--b"), "Assertion failed in XmlComment.cpp");
    EXPECT_EQ(CommentFailure("ab-"), "Assertion failed in XmlComment.cpp");
    EXPECT_EQ(CommentFailure("a\rb"), "Assertion failed in XmlComment.cpp");
    EXPECT_EQ(CommentFailure(std::string("a\0b", 3)), "Assertion failed in XmlComment.cpp");
    // TinyXML itself holds this value without complaint, so the conversion has to make the check.
    TiXmlComment tiny("x--y");
    EXPECT_EQ(Refusal([&] { ObjectSmartPointer<XmlComment>(new XmlComment(&tiny)); }),
              "Assertion failed in XmlComment.cpp");
}

TEST(XmlCommentTest, CloneCopiesTheValue)
{
    ObjectSmartPointer<XmlComment> comment(new XmlComment("note"));
    ObjectSmartPointer<XmlNode> clone = comment->Clone();
    EXPECT_EQ(clone.DynamicCast<XmlComment>()->GetValue(), "note");
}

} // namespace CZ_TEST_FILE
