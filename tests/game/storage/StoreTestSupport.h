#pragma once
#include "game/core/files/DataFolder.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/store/PermanentValueListener.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

// The text as a regular expression that matches it literally.
inline std::string RegexQuoted(const std::string& text)
{
    std::string quoted;
    for (char c : text) {
        if (std::string("\\.^$|()[]{}*+?").find(c) != std::string::npos)
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

// Matches the standard error of a process a failed check of the named source
// file ended, whatever the code of the check reads.
inline ::testing::Matcher<const std::string&> RefusedIn(const std::string& source)
{
    return ::testing::AllOf(::testing::HasSubstr("Assertion failed: "), ::testing::HasSubstr("\n\n"),
                            ::testing::ContainsRegex("(^|[/\\\\\n])" + RegexQuoted(source) + ", line [0-9]+"));
}

// A failed check ends the process with code 1 and the failure text on stderr.
#define EXPECT_FAILS_WITH(statement, text)                                                                             \
    EXPECT_EXIT(                                                                                                       \
        {                                                                                                              \
            statement;                                                                                                 \
            std::exit(0);                                                                                              \
        },                                                                                                             \
        ::testing::ExitedWithCode(1), ::testing::HasSubstr(text))

// A failed check of the named source file ends the process with code 1,
// whatever the code of the check reads.
#define EXPECT_REFUSED_IN(statement, source)                                                                           \
    EXPECT_EXIT(                                                                                                       \
        {                                                                                                              \
            statement;                                                                                                 \
            std::exit(0);                                                                                              \
        },                                                                                                             \
        ::testing::ExitedWithCode(1), RefusedIn(source))

// A fresh data folder for each test, and a store that is not loaded.
class StoreTest : public ::testing::Test {
protected:
    // The data folder under the given folder, or the system's temporary folder.
    explicit StoreTest(const std::string& base = "") : dir(base) {}

    void SetUp() override
    {
        ::testing::FLAGS_gtest_death_test_style = "fast";
        PermanentStorage::Unload();
        SetDataFolderPath(dir.Folder());
    }

    void TearDown() override
    {
        XmlDocument::SetSaveStepHook(nullptr);
        PermanentStorage::Unload();
        SetDataFolderPath("");
    }

    std::string StoreFile() const { return dir.File("Storage.xml"); }
    std::string StoreText() const { return TempDir::Read(StoreFile()); }
    void WriteStore(const std::string& text) const { TempDir::Write(StoreFile(), text); }

    // Loads a store file of the given text.
    void LoadStore(const std::string& text)
    {
        WriteStore(text);
        PermanentStorage::Load();
    }
    void LoadEmptyStore() { LoadStore("<Storage><Globals/></Storage>"); }

    // Commits, forgets everything, and loads what was written.
    void CommitAndReload()
    {
        PermanentStorage::Commit();
        PermanentStorage::Unload();
        PermanentStorage::Load();
    }

    TempDir dir;
};

// Counts how often its registrations with stored values ended.
class CountingListener : public PermanentValueListener {
public:
    int told = 0;

protected:
    void OnValueChanged() override { ++told; }
};

// The root element of an XML text, kept alive beyond its document.
inline ObjectSmartPointer<XmlElement> ParseXml(const std::string& text)
{
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(text.data(), text.data() + text.size()));
    return ObjectSmartPointer<XmlElement>(document->GetRootElement());
}

// The address of the object a pointer of the object model holds.
template <class Pointer>
const void* Address(const Pointer& pointer)
{
    return pointer.operator->();
}
