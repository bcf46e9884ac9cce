/*
 * Checks the steps of program start: the DirectX version test, the choice of data folder, the
 * preparation of the permanent store and the transfer of settings and command-line values into it.
 * The store tests run inside a temporary folder with a small default store. PrepareStore loads the
 * store first, then StoreStartValues lays the settings and the given arguments over it, and the
 * results are read back through PermanentStorage. Store, data folder and current directory are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include "game/app/startup/StartUp.h"

#include "game/core/files/DataFolder.h"
#include "game/media/images/ImageLoader.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/win32/files/FileSystem.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The values differ from those the tests pass as arguments, so a result shows which source it came
// from. The store file is later compared with this text exactly.
const std::string DEFAULT_STORE = "<Storage><Globals>"
                                  "<Variable name=\"Music Volume\" type=\"float\" value=\"0.25\"/>"
                                  "<Variable name=\"Sound Volume\" type=\"float\" value=\"0.5\"/>"
                                  "<Variable name=\"showFps\" type=\"bool\" value=\"true\"/>"
                                  "<Variable name=\"showTime\" type=\"bool\" value=\"false\"/>"
                                  "<Variable name=\"ClockType\" type=\"int\" value=\"24\"/>"
                                  "</Globals><Player name=\"P\"/><ActivePlayer name=\"P\"/></Storage>";

// A start folder holding the default store; the test runs inside it.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startDirectory = win32::GetCurrentDirectory();
        TempDir::Write(folder.File("StorageDefault.xml"), DEFAULT_STORE);
        // With an empty data folder path the store files are looked up relative to the current
        // directory, so the test has to stand in its own folder.
        win32::SetCurrentDirectory(folder.Path());
        SetDataFolderPath("");
        settings.locale = "English";
        settings.codepage = 1252;
        settings.dev = true;
    }
    void TearDown() override
    {
        // The loaded store would otherwise carry its values into the next test. The current
        // directory is left before the temporary folder is destroyed with the fixture.
        PermanentStorage::Unload();
        SetDataFolderPath("");
        win32::SetCurrentDirectory(startDirectory);
    }

    // The order matters: the start values are written into the store that PrepareStore has loaded.
    void Start(const std::vector<std::string>& arguments)
    {
        StartUp::PrepareStore(settings);
        StartUp::StoreStartValues(settings, arguments);
    }

    TempDir folder;
    std::string startDirectory;
    Settings settings;
};

} // namespace

TEST(DirectXVersionTest, DirectX8OrLaterPasses)
{
    struct Case {
        const char* version;
        bool ok;
    };
    // The first two parts decide: 4.08 passes, 4.07 and 3.99 do not, and 5.00 passes although its
    // second part is lower. At least three parts are needed, so a bare "4.08" fails, as do empty
    // parts and parts with other characters. 65536 is the highest first part accepted.
    const Case cases[] = {
        {"4.08.01.0810", true},  {"4.08.00.0400", true}, {"4.09.00.0904", true}, {"5.00.00.0000", true},
        {"4.07.00.0700", false}, {"4.08", false},        {"4.0x8.00", false},    {"65537.00.00", false},
        {".08.00", false},       {"4..00", false},       {"3.99.00", false},     {"65536.0.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartUp::IsDirectXVersionSufficient(c.version), c.ok) << c.version;
    EXPECT_TRUE(StartUp::CheckDirectXVersion()) << "the device layer answers as DirectX 8.1";
}

TEST(DataFolderTest, EnglishKeepsTheFolderNameOtherLocalesAddTheirName)
{
    // The trailing backslash lets a file name be appended directly.
    EXPECT_EQ(StartUp::DataFolderFor("/home/u/.local/share", "English"),
              "/home/u/.local/share\\Brelont Entertainment\\Corvale Zintra Final\\");
    EXPECT_EQ(StartUp::DataFolderFor("/home/u/.local/share", "German"),
              "/home/u/.local/share\\Brelont Entertainment\\Corvale Zintra Final - German\\");
}

TEST_F(StartUpTest, LauncherValuesLandInTheStore)
{
    // In order: music and sound volume in percent, exit on mouse move, frame rate, clock, clock
    // type. "45" is divided by 100 and stored as 0.45.
    Start({"45", "75", "true", "false", "true", "12"});
    EXPECT_FLOAT_EQ(PermanentStorage::GetGlobalFloat("Music Volume"), 0.45f);
    EXPECT_FLOAT_EQ(PermanentStorage::GetGlobalFloat("Sound Volume"), 0.75f);
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("temp:MouseMoveExit"));
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("showFps"));
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("showTime"));
    EXPECT_EQ(PermanentStorage::GetGlobalInt("ClockType"), 12);

    EXPECT_TRUE(PermanentStorage::GetGlobalBool("dev"));
    EXPECT_EQ(PermanentStorage::GetGlobalString("temp:locale"), "English");
    EXPECT_EQ(PermanentStorage::GetGlobalInt("temp:codepage"), 1252);
    // The codepage must arrive in two places, the store and the value GetCodepage answers.
    EXPECT_EQ(GetCodepage(), 1252);
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("isFullScreen"));
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("temp:ScreensaverMode"));
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("Use UTF-8"));
    std::string tank = PermanentStorage::GetLocalString("Screensaver Tank");
    // Any of the three numbers is right, so the test only fixes the range.
    EXPECT_TRUE(tank == "1" || tank == "2" || tank == "3") << tank;
}

TEST_F(StartUpTest, WithoutArgumentsTheStoredValuesStay)
{
    Start({});
    EXPECT_FLOAT_EQ(PermanentStorage::GetGlobalFloat("Music Volume"), 0.25f);
    EXPECT_FLOAT_EQ(PermanentStorage::GetGlobalFloat("Sound Volume"), 0.5f);
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("showFps"));
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("showTime"));
    EXPECT_EQ(PermanentStorage::GetGlobalInt("ClockType"), 24);
    // The default store lacks this name, so it must stay undefined, which is not the same as being
    // set to false.
    EXPECT_FALSE(PermanentStorage::IsGlobalNameDefined("temp:MouseMoveExit"));
}

TEST_F(StartUpTest, OnlyTheGivenLeadingArgumentsAreSet)
{
    Start({"10", "20", "false"});
    EXPECT_FLOAT_EQ(PermanentStorage::GetGlobalFloat("Music Volume"), 0.1f);
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("temp:MouseMoveExit"));
    // The fourth argument is absent, so showFps keeps the true of the default store.
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("showFps"));
}

TEST_F(StartUpTest, ArgumentsThatAreNoNumberOrBooleanAreReported)
{
    // Once is enough: the calls below all work on the same loaded store, each with its own
    // arguments.
    StartUp::PrepareStore(settings);
    EXPECT_EQ(FailureOf([&] { StartUp::StoreStartValues(settings, {"loud"}); }),
              "Command-line value 1 (music volume) is not a decimal integer: \"loud\"");
    EXPECT_EQ(FailureOf([&] {
                  StartUp::StoreStartValues(settings, {"1", "2", "0"});
              }),
              "Command-line value 3 (exit on mouse move) is not true or false: \"0\"");
    EXPECT_EQ(FailureOf([&] {
                  StartUp::StoreStartValues(settings, {"1", "2", "true", "yes"});
              }),
              "Command-line value 4 (show the frame rate) is not true or false: \"yes\"");
    // Values 5 and 6 are both wrong here, and the report names 5: arguments are checked from left
    // to right, and the first failure ends the call.
    EXPECT_EQ(FailureOf([&] {
                  StartUp::StoreStartValues(settings, {"1", "2", "true", "true", "1", "24h"});
              }),
              "Command-line value 5 (show the clock) is not true or false: \"1\"");
    EXPECT_EQ(FailureOf([&] {
                  StartUp::StoreStartValues(settings, {"1", "2", "true", "true", "true", "24h"});
              }),
              "Command-line value 6 (clock type) is not a decimal integer: \"24h\"");
    // Only the lower-case words true and false count as booleans; other spellings such as TRUE,
    // yes, 0 or 1 are refused.
    EXPECT_EQ(FailureOf([&] {
                  StartUp::StoreStartValues(settings, {"1", "2", "TRUE"});
              }),
              "Command-line value 3 (exit on mouse move) is not true or false: \"TRUE\"");
}

TEST_F(StartUpTest, SecondStartLeavesTheStoreFileAsItWas)
{
    Start({});
    std::string first = TempDir::Read(folder.File("Storage.xml"));
    // The first start copies the default store unchanged; the start values set afterwards are not
    // written to the file.
    EXPECT_EQ(first, DEFAULT_STORE);
    PermanentStorage::Unload();

    // An empty default makes the source visible: had the second start read it, showFps would be
    // missing. Unloading first forces that start to load from disk.
    TempDir::Write(folder.File("StorageDefault.xml"), "<Storage><Globals/></Storage>");
    Start({"1", "1"});
    EXPECT_EQ(TempDir::Read(folder.File("Storage.xml")), first);
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("showFps")) << "read from the kept store";
}

TEST_F(StartUpTest, ApplicationDataFolderHoldsStoreAndLogPerLocale)
{
    TempDir home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    std::string saved = previous ? previous : "";
    // The folders below home do not exist yet, so the start has to create the whole chain.
    setenv("XDG_DATA_HOME", (home.Path() + "/deeper/share").c_str(), 1);
    settings.useAppData = true;
    settings.locale = "German";
    Start({});
    // The environment belongs to the whole process, so it is put back before the checks; a
    // variable that was not set is removed rather than left empty.
    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    std::string storeFolder = home.Path() + "/deeper/share/Brelont Entertainment/Corvale Zintra Final - German/";
    EXPECT_EQ(TempDir::Read(storeFolder + "Storage.xml"), DEFAULT_STORE);
    // The page's body tag in log.htm shows that the log was opened in the same folder as the
    // store.
    EXPECT_NE(TempDir::Read(storeFolder + "log.htm").find("<Body BgColor = Cornsilk>"), std::string::npos);
}

TEST_F(StartUpTest, TheCompressedDataSettingReachesThePictureLoader)
{
    // Both values are tried, so at least one of them has to change the loader's switch, whatever
    // it was before.
    for (bool wanted : {true, false}) {
        settings.useCompressedData = wanted;
        StartUp::ApplySwitches(settings);
        EXPECT_EQ(useCompressedData, wanted);
    }
}

} // namespace CZ_TEST_FILE
