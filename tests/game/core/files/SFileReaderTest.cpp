/*
 * Checks a reader that takes a script from disk and hands out its lines one at a time, starting
 * again at the top after the last. Blank lines and lines starting with a dash are left out. A
 * script that cannot be opened or read fails in the constructor, while one without usable lines
 * fails when a line is first asked for. Copies carry on from the same position independently.
 */
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/files/SFileReader.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

// The reader is taken by reference, so its position moves on and a later call continues where this
// one stopped.
std::vector<std::string> NextLines(SFileReader& reader, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(reader.GetNextLine());
    return lines;
}

class SFileReaderTest : public ::testing::Test {
protected:
    // Overwrites the same script for each call and reads it with a new reader, so each replay
    // starts at the first line.
    std::vector<std::string> Replay(const std::string& script, int count)
    {
        TempDir::Write(dir.File("fish.s"), script);
        SFileReader reader(dir.File("fish.s"));
        return NextLines(reader, count);
    }
    TempDir dir;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(SFileReaderTest, HandsOutItsLinesInACycle)
{
    struct Case {
        std::string script;
        Lines lines;
    };
    // Five lines from a script of two usable ones go round the cycle twice and begin a third pass,
    // which shows that skipped lines do not return later.
    const Case cases[] = {
        {"run\n\n-- note\nstop\n", {"run", "stop", "run", "stop", "run"}},
        {"run\r\n\r\n--note\r\nstop\r\n", {"run", "stop", "run", "stop", "run"}},
        {"a\nb", {"a", "b", "a", "b", "a"}}, // no line feed at the end
        {"only\n", {"only", "only", "only", "only", "only"}},
        // Lines are kept as they stand; a line starting with a carriage return is left out.
        {"  swim left \n\rskip\n-\n- x\nturn\t\n",
         {"  swim left ", "turn\t", "  swim left ", "turn\t", "  swim left "}},
        {"x-ray\nfeed - twice\n", {"x-ray", "feed - twice", "x-ray", "feed - twice", "x-ray"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replay(c.script, 5), c.lines) << c.script;
}

TEST_F(SFileReaderTest, LongLinesAreReadWhole)
{
    // A line longer than a fixed line buffer once stopped the reading for good.
    std::string longLine(5000, 'w');
    // A different last character makes a line cut short by one, or joined wrongly, show up in the
    // comparison.
    longLine[4999] = 'z';
    EXPECT_EQ(Replay("first\n" + longLine + "\nlast\n", 4), (Lines{"first", longLine, "last", "first"}));
    EXPECT_EQ(Replay(longLine, 2), (Lines{longLine, longLine}));
}

TEST_F(SFileReaderTest, FoundByAProgramPathInAnyCase)
{
    std::filesystem::create_directories(dir.File("Scripts"));
    TempDir::Write(dir.File("Scripts/Fish.s"), "swim\n");
    std::string programPath = dir.Path() + "\\scripts\\FISH.S";
    SFileReader reader(programPath);
    EXPECT_EQ(reader.GetNextLine(), "swim");
}

TEST_F(SFileReaderTest, MissingOrEmptyScriptsAreReportedWithTheirName)
{
    std::string missing = dir.File("missing.s");
    EXPECT_TRUE(Refuses([&] { SFileReader reader(missing); }, "SFileReader.cpp",
                        {"(" + missing + ": No such file or directory)"}));
    EXPECT_TRUE(
        Refuses([&] { SFileReader reader(dir.Path()); }, "SFileReader.cpp", {"(" + dir.Path() + ": Is a directory)"}));

    // The file opens and reads without trouble, so the constructor succeeds; the refusal comes
    // from GetNextLine, which has nothing to hand out.
    TempDir::Write(dir.File("comments.s"), "-- all\n--comments\n\n");
    SFileReader reader(dir.File("comments.s"));
    EXPECT_TRUE(Refuses([&] { reader.GetNextLine(); }, "SFileReader.cpp", {dir.File("comments.s")}));
    // The starting text proves that the empty string was really returned when the failure is
    // passed over, not that the assignment was skipped.
    std::string line = "unchanged";
    RunWhileUnwinding([&] { line = reader.GetNextLine(); });
    EXPECT_EQ(line, "");
}

TEST_F(SFileReaderTest, CopiesKeepThePositionButNotTheList)
{
    TempDir::Write(dir.File("tank.s"), "a\nb\nc\n");
    ObjectSmartPointer<SFileReader> reader(new SFileReader(dir.File("tank.s")));
    // Moves the original on to "b", so the copy must begin there and not at "a".
    reader->GetNextLine();
    // operator-> is called by name to reach the reader itself; copying the smart pointer would
    // only add a link to the same object.
    SFileReader copy(*reader.operator->());
    reader = ObjectSmartPointer<SFileReader>(); // the original is gone
    EXPECT_EQ(NextLines(copy, 4), (Lines{"b", "c", "a", "b"}));

    TempDir::Write(dir.File("other.s"), "x\n");
    SFileReader assigned(dir.File("other.s"));
    // Assignment replaces both the lines and the position: "x" is gone, and reading goes on at
    // "c", where the copy stood after b, c, a, b.
    assigned = copy;
    EXPECT_EQ(NextLines(assigned, 2), (Lines{"c", "a"}));
    // The two reads from the assigned reader have not moved the copy.
    EXPECT_EQ(copy.GetNextLine(), "c");
}

} // namespace CZ_TEST_FILE
