#include "game/storage/UsedStrings.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

class UsedStringsTest : public StoreTest {
protected:
    std::string File() const { return dir.File("UsedStrings.xml"); }
};

} // namespace

TEST_F(UsedStringsTest, OutsideDevelopmentModeNothingIsRecordedOrWritten)
{
    LoadEmptyStore();
    TempDir::Write(File(), "<strings><string id=\"old\"/></strings>");
    ObjectSmartPointer<UsedStrings> used(new UsedStrings(File()));
    used->AddString("menu.title");
    used->Save();
    EXPECT_TRUE(used->GetStrings().empty());
    EXPECT_EQ(TempDir::Read(File()), "<strings><string id=\"old\"/></strings>");
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("dev")); // defined with its default
}

TEST_F(UsedStringsTest, InDevelopmentModeNamesAreKeptInNameOrderAcrossRuns)
{
    LoadEmptyStore();
    PermanentStorage::SetGlobalBool("dev", true);
    {
        ObjectSmartPointer<UsedStrings> used(new UsedStrings(File()));
        used->Save();
        EXPECT_EQ(TempDir::Read(File()), "<strings/>");
        used->AddString("shop.title");
        used->AddString("a \"quoted\" & <odd> id");
        used->AddString("shop.title");
        used->Save();
    }
    EXPECT_EQ(TempDir::Read(File()), "<strings>\r\n"
                                     "\t<string id=\"a &quot;quoted&quot; &amp; &lt;odd&gt; id\"/>\r\n"
                                     "\t<string id=\"shop.title\"/>\r\n"
                                     "</strings>");
    ObjectSmartPointer<UsedStrings> next(new UsedStrings(File()));
    next->AddString("menu.exit");
    EXPECT_EQ(next->GetStrings(), (std::set<std::string>{"a \"quoted\" & <odd> id", "menu.exit", "shop.title"}));
}

TEST_F(UsedStringsTest, MissingFileStartsEmpty)
{
    LoadEmptyStore();
    PermanentStorage::SetGlobalBool("dev", true);
    ObjectSmartPointer<UsedStrings> used(new UsedStrings(File()));
    EXPECT_TRUE(used->GetStrings().empty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// A save cut short after it moved the list to its backup: the next run reads
// the backup, so that its saves keep the names.
TEST_F(UsedStringsTest, ListLeftOnlyInItsBackupIsReadBack)
{
    LoadEmptyStore();
    PermanentStorage::SetGlobalBool("dev", true);
    TempDir::Write(File() + ".bak", "<strings><string id=\"old\"/></strings>");
    ObjectSmartPointer<UsedStrings> used(new UsedStrings(File()));
    EXPECT_EQ(used->GetStrings(), (std::set<std::string>{"old"}));
    used->AddString("new");
    used->Save();
    used->Save();
    EXPECT_EQ(TempDir::Read(File()), "<strings>\r\n\t<string id=\"new\"/>\r\n\t<string id=\"old\"/>\r\n</strings>");
}

} // namespace CZ_TEST_FILE
