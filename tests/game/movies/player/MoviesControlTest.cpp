#include "MoviePlayerFixture.h"
// After the sound layer: the picture writers bring in libjpeg's macros.
#include "game/movies/BoxFont.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/files/DataFolder.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/gui/GuiFixture.h"
#include "game/movies/player/MoviesControl.h"
#include "game/storage/store/PermanentStorage.h"

#include "support/TestSound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

using moviefixture::MovieXml;
using moviefixture::ObjectSpec;

namespace {

constexpr std::uint32_t YELLOW = 0xFFFFFF00u;
constexpr std::uint32_t SHOWN_BACKGROUND = 0x0000FFu;
constexpr std::uint32_t BAR_EDGE = 0xF5A407u;
constexpr std::uint32_t WHITE_TEXT = 0xFFFFFFu;
// Where the scenes' pictures lie: 80 x 80 around it.
constexpr int PICTURE_X = 400;
constexpr int PICTURE_Y = 300;
// A step that adds up exactly: a one-second scene runs for 32 of them.
constexpr float STEP = 1.0f / 32;
const char* const TITLE_ID = "PLAYLIST.TITLE";
const char* const PACK = "local/English/clips/textsTiming.xml";

constexpr std::size_t SOUND_FRAMES = 4096;

// A loud looping tone as the sample "hum", loaded once for each test.
std::string HumSample()
{
    static TempDir soundFolder;
    static int loadedIn = -1;
    if (testsound::FirstInThisTest(loadedIn)) {
        Sound::GetSoundSystem().LoadSample("hum", oggtones::WriteTone(soundFolder, "hum.ogg", 441, 0.5, 0.5f), 1, -1,
                                           Sound::SoundSystemImpl::SAMPLE_OWN_PAN, 1.0f);
    }
    return "hum";
}

// A scene: a picture of the resource, ten times its 8 pixels, around the
// middle of the picture, for that many seconds.
std::string SceneXml(const std::string& picture, float seconds)
{
    return MovieXml(
        "duration='" + std::to_string(seconds) +
            "' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
        "<texture id='p' path='" + picture + "'/>",
        {ObjectSpec{
            "picture",
            "p",
            "p",
            "",
            {{"x", {{0, PICTURE_X - 40}}}, {"y", {{0, PICTURE_Y - 40}}}, {"xZoom", {{0, 10}}}, {"yZoom", {{0, 10}}}},
            ""}});
}

std::string ScenesXml(const std::vector<std::string>& paths)
{
    std::string text = "<scenes>";
    for (const std::string& path : paths)
        text += "<scene path='" + path + "'/>";
    return text + "</scenes>";
}

// A pack entry: one block of the text from the start of the scene for ten seconds.
std::string Subtitle(const std::string& movieName, int sceneNum, const std::string& text)
{
    return "<MovieTextControl movieName='" + movieName + "' sceneNum='" + std::to_string(sceneNum) +
           "'><position x='0' y='110'/><div startTime='0' hideTime='10' fontName='box16'><line>" + text +
           "</line></div></MovieTextControl>";
}

// The title string "AB" (two white boxes in the test font) in the resource
// manager; loaded again when a test that ran the program emptied the manager.
void LoadTitleString()
{
    if (GetResourceManager().HasString(TITLE_ID))
        return;
    static TempDir workbookFolder;
    std::string previous = GetDataFolderPath();
    SetDataFolderPath(workbookFolder.Folder());
    TempDir::Write(workbookFolder.File("Titles.xml"),
                   "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                   "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Strings\"><Table>"
                   "<Row><Cell><Data ss:Type=\"String\">ID</Data></Cell><Cell><Data ss:Type=\"String\">Attributes"
                   "</Data></Cell><Cell><Data ss:Type=\"String\">English</Data></Cell></Row>"
                   "<Row><Cell><Data ss:Type=\"String\">" +
                       std::string(TITLE_ID) +
                       "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">AB</Data></Cell></Row>"
                       "</Table></Worksheet></Workbook>");
    GetResourceManager().LoadText(workbookFolder.File("Titles.xml"));
    SetDataFolderPath(previous);
}

// A screen holding the playlist "Movies", whose end goes to "Ending" as
// "movies over", and whose skip button is a probe in the upper bar. The list
// "three.xml" of one-second scenes (red, green, yellow) and the subtitle pack
// lie in the test's folder, which is the current folder.
class MoviesControlTest : public MovieTest {
protected:
    ~MoviesControlTest() noexcept override {}

