/*
 * Checks a variable that holds its own value and remembers whether it changed since the last read.
 * Asking IsChanged leaves that mark alone, GetValue clears it, and SetValue sets it when the new
 * value differs from the held one.
 */
#include "game/storage/store/SimpleVariable.h"

#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

TEST(SimpleVariable, ChangedUntilReadAndAfterEachNewValue)
{
    ObjectSmartPointer<SimpleVariable<std::string>> text(new SimpleVariable<std::string>("a"));
    EXPECT_TRUE(text->IsChanged());
    EXPECT_TRUE(text->IsChanged());
    EXPECT_EQ(text->GetValue(), "a");
    EXPECT_FALSE(text->IsChanged());

    text->SetValue(std::string("a")); // equal content: no change
    EXPECT_FALSE(text->IsChanged());
    text->SetValue("b");
    EXPECT_TRUE(text->IsChanged());
    EXPECT_EQ(text->GetValue(), "b");
    EXPECT_FALSE(text->IsChanged());
}

TEST(SimpleVariable, ServesThroughItsInterfaces)
{
    // Written as Variable and read as ReadVariable: both views must share one value and one mark.
    ObjectSmartPointer<Variable<int>> number(new SimpleVariable<int>(3));
    ObjectWeakPointer<ReadVariable<int>> reader(number);
    EXPECT_TRUE(reader->IsChanged());
    EXPECT_EQ(reader->GetValue(), 3);
    number->SetValue(4);
    EXPECT_TRUE(reader->IsChanged());
    EXPECT_EQ(reader->GetValue(), 4);

    ObjectSmartPointer<SimpleVariable<float>> volume(new SimpleVariable<float>(0.5f));
    // Clears the mark a new object starts with, so that the equal SetValue is judged alone.
    volume->GetValue();
    volume->SetValue(0.5f);
    EXPECT_FALSE(volume->IsChanged());
    volume->SetValue(-0.0f); // equal to 0.0f, but differs from 0.5
    EXPECT_TRUE(volume->IsChanged());
}

} // namespace CZ_TEST_FILE
