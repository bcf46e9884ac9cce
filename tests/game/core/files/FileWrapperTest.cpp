#include "game/core/files/FileWrapper.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

// The messages in code page 1251.
const std::string CANNOT_OPEN = "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xEE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB ";
const std::string IN_MODE = " \xE2 \xF0\xE5\xE6\xE8\xEC\xE5 ";
const std::string WANTED_TO_READ = "\xD5\xEE\xF2\xE5\xEB\xE8 \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xF2\xFC ";
const std::string WANTED_TO_WRITE = "\xD5\xEE\xF2\xE5\xEB\xE8 \xE7\xE0\xEF\xE8\xF1\xE0\xF2\xFC ";
const std::string MANAGED = ", \xF3\xE4\xE0\xEB\xEE\xF1\xFC ";

// The way every caller reads a whole file.
std::vector<char> ReadWhole(const std::string& name)
{
    ObjectSmartPointer<FileWrapper> file(new FileWrapper(name, "rb"));
    file->Seek(0, SEEK_END);
    long size = file->Tell();
    file->Seek(0, SEEK_SET);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    file->Read(bytes);
    return bytes;
}

class FileWrapperTest : public ::testing::Test {
protected:
    TempDir dir;
};

} // namespace

TEST_F(FileWrapperTest, ReadsAWholeFileAsItsBytes)
{
    std::string content = "<a>\r\n\t<b/>\r\n</a>\r\n";
    content += std::string(1, '\0') + "\xFF";
    TempDir::Write(dir.File("Storage.xml"), content);
    std::vector<char> bytes = ReadWhole(dir.Path() + "\\storage.XML");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);

    TempDir::Write(dir.File("empty.xml"), "");
    EXPECT_TRUE(ReadWhole(dir.File("empty.xml")).empty());
    // Reading nothing succeeds.
    EXPECT_EQ(Refusal([&] {
                  ObjectSmartPointer<FileWrapper> file(new FileWrapper(dir.File("Storage.xml"), "rb"));
                  std::vector<char> none;
                  file->Read(none);
              }),
              "");
}

TEST_F(FileWrapperTest, WritesTheBytesAndClosesWithItsLastLink)
{
    std::vector<char> bytes = {'a', '\n', 'b', '\r', '\n'};
    ObjectSmartPointer<FileWrapper> file(new FileWrapper(dir.File("out.xml"), "w"));
    file->Write(bytes);
    file->Write(std::vector<char>()); // writing nothing succeeds and passes no null buffer on
    file = ObjectSmartPointer<FileWrapper>();
    EXPECT_EQ(TempDir::Read(dir.File("out.xml")), "a\nb\r\n");
}

TEST_F(FileWrapperTest, FailuresAreReportedWithTheFileName)
{
    std::string missing = dir.File("missing.xml");
    TempDir::Write(dir.File("four.bin"), "1234");
    std::string four = dir.File("four.bin");
    struct Case {
        const char* what;
        std::function<void()> action;
        std::string failure;
    };
    const Case cases[] = {
        {"missing", [&] { FileWrapper file(missing, "rb"); },
         "Error: " + CANNOT_OPEN + missing + IN_MODE + "rb: No such file or directory"},
        {"folder", [&] { FileWrapper file(dir.Path(), "rb"); },
         "Error: " + CANNOT_OPEN + dir.Path() + IN_MODE + "rb: Is a directory"},
        {"no folder", [&] { FileWrapper file(dir.File("none/new.xml"), "w"); },
         "Error: " + CANNOT_OPEN + dir.File("none/new.xml") + IN_MODE + "w: No such file or directory"},
        {"file for a folder", [&] { FileWrapper file(four + "/new.xml", "w"); },
         "Error: " + CANNOT_OPEN + four + "/new.xml" + IN_MODE + "w: Not a directory"},
        {"zero in name", [&] { FileWrapper file(std::string("a\0b", 3), "rb"); },
         "Assertion failed in FileWrapper.cpp"},
        {"zero in mode", [&] { FileWrapper file(four, std::string("rb\0", 3)); },
         "Assertion failed in FileWrapper.cpp"},
        {"short read",
         [&] {
             FileWrapper file(four, "rb");
             std::vector<char> bytes(10);
             file.Read(bytes);
         },
         "Error: " + WANTED_TO_READ + "10" + MANAGED + "4 (" + four + ")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.action), c.failure) << c.what;
    EXPECT_TRUE(Refuses([&] { FileWrapper(four, "rb").Seek(-10, SEEK_SET); }, "FileWrapper.cpp", {four}));
}

TEST_F(FileWrapperTest, AFailedOpenMakesNoObject)
{
    FileWrapper* made = nullptr;
    Refusal([&] { made = new FileWrapper(dir.File("missing.xml"), "rb"); });
    EXPECT_EQ(made, nullptr);
    // Where the reporter lets the program go on, the calls answer without a file.
    RunWhileUnwinding([&] {
        FileWrapper file(dir.File("missing.xml"), "rb");
        std::vector<char> bytes(3);
        file.Read(bytes);
        file.Seek(0, SEEK_SET);
        EXPECT_EQ(file.Tell(), -1);
    });
}

TEST_F(FileWrapperTest, AFullDiskIsAShortWriteOrAFailedClose)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    std::string failure = Refusal([] {
        FileWrapper file("/dev/full", "wb");
        file.Write(std::vector<char>(100000, 'x'));
    });
    EXPECT_EQ(failure.rfind("Error: " + WANTED_TO_WRITE + "100000" + MANAGED, 0), 0u) << failure;
    // The reason tells a full disk from a file grown past its limit.
    const std::string named = " (/dev/full: No space left on device)";
    EXPECT_EQ(failure.substr(failure.size() - named.size()), named);

    // A short text stays in the runtime's buffer until the close writes it:
    // a failed close is an error of the file, as a failed write is, not a
    // failed check.
    failure = Refusal([] {
        FileWrapper file("/dev/full", "wb");
        file.Write(std::vector<char>(10, 'x'));
    });
    EXPECT_EQ(failure, "Error: The end of /dev/full cannot be written: No space left on device");
}

} // namespace CZ_TEST_FILE
