#include "support/XScreensaverFixture.h"
#include "platform/win32/registry/XScreensaverFile.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

using namespace win32;

namespace {

constexpr char LAUNCHER[] = "/opt/corvale-zintra/corvale-zintra-screensaver";
const std::string OUR_LINE =
    "  GL: \t\t\"Corvale Zintra\"  '/opt/corvale-zintra/corvale-zintra-screensaver' /s\t    \\n\\\n";

} // namespace

TEST(XScreensaverFileTest, ReadsTheChoiceAsXscreensaverDoes)
{
    struct Case {
        std::string selected;
        std::string mode;
        const char* program;
        bool active;
    } cases[] = {
        {"2", "one", "attraction", true},
        {"3", "random", "blitspin", true}, // a disabled entry can still be the chosen one
        {"6", "Off", "xanalogtv", false},  // the entry over two lines counts once
        {"7", "blank", "antspotlight", true},
        {"8", "one", "", true}, // past the last entry: none
        {"-1", "off", "", false},
        {"x", "random-same", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected + " " + c.mode);
        XScreensaverFile file(XScreensaverFixtureWith(c.selected, c.mode));
        EXPECT_EQ(file.SelectedProgram(), c.program);
        EXPECT_EQ(file.IsActive(), c.active);
    }
    // No mode at all is xscreensaver's random; no selection is none.
    XScreensaverFile bare("programs: maze --root\n");
    EXPECT_TRUE(bare.IsActive());
    EXPECT_EQ(bare.SelectedProgram(), "");
}

TEST(XScreensaverFileTest, AddingChangesOnlyTheListTheSelectionAndTheMode)
{
    XScreensaverFile file(XScreensaverFixtureWith("5", "random"));
    ASSERT_TRUE(file.SelectProgram(LAUNCHER, "Corvale Zintra", "/s"));
    file.SetActive(true);
    const std::string installed = WithLineAfterTheList(XScreensaverFixtureWith("8", "one"), OUR_LINE);
    EXPECT_EQ(file.Text(), installed);
    EXPECT_EQ(file.SelectedProgram(), LAUNCHER);

    // Again: nothing changes, nothing doubles.
    ASSERT_TRUE(file.SelectProgram(LAUNCHER, "Corvale Zintra", "/s"));
    file.SetActive(true);
    EXPECT_EQ(file.Text(), installed);

    // Taking it out again restores every other byte; nothing is chosen now.
    EXPECT_TRUE(file.RemovePrograms("corvale-zintra-screensaver"));
    file.SetActive(false);
    EXPECT_EQ(file.Text(), XScreensaverFixtureWith("-1", "off"));
}

TEST(XScreensaverFileTest, RemovingOursLeavesAnotherChoiceAndFixesItsIndex)
{
    // Ours in the middle of the list, the user's choice after it.
    std::string text = XScreensaverFixtureWith("6", "one");
    std::size_t greynetic = text.find("\t\t\t\tgreynetic");
    text.insert(greynetic, OUR_LINE);
    XScreensaverFile file(text);
    EXPECT_EQ(file.SelectedProgram(), "molecule");
    EXPECT_FALSE(file.RemovePrograms("corvale-zintra-screensaver"));
    EXPECT_EQ(file.Text(), XScreensaverFixtureWith("5", "one"));
    EXPECT_EQ(file.SelectedProgram(), "molecule");
    // Nothing of ours there: nothing changes.
    EXPECT_FALSE(file.RemovePrograms("corvale-zintra-screensaver"));
    EXPECT_EQ(file.Text(), XScreensaverFixtureWith("5", "one"));
}

TEST(XScreensaverFileTest, AnEarlierInstallationElsewhereGivesWayAndPathsAreQuotedForTheShell)
{
    XScreensaverFile file(XScreensaverFixture());
    ASSERT_TRUE(file.SelectProgram("/old/place/corvale-zintra-screensaver", "Corvale Zintra", "/s"));
    // A folder with blanks, a quote and a backslash reaches the shell as one word.
    const std::string awkward = "/home/o'brien/My Games\\x/corvale-zintra-screensaver";
    ASSERT_TRUE(file.SelectProgram(awkward, "Corvale Zintra", "/s"));
    EXPECT_EQ(file.SelectedProgram(), awkward);
    EXPECT_EQ(file.Text(), WithLineAfterTheList(XScreensaverFixtureWith("8", "one"),
                                                "  GL: \t\t\"Corvale Zintra\"  '/home/o'\\\\''brien/My Games\\\\x/"
                                                "corvale-zintra-screensaver' /s\t    \\n\\\n"));
    // No entry can carry a line end.
    EXPECT_FALSE(file.SelectProgram("/tmp/a\nb/corvale-zintra-screensaver", "Corvale Zintra", "/s"));
}

TEST(XScreensaverFileTest, ListsOfOtherShapesTakeTheEntryToo)
{
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        // No list at all: one is added at the end, after a missing line end.
        {"mode: random", "mode: one\nprograms:\t\t\\\n  GL: \t\t\"Z\"  '/z/corvale-zintra-screensaver' /s\t    "
                         "\\n\\\n\nselected:\t0\n"},
        // A last line that a backslash continues (a comment here): an empty
        // line ends it, or it would swallow the list added after it.
        {"mode: random\n# edited by hand \\\n",
         "mode: one\n# edited by hand \\\n\nprograms:\t\t\\\n  GL: \t\t\"Z\"  '/z/corvale-zintra-screensaver' /s\t"
         "    \\n\\\n\nselected:\t0\n"},
        // A list on one line: its last entry gets a separator.
        {"programs: maze -root\nselected: 0\n", "programs: maze -root\\n\\\n  GL: \t\t\"Z\"  "
                                                "'/z/corvale-zintra-screensaver' /s\t    \nselected: 1\nmode:\tone\n"},
        // A list whose value ends in a backslash that escapes nothing, at the
        // end of the text or before a line end that it continues: doubled, it
        // still reads as itself and leaves the separator whole.
        {"programs: maze \\", "programs: maze \\\\\\n\\\n  GL: \t\t\"Z\"  '/z/corvale-zintra-screensaver' /s\t    "
                              "\nselected:\t1\nmode:\tone\n"},
        {"programs: maze \\\\\n", "programs: maze \\\\\\\n\\n\\\n  GL: \t\t\"Z\"  '/z/corvale-zintra-screensaver' /s\t"
                                  "    \nselected:\t1\nmode:\tone\n"},
        // An escape cut by a line's continuation: ours goes after it, not
        // between its backslash and its letter.
        {"programs: maze\\\\\nn",
         "programs: maze\\\\\nn\\n\\\n  GL: \t\t\"Z\"  '/z/corvale-zintra-screensaver' /s\t    "
         "\nselected:\t1\nmode:\tone\n"},
        // A last entry without a separator: ours goes before it.
        {"programs: \\\n  maze -root \\n\\\n  qix -root\nselected: 1\n",
         "programs: \\\n  maze -root \\n\\\n  GL: \t\t\"Z\"  '/z/corvale-zintra-screensaver' /s\t    \\n\\\n  qix "
         "-root\n"
         "selected: 1\nmode:\tone\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        XScreensaverFile file(c.before);
        ASSERT_TRUE(file.SelectProgram("/z/corvale-zintra-screensaver", "Z", "/s"));
        file.SetActive(true);
        EXPECT_EQ(file.Text(), c.after);
        EXPECT_EQ(file.SelectedProgram(), "/z/corvale-zintra-screensaver");
    }
}

} // namespace CZ_TEST_FILE
