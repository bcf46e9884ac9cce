#include "game/core/files/FileWrapper.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

// Whether the text holds a byte outside ASCII: the reports are English, and
// the names of these tests' files are ASCII.
bool HasNonAscii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) > 127)
            return true;
    return false;
}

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

// Each failure reads in English: the file, what was asked of it in words, and
// the system's reason.
TEST_F(FileWrapperTest, FailuresAreReportedWithTheFileNameTheModeInWordsAndTheReason)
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
         "Error: " + missing + " cannot be opened for reading: No such file or directory"},
        {"missing, text mode", [&] { FileWrapper file(missing, "rt"); },
         "Error: " + missing + " cannot be opened for reading: No such file or directory"},
        {"folder", [&] { FileWrapper file(dir.Path(), "rb"); },
         "Error: " + dir.Path() + " cannot be opened for reading: Is a directory"},
        {"folder for writing", [&] { FileWrapper file(dir.Path(), "wb"); },
         "Error: " + dir.Path() + " cannot be opened for writing: Is a directory"},
        {"no folder", [&] { FileWrapper file(dir.File("none/new.xml"), "w"); },
         "Error: " + dir.File("none/new.xml") + " cannot be opened for writing: No such file or directory"},
        {"file for a folder", [&] { FileWrapper file(four + "/new.xml", "w"); },
         "Error: " + four + "/new.xml cannot be opened for writing: Not a directory"},
        {"appending", [&] { FileWrapper file(dir.File("none/log.htm"), "ab"); },
         "Error: " + dir.File("none/log.htm") + " cannot be opened for appending: No such file or directory"},
        {"updating", [&] { FileWrapper file(missing, "r+b"); },
         "Error: " + missing + " cannot be opened for reading and writing: No such file or directory"},
        {"a mode the runtime refuses", [&] { FileWrapper file(four, "q"); },
         "Error: " + four + " cannot be opened in the mode \"q\": Invalid argument"},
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
         "Error: " + four + " cannot be read: it ends after 4 of the 10 bytes wanted"},
        {"read of a file opened for writing",
         [&] {
             FileWrapper file(dir.File("written.bin"), "wb");
             std::vector<char> bytes(10);
             file.Read(bytes);
         },
         "Error: " + dir.File("written.bin") + " cannot be read: Bad file descriptor (0 of 10 bytes read)"},
        {"write of a file opened for reading",
         [&] {
             FileWrapper file(four, "rb");
             file.Write(std::vector<char>(10, 'x'));
         },
         "Error: " + four + " cannot be written: Bad file descriptor (0 of 10 bytes written)"},
    };
    for (const Case& c : cases) {
        std::string failure = Refusal(c.action);
        EXPECT_EQ(failure, c.failure) << c.what;
        EXPECT_FALSE(HasNonAscii(failure)) << c.what << ": " << failure;
    }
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
    // The reason tells a full disk from a file grown past its limit; how
    // much of it the runtime took before the device refused is its own.
    const std::string named = "Error: /dev/full cannot be written: No space left on device (";
    EXPECT_EQ(failure.rfind(named, 0), 0u) << failure;
    EXPECT_EQ(failure.substr(failure.find(" of ")), " of 100000 bytes written)") << failure;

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