    void SetUp() override
    {
        MovieTest::SetUp();
        RegisterProbe();
        AddMovieBoxFont();
        if (!GetRenderDevice().HasFont("loading"))
            GetRenderDevice().AddFontAlias("loading", "box16");
        LoadTitleString();
        PermanentStorage::SetGlobalBool("betaLog", false);
        WritePicture("yellow.png", 8, 8, [](int, int) { return YELLOW; });
        WriteFile("red.xml", SceneXml("red.png", 1));
        WriteFile("green.xml", SceneXml("green.png", 1));
        std::filesystem::create_directories(folder.File("local/English/clips"));
        // The list names the last scene in the locale's folder.
        WriteFile("local/English/yellow.xml", SceneXml("yellow.png", 1));
        WriteFile("three.xml", ScenesXml({"red.xml", "green.xml", "local/[locale]/yellow.xml"}));
        // A pack entry of another title comes first; the third scene has none.
        WritePack(Subtitle("OTHER", 1, "AA") + Subtitle(TITLE_ID, 1, "A") + Subtitle(TITLE_ID, 2, "\xD0\x96"));
        ending = std::make_unique<RecordingReceiver>("Ending", heard);
    }

    void TearDown() override
    {
        root = ObjectSmartPointer<ControlContainer>();
        ending.reset();
        MovieTest::TearDown();
    }

    void WritePack(const std::string& entries) { WriteFile(PACK, "<sceneTextPack>" + entries + "</sceneTextPack>"); }

    void BuildScreen()
    {
        root = ObjectSmartPointer<ControlContainer>();
        root = MakeContainer("<ControlContainer><MoviesControl><position x='0' y='0'/>"
                             "<messageReceiver name='Movies'/><bindedControl name='Ending' message='movies over'/>"
                             "<skipThisChild><ProbeControl name='skip'><position x='700' y='560'/>"
                             "<area x='0' y='0' width='80' height='30'/></ProbeControl></skipThisChild>"
                             "</MoviesControl></ControlContainer>");
    }

    ObjectWeakPointer<MoviesControl> Movies()
    {
        return MessageServer::GetReceiver("Movies").DynamicCast<MoviesControl>();
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("Movies", message); }

    // That many updates of the screen.
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
            root->Update(STEP);
    }

    Frame Screen()
    {
        return DrawFrame([&] { root->Draw(); });
    }

    std::uint32_t Picture() { return Screen().Scene(PICTURE_X, PICTURE_Y); }

    ObjectSmartPointer<ControlContainer> root;
    Lines heard;
    std::unique_ptr<RecordingReceiver> ending;
};

int Red(std::uint32_t rgb) { return int((rgb >> 16) & 0xFF); }

// The lines of the probe log that hold the text, in order.
Lines ProbeLinesWith(const std::string& what)
{
    Lines seen;
    for (const std::string& line : ProbeLog())
        if (line.find(what) != std::string::npos)
            seen.push_back(line);
    return seen;
}

} // namespace

TEST_F(MoviesControlTest, AListPlaysItsScenesThroughBlackAndReportsItsEndOnce)
{
    BuildScreen();
    Send("title " + std::string(TITLE_ID));
    Send("play three.xml");
    // Update 1 loads the first scene at once, under the black layer the
    // screen was built with, which then fades out over 0.2 s (seven updates)
    // while the movie waits. It then runs for 32 updates; the next one ends
    // it, and the picture fades to black over seven more; the one after loads
    // the next scene, which fades in the same way.
    struct Moment {
        int update;
        std::uint32_t shown;
        int scene;
    };
    const Moment moments[] = {
        {1, BLACK, 0},  {4, 0x780000u, 0}, {8, RED, 0},    {24, RED, 0},     {44, 0x870000u, 0},
        {48, BLACK, 0}, {49, BLACK, 1},    {70, GREEN, 1}, {120, YELLOW, 2}, {144, BLACK, 2},
    };
    int update = 0;
    for (const Moment& moment : moments) {
        Run(moment.update - update);
        update = moment.update;
        EXPECT_TRUE(Near(Picture(), moment.shown & 0xFFFFFFu, 8)) << moment.update << ": " << std::hex << Picture();
        EXPECT_EQ(Movies()->GetCurrentScene(), moment.scene) << moment.update;
        EXPECT_EQ(heard, Lines{}) << moment.update;
    }
    // After the last scene has faded out the end message is posted, and the
    // screen delivers it within the same update.
    Run(1);
    EXPECT_EQ(heard, Lines{"Ending:movies over"});
    EXPECT_EQ(Picture(), BLACK);
    EXPECT_TRUE(GetMovieResMgr().IsEmpty());
    Run(100);
    EXPECT_EQ(heard, Lines{"Ending:movies over"});
}

