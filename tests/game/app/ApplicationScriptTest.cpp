#include "AppFixture.h"
#include "FakeResourceBuilders.h"
#include "SoundCapture.h"
#include "game/app/MessageServer.h"
#include "game/app/ResourceManager.h"
#include "game/app/ScriptMap.h"
#include "game/app/SoundSystemImpl.h"
#include "support/Failures.h"

#include <gmock/gmock.h>

namespace {

// Stand-in builders that keep the load screen moving as the media layer's do.
class LoadScreenBuilders : public FakeResourceBuilders {
public:
    void UpdateLoadScreen() override { Core::appInstance->UpdateLoadScreen(); }
};

// The application with its start script, its Lua state and its services.
class ApplicationScriptTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        GetResourceManager().SetBuilders(&builders);
    }
    void TearDown() override
    {
        ApplicationTest::TearDown();
        GetResourceManager().SetBuilders(nullptr);
    }

    LoadScreenBuilders builders;
};

} // namespace

// The script that the mode names runs while the loading flag is set: every list
// entry it loads keeps the load screen moving, and the count is stored.
TEST_F(ApplicationScriptTest, TheModesStartScriptRunsWhileLoading)
{
    TempDir::Write(folder.File("list.xml"), "<Resources><Fonts path=\"fonts\"><font name=\"a\" track=\"0\"/>"
                                            "<font name=\"b\" track=\"1\"/><font name=\"c\" track=\"2\"/></Fonts>"
                                            "<Textures2D><texture2D id=\"sand\" path=\"sand.png\"/></Textures2D>"
                                            "</Resources>");
    std::string saver = folder.File("saver.lua");
    TempDir::Write(saver, "PermanentStorage.SetGlobalString('ran', 'screensaver')\nLoadResource('" +
                              folder.File("list.xml") + "')");
    PermanentStorage::SetGlobalString("StartScreensaverLuaFilename", saver);
    WriteStartScript("PermanentStorage.SetGlobalString('ran', 'game')");

    Start(true);
    EXPECT_EQ(PermanentStorage::GetGlobalString("ran"), "screensaver");
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Number of UpdateLoadScreen calls in screensaver"), 3);
    EXPECT_FALSE(app->_loading);

    app->Shutdown();
    app.reset();
    EXPECT_EQ(GetResourceManager().FindTexture2DRecord("sand"), nullptr) << "shutdown clears the resources";
    EXPECT_EQ(builders.calls.back(), "release2D sand.png");
}

TEST_F(ApplicationScriptTest, GameModeRunsTheGamesStartScript)
{
    TempDir::Write(folder.File("saver.lua"), "PermanentStorage.SetGlobalString('ran', 'screensaver')");
    PermanentStorage::SetGlobalString("StartScreensaverLuaFilename", folder.File("saver.lua"));
    WriteStartScript("PermanentStorage.SetGlobalString('ran', 'game')");
    Start(false);
    EXPECT_EQ(PermanentStorage::GetGlobalString("ran"), "game");
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Number of UpdateLoadScreen calls in game"), 0);
}

// Globals of the start script stay for the run: "lua:" receivers call them,
// also when the message was posted first.
TEST_F(ApplicationScriptTest, LuaReceiversCallTheStartScriptsFunctions)
{
    WriteStartScript("function OnTank(text) PermanentStorage.SetGlobalString('heard', text) end");
    Start(true);
    MessageServer::SendMessage("lua:OnTank", "XML loaded");
    EXPECT_EQ(PermanentStorage::GetGlobalString("heard"), "XML loaded");
    MessageServer::SendMessage("post:lua:OnTank", "posted");
    MessageServer::ProcessPostedMessages();
    EXPECT_EQ(PermanentStorage::GetGlobalString("heard"), "posted");
}

TEST_F(ApplicationScriptTest, CloseApplicationEndsTheLoopAfterTheCurrentStep)
{
    WriteStartScript("function OnQuit(text) CloseApplication() end");
    Start(true);
    EXPECT_TRUE(app->_running);
    MessageServer::SendMessage("lua:OnQuit", "quit");
    EXPECT_FALSE(app->_running);
    app->Run();
    SUCCEED() << "Run returned";
}

// A failing start script is reported with Lua's message, naming the file and line.
TEST_F(ApplicationScriptTest, StartScriptErrorIsReportedWithLuasMessage)
{
    WriteStartScript("WriteToLog('one')\n\nlocal = 1\n");
    PermanentStorage::SetGlobalBool("temp:ScreensaverMode", true);
    std::string failure = FailureText([&] { app = std::make_unique<Application>(false); });
    EXPECT_THAT(failure, ::testing::HasSubstr("start.lua:3: <name> expected near '='"));
}

// Every rendered frame advances the sound with the frame's scaled step; the
// window's deactivation pauses the output and its activation resumes it.
TEST_F(ApplicationScriptTest, FramesAdvanceTheSoundAndDeactivationPausesIt)
{
    bass::SetCaptureSink(true);
    WriteStartScript("Sound:SetMusicVolume(80)");
    Start(false);
    app->_splash = false;
    ASSERT_FALSE(Sound::GetSoundSystem().IsSoundOff());
    Sound::GetSoundSystem().LoadTrack("music", "Common", oggtones::WriteTone(folder, "music.ogg", 441, 2.0));
    ScriptMap::RunString("Sound:FadeInTrack('music', 1.0, true)");
    PermanentStorage::SetGlobalFloat("temp:Time scale", 2.0f);
    for (int i = 0; i < 2; ++i) {
        now += 100 * MILLISECOND;
        app->Step(false);
    }
    EXPECT_NEAR(soundcapture::Heard(soundcapture::Pull(441)), 32, 3) << "0.4 s into the fade";

    app->Deactivate();
    EXPECT_NEAR(soundcapture::Heard(soundcapture::Pull(441)), 0, 1);
    app->Activate();
    EXPECT_NEAR(soundcapture::Heard(soundcapture::Pull(441)), 32, 3);
    app->Shutdown();
    app.reset();
    bass::SetCaptureSink(false);
}
