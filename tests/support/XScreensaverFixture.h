/*
 * Supplies settings text for tests in three forms: the fixed text, the text with one more line in
 * its program list, and the text with another selection and mode. The two editing helpers find
 * their place by exact matches on pieces of the fixed text, tabs and spaces included, so a change
 * to its layout has to be made in their search strings too.
 */
#pragma once
#include <string>

// A settings file as xscreensaver's settings dialog writes it: comments, a
// blank line, disabled entries, visuals, a named entry, an entry over two
// lines, and the third entry (attraction) chosen to run alone.
inline const std::string& XScreensaverFixture()
{
    // Built at the first call and shared by all later ones. In the program list the source's
    // "\\n\\\n" becomes a written backslash and n, which ends an entry, then a backslash that
    // carries the value on to the next line. The xanalogtv line has only the carrying backslash,
    // so its entry goes on with --no-powerup. Entries count from 0: maze 0, superquadrics 1,
    // attraction 2, which is what "selected" holds.
    static const std::string text = "# XScreenSaver Preferences File\n"
                                    "# Written by xscreensaver-settings 6.06 for tester on Sat Dec 12 10:00:00 2026.\n"
                                    "# https://www.jwz.org/xscreensaver/\n"
                                    "\n"
                                    "timeout:\t0:10:00\n"
                                    "cycle:\t\t0:10:00\n"
                                    "lock:\t\tFalse\n"
                                    "lockTimeout:\t0:00:00\n"
                                    "passwdTimeout:\t0:00:30\n"
                                    "visualID:\tdefault\n"
                                    "installColormap:    True\n"
                                    "verbose:\tFalse\n"
                                    "splash:\t\tTrue\n"
                                    "splashDuration:\t0:00:05\n"
                                    "demoCommand:\txscreensaver-settings\n"
                                    "nice:\t\t10\n"
                                    "fade:\t\tTrue\n"
                                    "unfade:\t\tTrue\n"
                                    "fadeSeconds:\t0:00:03\n"
                                    "ignoreUninstalledPrograms:False\n"
                                    "dpmsEnabled:\tFalse\n"
                                    "dpmsStandby:\t2:00:00\n"
                                    "dpmsSuspend:\t2:00:00\n"
                                    "dpmsOff:\t4:00:00\n"
                                    "grabDesktopImages:  False\n"
                                    "chooseRandomImages: True\n"
                                    "imageDirectory:\t/home/tester/Pictures\n"
                                    "mode:\t\tone\n"
                                    "selected:\t2\n"
                                    "\n"
                                    "textMode:\tdate\n"
                                    "textLiteral:\tXScreenSaver\n"
                                    "textProgram:\tfortune\n"
                                    "textURL:\thttps://en.wikipedia.org/w/index.php?title=Special:NewPages&feed=rss\n"
                                    "\n"
                                    "programs:\t\t\t\t\t\t\t\t      \\\n"
                                    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                                    "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                                    "\t\t\t\tattraction --root\t\t\t    \\n\\\n"
                                    "-\t\t\t\tblitspin --root\t\t\t\t    \\n\\\n"
                                    "\t\t\t\tgreynetic --root\t\t\t    \\n\\\n"
                                    "  GL: \t\"Molecule (lumpy)\"\tmolecule --root --no-labels --shells   \\n\\\n"
                                    "\t\t\t\txanalogtv --root --cols 3 --rows 2\t      \\\n"
                                    "\t\t\t\t  --no-powerup\t\t\t\t    \\n\\\n"
                                    "- GL: \t\t\t\tantspotlight --root\t\t\t    \\n\\\n"
                                    "\n"
                                    "\n"
                                    "pointerHysteresis:  10\n"
                                    "authWarningSlack:   20\n";
    return text;
}

// The text with the line added after the list's last entry, where an added
// entry goes.
inline std::string WithLineAfterTheList(std::string text, const std::string& line)
{
    // The blank line after this entry ends the list, so an added line that should leave the list
    // well formed brings its own ending of the same kind. The text passed in must still hold this
    // entry unchanged, as the result of the search is used without a check.
    const std::string last = "antspotlight --root\t\t\t    \\n\\\n";
    return text.insert(text.find(last) + last.size(), line);
}

// The fixture with its "selected:" and "mode:" values replaced.
inline std::string XScreensaverFixtureWith(const std::string& selected, const std::string& mode)
{
    // A copy, since the shared text is const and other tests read it.
    std::string text = XScreensaverFixture();
    const std::string oldSelected = "selected:\t2\n";
    const std::string oldMode = "mode:\t\tone\n";
    // The second search runs on the text already changed, so a value of another length, such as
    // "-1" for "2", does not shift the place where the mode is replaced.
    text.replace(text.find(oldSelected), oldSelected.size(), "selected:\t" + selected + "\n");
    text.replace(text.find(oldMode), oldMode.size(), "mode:\t\t" + mode + "\n");
    return text;
}