TEST_F(MoviesControlTest, FadesShowThePictureThroughTheBlackLayer)
{
    BuildScreen();
    Send("play three.xml");
    Run(40);
    ASSERT_FLOAT_EQ(Movies()->GetFade(), 0);
    // The first scene's end, update by update: it stays drawn while the
    // black layer rises over it.
    std::vector<int> reds;
    for (int i = 0; i < 8; ++i) {
        Run(1);
        reds.push_back(Red(Picture()));
        EXPECT_NEAR(reds.back(), 255 * (1 - Movies()->GetFade()), 2) << i;
    }
    EXPECT_EQ(reds.front(), 255);
    for (std::size_t i = 1; i < reds.size(); ++i)
        EXPECT_LT(reds[i], reds[i - 1]) << i;
    EXPECT_EQ(reds.back(), 0);
}

TEST_F(MoviesControlTest, AScenesObjectsTakeTheirStartBeforeItFadesIn)
{
    // The picture hides at time 0: the fade-in shows the background alone.
    WriteFile("hidden.xml",
              MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
                       "<texture id='p' path='red.png'/>",
                       {ObjectSpec{"picture",
                                   "p",
                                   "p",
                                   "",
                                   {{"x", {{0, PICTURE_X - 4}}}, {"y", {{0, PICTURE_Y - 4}}}},
                                   "<trigger t='0' command='hide'/>"}}));
    BuildScreen();
    Send("play hidden.xml");
    Run(4);
    EXPECT_TRUE(Near(Picture(), 0x000078u, 8)) << std::hex << Picture();
}

