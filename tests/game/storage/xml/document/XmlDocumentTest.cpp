#include "game/storage/xml/document/XmlDocument.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "support/Failures.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

struct Crash {};

ObjectSmartPointer<XmlDocument> Version(const std::string& version)
{
    ObjectSmartPointer<XmlElement> root(new XmlElement("Storage"));
    root->SetAttribute("version", version);
    for (int i = 0; i < 50; ++i) {
        ObjectSmartPointer<XmlElement> variable(new XmlElement("Variable"));
        variable->SetIntAttribute("value", i);
        root->AddChildNode(variable);
    }
    return ObjectSmartPointer<XmlDocument>(new XmlDocument(root));
}

class XmlDocumentSaveTest : public ::testing::Test {
protected:
    ~XmlDocumentSaveTest() noexcept override {}
    void TearDown() override { XmlDocument::SetSaveStepHook(nullptr); }

    std::string N() const { return dir.File("Storage.xml"); }
    bool Exists(const std::string& suffix) const { return std::filesystem::exists(N() + suffix); }
    void Save(const std::string& version) { Version(version)->Save(N()); }

    // The version in a file, "" when the file is missing, "broken" when it does not read.
    std::string VersionIn(const std::string& suffix) const
    {
        std::string file = N() + suffix;
        if (!std::filesystem::exists(file))
            return "";
        std::string version;
        std::string failure = Refusal([&] {
            ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(file));
            version = document->GetRootElement()->GetStringAttribute("version");
        });
        return failure.empty() ? version : "broken";
    }

    // What the program would load at its next start.
    std::string LoadedAtStart() const
    {
        XmlDocument::RestoreInterruptedSave(N());
        return VersionIn("");
    }

    TempDir dir;
};

} // namespace

TEST(XmlDocumentTest, DocumentNeedsARoot)
{
    EXPECT_EQ(Refusal([] { ObjectSmartPointer<XmlDocument>(new XmlDocument(ObjectSmartPointer<XmlElement>())); }),
              "Assertion failed in XmlDocument.cpp");
}

TEST_F(XmlDocumentSaveTest, FirstSaveLeavesNoBackupAndTheNextKeepsOne)
{
    Save("1");
    EXPECT_EQ(VersionIn(""), "1");
    EXPECT_FALSE(Exists(".bak"));
    EXPECT_FALSE(Exists(".new"));
    Save("2");
    EXPECT_EQ(VersionIn(""), "2");
    EXPECT_EQ(VersionIn(".bak"), "1");
    EXPECT_FALSE(Exists(".new"));
    EXPECT_EQ(TempDir::Read(N()), WrittenText(ObjectWeakPointer<XmlDocument>(Version("2"))));
}

TEST_F(XmlDocumentSaveTest, MissingFileIsRestoredFromItsBackupFirst)
{
    Save("1");
    Save("2");
    std::filesystem::remove(N());
    Save("3");
    EXPECT_EQ(VersionIn(""), "3");
    // The backup is the version the save restored.
    EXPECT_EQ(VersionIn(".bak"), "1");
}

TEST_F(XmlDocumentSaveTest, StepsRunInOrderWithTheFlushBeforeTheRename)
{
    std::vector<int> steps;
    XmlDocument::SetSaveStepHook([&](int step) {
        steps.push_back(step);
        return false;
    });
    Save("1");
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// A save stopped or failing at any step leaves a whole file under the name,
// holding the old or the new version; a failing step leaves nothing half-done
// beside it, and the next save repairs the rest.
TEST_F(XmlDocumentSaveTest, EveryStepCanFailOrStopAndTheNextSaveRecovers)
{
    struct Case {
        int step;
        bool crash;        // the process stops before the step; else the step's call fails
        const char* error; // the report of a failing step
        const char* loaded;
    } cases[] = {
        {1, false, "", "3"},      {2, false, "", "3"},       {3, false, "", "3"}, {4, false, "short", "2"},
        {5, false, "flush", "2"}, {6, false, "rename", "2"}, {7, false, "", "3"}, {1, true, "", "2"},
        {2, true, "", "2"},       {3, true, "", "2"},        {4, true, "", "2"},  {5, true, "", "2"},
        {6, true, "", "2"},       {7, true, "", "3"},
    };
    // A refused rename has no reason of the system's to give.
    const std::string renameError = "Error: " + N() + ".new cannot be renamed to " + N();
    const std::size_t size = WrittenText(ObjectWeakPointer<XmlDocument>(Version("3"))).size();
    // The file that cannot be saved, then what failed.
    const std::string shortError = "Error: " + N() + " cannot be saved and keeps what it held: " + N() +
                                   ".new cannot be written: " + std::to_string(size / 2) + " of " +
                                   std::to_string(size) + " bytes written";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.crash ? "stop before step " : "failure of step ") + std::to_string(c.step));
        for (const char* suffix : {"", ".bak", ".new"})
            std::filesystem::remove(N() + suffix);
        Save("1");
        Save("2");

        XmlDocument::SetSaveStepHook([&](int step) {
            if (step == c.step && c.crash)
                throw Crash();
            return step == c.step;
        });
        std::string failure;
        try {
            failure = Refusal([&] { Save("3"); });
        } catch (const Crash&) {
        }
        XmlDocument::SetSaveStepHook(nullptr);

        std::string error = c.error;
        if (error == "rename")
            EXPECT_EQ(failure, renameError);
        else if (error == "short")
            EXPECT_EQ(failure, shortError);
        else if (error == "flush")
            EXPECT_EQ(failure, "Error: Could not flush " + N() + ".new to disk");
        else
            EXPECT_EQ(failure, "");

        // Never a broken or missing file under the name: the old version or the new one.
        std::string current = VersionIn("");
        EXPECT_TRUE(current == "2" || current == "3") << current;
        // A step that failed took its partial new file away.
        if (!c.crash) {
            EXPECT_FALSE(Exists(".new"));
        }

        std::string loaded = LoadedAtStart();
        EXPECT_EQ(loaded, c.loaded);
        Save("4");
        EXPECT_EQ(VersionIn(""), "4");
        EXPECT_EQ(VersionIn(".bak"), loaded);
        EXPECT_FALSE(Exists(".new"));
    }
}

// A new file that cannot be made (its name taken by a folder) fails the save
// with that name, and the old version stays in place.
TEST_F(XmlDocumentSaveTest, NewFileThatCannotBeCreatedKeepsTheBackup)
{
    Save("1");
    Save("2");
    std::filesystem::create_directory(N() + ".new");
    std::string failure = Refusal([&] { Save("3"); });
    EXPECT_EQ(failure, "Error: " + N() + " cannot be saved and keeps what it held: " + N() +
                           ".new cannot be opened for writing: Is a directory");
    EXPECT_EQ(VersionIn(""), "2");
    EXPECT_EQ(VersionIn(".bak"), "2");

    std::filesystem::remove(N() + ".new");
    Save("4");
    EXPECT_EQ(VersionIn(""), "4");
    EXPECT_EQ(VersionIn(".bak"), "2");
}

} // namespace CZ_TEST_FILE
