#include "game/app/AppFixture.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/SoundCapture.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/time/TimePauser.h"
#include "support/EnvironmentValue.h"
#include "support/Failures.h"

#include <gmock/gmock.h>

namespace CZ_TEST_FILE {

namespace {

// Writes down whether the application was loading when each message came.
class LoadingProbe : public MessageReceiver {
public:
    LoadingProbe() : MessageReceiver(ReceiverXml("Probe")) {}
    void ReceiveMessage(const std::string& message) override
    {
        heard.push_back(message + (Core::appInstance->IsLoading() ? " while loading" : " after loading"));
    }
    Lines heard;
};

using ApplicationScriptTest = ApplicationTest;

} // namespace

// The script that the mode names runs while the loading flag is set; the music
// and sounds of the lists it loads go to the sound system.
TEST_F(ApplicationScriptTest, TheModesStartScriptRunsWhileLoading)
{
    std::unique_ptr<LoadingProbe> probe(new LoadingProbe());
    TempDir::Write(folder.File("list.xml"),
                   "<Resources><Music><track id=\"music\" path=\"" + oggtones::WriteTone(folder, "m.ogg", 441, 2.0) +
                       "\"/></Music><Sounds><sample id=\"click\" path=\"" +
                       oggtones::WriteTone(folder, "c.ogg", 441, 0.5) +
                       "\" mix=\"2\"/><sample id=\"tick\" aliasOf=\"click\"/></Sounds></Resources>");
    std::string saver = folder.File("saver.lua");
    TempDir::Write(saver, "PermanentStorage.SetGlobalString('ran', 'screensaver')\nLoadResource('" +
                              folder.File("list.xml") + "')\nSendMessage('Probe', 'script')");
    PermanentStorage::SetGlobalString("StartScreensaverLuaFilename", saver);
    WriteStartScript("PermanentStorage.SetGlobalString('ran', 'game')");

    Start(true);
    EXPECT_EQ(PermanentStorage::GetGlobalString("ran"), "screensaver");
    MessageServer::SendMessage("Probe", "frame");
    EXPECT_EQ(probe->heard, (Lines{"script while loading", "frame after loading"}));
    EXPECT_NEAR(Sound::GetSoundSystem().GetTrackLength("music"), 2.0f, 0.01f);
    EXPECT_NO_FATAL_FAILURE(Sound::GetSoundSystem().PlaySample("tick", -101, false));
    probe.reset();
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
    EXPECT_TRUE(app->IsRunning());
    MessageServer::SendMessage("lua:OnQuit", "quit");
    EXPECT_FALSE(app->IsRunning());
    // The loop ends by itself: a Run that kept going would hang the test.
    app->Run();
    EXPECT_FALSE(app->IsRunning());
}

// A failing start script is reported with Lua's message, naming the file and line.
TEST_F(ApplicationScriptTest, StartScriptErrorIsReportedWithLuasMessage)
{
    WriteStartScript("WriteToLog('one')\n\nlocal = 1\n");
    PermanentStorage::SetGlobalBool("temp:ScreensaverMode", true);
    std::string failure = FailureText([&] { app = std::make_unique<Application>(false); });
    EXPECT_THAT(failure, ::testing::HasSubstr("start.lua:3: <name> expected near '='"));
    // The application that failed half-way is gone, and so are the links to it.
    EXPECT_EQ(Core::appInstance, nullptr);
    TimePauser pause;
}

// Every rendered frame advances the sound with the frame's scaled step; the
// window's deactivation pauses the output and its activation resumes it.
TEST_F(ApplicationScriptTest, FramesAdvanceTheSoundAndDeactivationPausesIt)
{
    bass::SetCaptureSink(true);
    WriteStartScript("Sound:SetMusicVolume(80)");
    Start(false);
    app->EndSplash();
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

// With no audio device the program runs on silent: the scripts' sound calls do nothing.
TEST_F(ApplicationScriptTest, WithoutASoundDeviceTheProgramRunsOnSilent)
{
    EnvironmentValue driver("SDL_AUDIODRIVER", "no-such-driver");
    WriteStartScript("Sound:SetMusicVolume(80)\nSound:FadeOutAllTracks(1)\nWriteToLog('script went on')");
    Start(true);
    EXPECT_TRUE(Sound::GetSoundSystem().IsSoundOff());
    EXPECT_TRUE(StepUntilFrame());
    app->Shutdown();
    app.reset();
    EXPECT_EQ(CountOf(LogText(), "Sound devices not found"), 1);
    EXPECT_EQ(CountOf(LogText(), "script went on"), 1);
}

} // namespace CZ_TEST_FILE