TEST_F(MoviesControlTest, BarsTitleSubtitlesAndSkipButtonFrameThePicture)
{
    BuildScreen();
    Send("title " + std::string(TITLE_ID));
    Send("play three.xml");
    Run(16);
    ProbeLog().clear();
    Frame frame = Screen();
    struct Spot {
        int x, y;
        std::uint32_t shown;
        const char* what;
    };
    const Spot spots[] = {
        {100, 300, SHOWN_BACKGROUND, "the movie's background"},
        {PICTURE_X, PICTURE_Y, RED & 0xFFFFFFu, "the picture"},
        {100, 0, BLACK, "the lower bar"},
        {100, 109, BLACK, "the lower bar's top"},
        {100, 110, BAR_EDGE, "the lower edge"},
        {100, 111, BAR_EDGE, "the lower edge's top"},
        {100, 112, SHOWN_BACKGROUND, "above the lower bar"},
        {100, 552, SHOWN_BACKGROUND, "below the upper bar"},
        {100, 553, BAR_EDGE, "the upper edge"},
        {100, 554, BAR_EDGE, "the upper edge's top"},
        {100, 555, BLACK, "the upper bar"},
        {100, 599, BLACK, "the top"},
        // The title "AB" at (40, 560): "A" covers 40..49.
        {44, 565, WHITE_TEXT, "the title"},
        {44, 590, BLACK, "above the title"},
        // The subtitle "A" centred on x 400 and y 55; the other title's "AA" is not shown.
        {400, 55, WHITE_TEXT, "the subtitle"},
        {392, 55, BLACK, "beside the subtitle"},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(frame.Scene(spot.x, spot.y), spot.shown)
            << spot.what << std::hex << " " << frame.Scene(spot.x, spot.y);
    // The skip button is drawn over the bars and takes the pointer and the time.
    EXPECT_EQ(ProbeLinesWith(":draw"), Lines{"skip:draw"});
    ProbeLog().clear();
    root->OnLeftButtonDown(720, 570);
    root->OnLeftButtonUp(720, 570);
    EXPECT_EQ(ProbeLinesWith("skip:up"), Lines{"skip:up pressed"});
    ProbeLog().clear();
    Run(1);
    EXPECT_EQ(ProbeLinesWith(":update"), Lines{"skip:update " + std::to_string(STEP)});

    // The second scene's subtitle, a letter of two bytes in UTF-8 ("\xD0\x96",
    // 6 wide around 400); the third scene has none.
    Run(70 - 17);
    ASSERT_EQ(Movies()->GetCurrentScene(), 1);
    frame = Screen();
    EXPECT_EQ(frame.Scene(399, 55), WHITE_TEXT);
    EXPECT_EQ(frame.Scene(395, 55), BLACK);
    Run(120 - 70);
    ASSERT_EQ(Movies()->GetCurrentScene(), 2);
    EXPECT_FALSE(Movies()->HasSubtitles());
    EXPECT_EQ(Screen().Scene(400, 55), BLACK);

    // Without the title the bar stays empty.
    Send("don't show title");
    EXPECT_EQ(Screen().Scene(44, 565), BLACK);
}

TEST_F(MoviesControlTest, SubtitlesNeedTheTitleTheirPackNames)
{
    BuildScreen();
    Send("play three.xml");
    Run(16);
    EXPECT_FALSE(Movies()->HasSubtitles());
    EXPECT_EQ(Screen().Scene(400, 55), BLACK);
}

TEST_F(MoviesControlTest, SkipEndsTheListAfterItsFadeAndLogsTheTimeWhenAsked)
{
    WriteFile("long.xml", SceneXml("red.png", 100));
    WriteFile("skipped.xml", ScenesXml({"long.xml", "green.xml", "local/[locale]/yellow.xml"}));
    PermanentStorage::SetGlobalBool("betaLog", true);
    BuildScreen();
    Send("play skipped.xml");
    for (int i = 0; i < 25; ++i)
        root->Update(0.5f);
    EXPECT_EQ(Picture(), RED & 0xFFFFFFu);
    // Skipping silences whatever sample still plays.
    Sound::GetSoundSystem().PlaySample(HumSample(), Sound::SoundSystemImpl::SAMPLE_OWN_PAN, true);
    EXPECT_GT(oggtones::Rms(soundcapture::Pull(SOUND_FRAMES), 0, 0, SOUND_FRAMES), 0.1);
    Send("skip");
    EXPECT_EQ(oggtones::Rms(soundcapture::Pull(SOUND_FRAMES), 0, 0, SOUND_FRAMES), 0.0);
    // 12.5 s since the screen was built: halves round away from zero.
    EXPECT_EQ(CountOf(LogText(), "Skip movies pressed at(sec) 13"), 1);
    EXPECT_EQ(Movies()->GetCurrentScene(), -1);
    root->Update(0.1f);
    EXPECT_NEAR(Red(Picture()), 128, 20);
    EXPECT_EQ(heard, Lines{});
    Run(16);
    EXPECT_EQ(heard, Lines{"Ending:movies over"});
    Run(100);
    EXPECT_EQ(Picture(), BLACK);
    EXPECT_EQ(heard, Lines{"Ending:movies over"});

    // The control stays usable: the next list fades in from the black.
    PermanentStorage::SetGlobalBool("betaLog", false);
    Send("play three.xml");
    Run(8);
    EXPECT_EQ(Picture(), RED & 0xFFFFFFu);
    Send("skip");
    EXPECT_EQ(CountOf(LogText(), "Skip movies pressed"), 1);
    Run(16);
    EXPECT_EQ(heard, (Lines{"Ending:movies over", "Ending:movies over"}));
}

TEST_F(MoviesControlTest, StopEndsTheSceneAndTheNextOneFollows)
{
    BuildScreen();
    Send("play three.xml");
    Run(16);
    Send("stop");
    Run(9);
    EXPECT_EQ(Movies()->GetCurrentScene(), 1);
    Run(8);
    EXPECT_EQ(Picture(), GREEN & 0xFFFFFFu);
}

TEST_F(MoviesControlTest, AMovieFileIsAListOfOneWithTheSubtitlesOfSceneZero)
{
    WritePack(Subtitle(TITLE_ID, 1, "AA") + Subtitle(TITLE_ID, 0, "A"));
    BuildScreen();
    Send("title " + std::string(TITLE_ID));
    Send("set reciver Other");
    Send("set message single over");
    Lines otherHeard;
    RecordingReceiver other("Other", otherHeard);
    Send("play red.xml");
    Run(11);
    EXPECT_EQ(Movies()->GetCurrentScene(), -1);
    Frame frame = Screen();
    EXPECT_EQ(frame.Scene(PICTURE_X, PICTURE_Y), RED & 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(400, 55), WHITE_TEXT);
    EXPECT_EQ(frame.Scene(392, 55), BLACK);
    Run(48);
    EXPECT_EQ(otherHeard, Lines{"Other:single over"});
    EXPECT_EQ(heard, Lines{});
    // Spelled right, the command is not one of the control's.
    std::string failure = FailureOf([&] { Send("set receiver Ending"); });
    EXPECT_NE(failure.find("set receiver Ending"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Movies"), std::string::npos) << failure;
}

TEST_F(MoviesControlTest, AStoredMoviePlaysAtOnceAndTheStoreKeepsItsTree)
{
    std::filesystem::create_directories(folder.File("local/English"));
    WritePicture("local/English/red.png", 8, 8, [](int, int) { return RED; });
    BuildScreen();
    Run(8);
    EXPECT_EQ(FailureOf([&] { Send("play_storage Stored movie"); }), "XML variable Stored movie does not exist");
    PermanentStorage::Unload();
    EXPECT_EQ(Refusal([&] { Send("play_storage Stored movie"); }), "Assertion failed in PermanentStorage.cpp");
    TempDir::Write(folder.File("Storage.xml"), "<Storage><Globals><Variable name='Stored movie' type='xml'>" +
                                                   SceneXml("local/[locale]/red.png", 1) +
                                                   "</Variable></Globals></Storage>");
    PermanentStorage::Load();
    PermanentStorage::SetGlobalString("temp:locale", "English");
    PermanentStorage::SetGlobalFloat("Sound Volume", 1.0f);

    Send("play_storage Stored movie");
    // No fade, no subtitles, no list: the movie shows in the same frame.
    EXPECT_TRUE(Movies()->IsLoaded());
    EXPECT_EQ(Picture(), RED & 0xFFFFFFu);
    EXPECT_FALSE(Movies()->HasSubtitles());
    EXPECT_NE(Describe(PermanentStorage::GetGlobalXml("Stored movie")).find("local/[locale]/red.png"),
              std::string::npos);
}

TEST_F(MoviesControlTest, BrokenListsAndMissingFilesAreReportedWithTheFileName)
{
    WriteFile("wrong root.xml", "<film/>");
    WriteFile("no scenes.xml", "<scenes/>");
    WriteFile("lost scene.xml", ScenesXml({"nowhere.xml"}));
    WriteFile("wrong scene root.xml", ScenesXml({"wrong root.xml"}));
    struct Case {
        const char* list;
        const char* refusal; // how the refusal begins
        const char* file;
        const char* named; // what the refusal names besides the file, or empty
    };
    const Case cases[] = {
        {"missing.xml", "", "missing.xml", ""},
        {"wrong root.xml", "Assertion failed in MoviesControl.cpp", "wrong root.xml", "<film>"},
        {"no scenes.xml", "Assertion failed in MoviesControl.cpp", "no scenes.xml", "no <scene>"},
        {"lost scene.xml", "", "nowhere.xml", ""},
        {"wrong scene root.xml", "Assertion failed in MoviesControl.cpp", "wrong root.xml", "<film>"},
    };
    for (const Case& c : cases) {
        BuildScreen();
        Send(std::string("play ") + c.list);
        std::string failure = FailureText([&] { root->Update(STEP); });
        EXPECT_EQ(RefusalIn(failure).rfind(c.refusal, 0), 0u) << c.list << ": " << failure;
        EXPECT_NE(failure.find(c.file), std::string::npos) << c.list << ": " << failure;
        EXPECT_NE(failure.find(c.named), std::string::npos) << c.list << ": " << failure;
    }

    // The subtitle pack of the locale must be there whenever a list plays.
    std::filesystem::remove(folder.File(PACK));
    BuildScreen();
    Send("play three.xml");
    std::string failure = FailureText([&] { root->Update(STEP); });
    EXPECT_NE(failure.find(PACK), std::string::npos) << failure;
    WriteFile(PACK, "<textPack/>");
    BuildScreen();
    Send("play three.xml");
    failure = FailureText([&] { root->Update(STEP); });
    EXPECT_EQ(RefusalIn(failure), "Assertion failed in MoviesControl.cpp") << failure;
    EXPECT_NE(failure.find(PACK), std::string::npos) << failure;
    EXPECT_NE(failure.find("<textPack>"), std::string::npos) << failure;
}

TEST_F(MoviesControlTest, TheElementNeedsItsReceiverAndSkipButton)
{
    // No control to tell, no skip button, and a skip button with nothing in it.
    const char* const broken[] = {
        "<skipThisChild><ProbeControl/></skipThisChild>",
        "<bindedControl name='Ending' message='over'/>",
        "<bindedControl name='Ending' message='over'/><skipThisChild/>",
    };
    for (const char* children : broken)
        EXPECT_EQ(Refusal([&] {
                      Build(std::string("<MoviesControl><messageReceiver name='Broken'/>") + children +
                            "</MoviesControl>");
                  }),
                  "Assertion failed in MoviesControl.cpp")
            << children;
}

} // namespace CZ_TEST_FILE
