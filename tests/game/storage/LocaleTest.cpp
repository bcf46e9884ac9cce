#include "game/storage/Locale.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

class LocaleTest : public StoreTest {};

} // namespace

TEST_F(LocaleTest, OnlyTheExactNameFrenchIsFrench)
{
    LoadEmptyStore();
    EXPECT_FAILS_WITH(GetLocale(), "Error: String variable temp:locale does not exist");
    const std::pair<const char*, bool> cases[] = {
        {"French", true}, {"french", false}, {"France", false}, {"English", false}};
    for (const auto& c : cases) {
        PermanentStorage::SetGlobalString("temp:locale", c.first);
        EXPECT_EQ(GetLocale(), c.first);
        EXPECT_EQ(IsFrenchLocale(), c.second) << c.first;
    }
}

} // namespace CZ_TEST_FILE
