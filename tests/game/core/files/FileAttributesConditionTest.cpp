/*
 * Checks a condition on file attribute bits: it holds when the bits picked by the mask _and equal
 * _eq. The Exclude calls return a narrower condition that also wants a bit clear, so they chain.
 */
#include "game/core/files/FileAttributesCondition.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

using namespace win32;

TEST(FileAttributesConditionTest, MatchesTheMaskedBits)
{
    FileAttributesCondition any(0, 0);
    // Excluding a bit adds it to the mask and leaves it zero in the wanted value; a hidden file
    // then gives 0x2 against 0 and fails.
    FileAttributesCondition visibleFiles = any.ExcludeDirectories().ExcludeHidden();
    EXPECT_EQ(visibleFiles._and, std::uint32_t(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(visibleFiles._eq, 0u);
    FileAttributesCondition folders(FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);

    struct Case {
        std::uint32_t attributes;
        bool any, visibleFiles, folders;
    };
    const Case cases[] = {
        {FILE_ATTRIBUTE_NORMAL, true, true, false},
        {FILE_ATTRIBUTE_READONLY, true, true, false},
        {FILE_ATTRIBUTE_HIDDEN, true, false, false},
        {FILE_ATTRIBUTE_DIRECTORY, true, false, true},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(any.Matches(c.attributes), c.any) << c.attributes;
        EXPECT_EQ(visibleFiles.Matches(c.attributes), c.visibleFiles) << c.attributes;
        EXPECT_EQ(folders.Matches(c.attributes), c.folders) << c.attributes;
    }
}

TEST(FileAttributesConditionTest, ChecksItsBits)
{
    // The wanted 0x12 has bit 0x2 outside the mask 0x10, so no attributes could ever match. The
    // next two refusals exclude a bit that the mask already holds.
    EXPECT_EQ(Refusal([] { FileAttributesCondition(0x10, 0x12); }), "Assertion failed in FileAttributesCondition.h");
    EXPECT_EQ(Refusal([] { FileAttributesCondition(0, 0).ExcludeDirectories().ExcludeDirectories(); }),
              "Assertion failed in FileAttributesCondition.h");
    EXPECT_EQ(Refusal([] { FileAttributesCondition(0x2, 0).ExcludeHidden(); }),
              "Assertion failed in FileAttributesCondition.h");
}

} // namespace CZ_TEST_FILE
