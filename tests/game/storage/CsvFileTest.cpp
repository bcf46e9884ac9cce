#include "game/storage/CsvFile.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace CZ_TEST_FILE {

namespace {

CsvFile::Row TwoColumns(const std::string& name, int count)
{
    CsvFile::Row row;
    row.Add("Name", name);
    row.Add("Count", count);
    return row;
}

class CsvFileTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return folder.File(name); }
    static std::string Read(const std::string& file) { return TempDir::Read(file); }

    TempDir folder;
};

TEST_F(CsvFileTest, ANewFileGetsTheHeaderAndLaterRecordsAreAppended)
{
    std::string file = File("Anna.csv");
    EXPECT_TRUE(CsvFile::AppendRow(file, TwoColumns("first", 1)));
    EXPECT_EQ(Read(file), "Name;Count;\nfirst;1;\n");
    EXPECT_TRUE(CsvFile::AppendRow(file, TwoColumns("second", 2)));
    EXPECT_EQ(Read(file), "Name;Count;\nfirst;1;\nsecond;2;\n");
}

TEST_F(CsvFileTest, AFileOfAnotherLayoutIsMovedAsideBeforeTheNewOneStarts)
{
    std::string file = File("Anna.csv");
    const std::string older = "Name;Old;\nkept;7;\n";
    TempDir::Write(file, older);
    EXPECT_TRUE(CsvFile::AppendRow(file, TwoColumns("new", 1)));
    EXPECT_EQ(Read(file), "Name;Count;\nnew;1;\n");
    EXPECT_EQ(Read(File("Anna.1.csv")), older);

    // A second change of layout keeps the first older file too.
    CsvFile::Row other;
    other.Add("Other", 3);
    EXPECT_TRUE(CsvFile::AppendRow(file, other));
    EXPECT_EQ(Read(file), "Other;\n3;\n");
    EXPECT_EQ(Read(File("Anna.2.csv")), "Name;Count;\nnew;1;\n");
    EXPECT_EQ(Read(File("Anna.1.csv")), older);
}

TEST_F(CsvFileTest, AHeaderLineWrittenWithWindowsLineEndsStillMatches)
{
    std::string file = File("Anna.csv");
    TempDir::Write(file, "Name;Count;\r\nold;1;\r\n");
    EXPECT_TRUE(CsvFile::AppendRow(file, TwoColumns("new", 2)));
    EXPECT_EQ(Read(file), "Name;Count;\r\nold;1;\r\nnew;2;\n");
    EXPECT_FALSE(std::filesystem::exists(File("Anna.1.csv")));
}

TEST_F(CsvFileTest, TextCellsThatWouldShiftColumnsOrRunAsFormulasAreQuoted)
{
    struct Case {
        const char* value;
        const char* cell;
    };
    const Case cases[] = {
        {"plain words", "plain words;"},
        {"", ";"},
        {"a;b", "\"a;b\";"},
        {"say \"hi\"", "\"say \"\"hi\"\"\";"},
        {"two\nlines", "\"two\nlines\";"},
        {"carriage\rreturn", "\"carriage\rreturn\";"},
        {"=1+2", "\"'=1+2\";"},
        {"+7", "\"'+7\";"},
        {"-x", "\"'-x\";"},
        {"@SUM(A1)", "\"'@SUM(A1)\";"},
        {"=\"quoted\";", "\"'=\"\"quoted\"\";\";"},
        // Only the first character makes a formula.
        {"a=b+c-d@e", "a=b+c-d@e;"},
        {" 1: 2: 3", " 1: 2: 3;"},
        {"item1,item2,", "item1,item2,;"},
    };
    for (const Case& c : cases) {
        CsvFile::Row row;
        row.Add("Text", std::string(c.value));
        EXPECT_EQ(row.GetValues(), c.cell) << c.value;
        CsvFile::Row fromCString;
        fromCString.Add("Text", c.value);
        EXPECT_EQ(fromCString.GetValues(), c.cell) << c.value;
    }
}

TEST_F(CsvFileTest, NumbersAndTitlesAreWrittenAsTheyAre)
{
    CsvFile::Row row;
    row.Add("-Int", -5);
    row.Add("=Bool", true);
    row.Add("+Bool", false);
    row.Add("M*", 1.25f, 2);
    row.Add("Neg", -1.5f, 1);
    row.Add("Whole", 2.6f, 0);
    row.Add("M(\xCF)", 0);
    EXPECT_EQ(row.GetHeader(), "-Int;=Bool;+Bool;M*;Neg;Whole;M(\xCF);");
    EXPECT_EQ(row.GetValues(), "-5;1;0;1.25;-1.5;3;0;");
}

TEST_F(CsvFileTest, FloatCellsTakeZeroToNineteenDecimals)
{
    struct Case {
        int digits;
        const char* refusal;
    };
    const Case cases[] = {
        {0, ""},
        {19, ""},
        {-1, "Assertion failed in CsvFile.cpp"},
        {20, "Assertion failed in CsvFile.cpp"},
    };
    for (const Case& c : cases) {
        CsvFile::Row row;
        EXPECT_EQ(Refusal([&] { row.Add("F", 0.5f, c.digits); }), c.refusal) << c.digits;
    }
}

TEST_F(CsvFileTest, ARecordThatCannotBeWrittenIsLoggedAndAnsweredFalse)
{
    const std::string missingFolder = File("no such folder/Anna.csv");
    TemporaryLog log;
    AssertionThrowScope scope;
    bool written = true;
    // No failure is reported: the record is optional and the caller goes on.
    EXPECT_NO_THROW(written = CsvFile::AppendRow(missingFolder, TwoColumns("lost", 1)));
    EXPECT_FALSE(written);
    EXPECT_NE(log.Text().find("no such folder/Anna.csv"), std::string::npos) << log.Text();
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

TEST_F(CsvFileTest, AsideNamesTakeTheFirstFreeNumberBeforeTheExtension)
{
    EXPECT_EQ(CsvFile::FreeAsideName(File("Anna.csv")), File("Anna.1.csv"));
    TempDir::Write(File("Anna.1.csv"), "");
    EXPECT_EQ(CsvFile::FreeAsideName(File("Anna.csv")), File("Anna.2.csv"));
    EXPECT_EQ(CsvFile::FreeAsideName(File("records")), File("records.1"));
}

} // namespace

} // namespace CZ_TEST_FILE
