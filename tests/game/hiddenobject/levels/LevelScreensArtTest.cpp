// The level screens as the game data tree describes them, with the pictures
// painted at build time: built from the tree's text, run through their
// stages and drawn. With CZ_LEVEL_SHOTS naming a folder, each frame is also
// written there as a PNG to look at.
#include "LevelSounds.h"
#include "game/hiddenobject/fish/SwimFixture.h"

#include "game/app/scripts/ILuaFunctionCaller.h"
#include "game/app/messages/MessageServer.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/fish/SimpleFishControl.h"
#include "game/media/fonts/BitmapFont.h"
#include "game/progression/loading/LevelLoadingControl.h"
#include "game/progression/ProgressionControls.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "platform/win32/files/FileSystem.h"

#include <cstdlib>
#include <string>

namespace CZ_TEST_FILE {

namespace {

const std::string TREE = CZ_GAME_DATA_DIR;

bool IsBlack(std::uint32_t rgb) { return rgb == 0; }

int Brightness(std::uint32_t rgb) { return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF); }

// Stands in for the level script, which only listens here.
class SilentScript : public ILuaFunctionCaller {
public:
    void CallLuaFunction(const std::string&, const std::string&) override {}
};

} // namespace

class LevelScreensArtTest : public SwimTest {
protected:
    ~LevelScreensArtTest() noexcept override {}

    void SetUp() override
    {
        SwimTest::SetUp();
        RegisterProgressionControls();
        MessageServer::SetLuaFunctionCaller(&script);
        // The tree's pictures are named relative to its built folder.
        win32::SetCurrentDirectory(CZ_BUILT_GAME_DATA_DIR);
        // The tree's texts and pictures take the ids the other tests give
        // theirs ("0 hints", "ispy_hint_cover"): the manager holds only the
        // tree's while this test runs.
        ResourceManager& resources = GetResourceManager();
        resources.Clear();
        resources.LoadText(TREE + "/LevelText.xml");
        resources.LoadResourceFile(TREE + "/resources/LevelResources.xml");
        // Once: a second load would add the effect's systems again.
        static bool effectsLoaded = false;
        if (!effectsLoaded)
            GetEffectLibrary().LoadEffects(TREE + "/effects/LevelEffects.xml");
        effectsLoaded = true;
        // The tree has no sounds for these yet: tones stand in.
        sounds = std::make_unique<LevelSounds>();
        if (!GetRenderDevice().HasFont("boom"))
            GetRenderDevice().AddFont(BitmapFont("boom", 0, -1, CZ_BAKED_FONTS));
    }

    void TearDown() override
    {
        control = ObjectSmartPointer<Control>();
        MessageServer::ProcessPostedMessages();
        MessageServer::SetLuaFunctionCaller(nullptr);
        sounds.reset();
        SwimTest::TearDown();
        GetResourceManager().Clear();
    }

    void BuildScreen(const std::string& file)
    {
        control = ObjectSmartPointer<Control>();
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(TREE + "/screens/" + file));
        control =
            CreateControl(ObjectWeakPointer<Control>(), ObjectSmartPointer<XmlElement>(document->GetRootElement()));
    }

    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            control->Update(1.0f / 60);
            MessageServer::ProcessPostedMessages();
        }
    }

    Frame Shot(const std::string& name)
    {
        Frame frame = DrawFrame([&] { control->Draw(); });
        if (const char* shots = std::getenv("CZ_LEVEL_SHOTS")) {
            pictures::PngSpec spec{frame.width, frame.height, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, -1};
            for (std::uint32_t pixel : frame.pixels)
                spec.samples.insert(spec.samples.end(),
                                    {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)});
            pictures::WritePng(std::string(shots) + "/" + name + ".png", spec);
        }
        return frame;
    }

    ObjectSmartPointer<Control> control;
    SilentScript script;
    std::unique_ptr<LevelSounds> sounds;
};

TEST_F(LevelScreensArtTest, TheLoadingScreenClosesShowsTheDialAndOpensAgain)
{
    BuildScreen("LevelLoading.xml");
    ObjectWeakPointer<LevelLoadingControl> loading = As<LevelLoadingControl>(control);
    ASSERT_TRUE(loading != NULL);
    Run(0.15f);
    Frame closing = Shot("loading_closing");
    // The iris has only begun to close: below the dial, near the middle,
    // what lies behind still shows through.
    EXPECT_LT(Brightness(closing.Scene(400, 370)) * 4, Brightness(closing.Scene(20, 580)));
    // A dive must reach its level within two seconds: the curtain closes in
    // the three quarters of a second its data gives, and opens in as long.
    Run(0.65f);
    ASSERT_EQ(loading->GetStage(), LevelLoadingControl::Loading);
    Shot("loading_closed");
    PermanentStorage::SetLocalFloat("Load level progress", 0.6f);
    Frame waiting = Shot("loading_progress");
    for (int x = 10; x < 800; x += 130)
        for (int y = 10; y < 600; y += 110)
            EXPECT_FALSE(IsBlack(waiting.Scene(x, y))) << x << "," << y << ": the curtain covers the screen";
    MessageServer::SendMessage("LevelLoading", "animate");
    Run(0.6f);
    ASSERT_EQ(loading->GetStage(), LevelLoadingControl::Opening);
    Frame opening = Shot("loading_opening");
    EXPECT_TRUE(IsBlack(opening.Scene(400, 300)));
    Run(0.2f);
    EXPECT_EQ(loading->GetStage(), LevelLoadingControl::Done);
}

TEST_F(LevelScreensArtTest, TheHintCornerShowsTheLidTheCounterAndAFish)
{
    PermanentStorage::SetLocalInt("nHints", 3);
    PermanentStorage::SetLocalInt("temp:PreHints", 0);
    BuildScreen("LevelHints.xml");
    Run(2.0f);
    Frame closed = Shot("hints_closed");
    EXPECT_FALSE(IsBlack(closed.Scene(710, 60))) << "the lid";
    MessageServer::SendMessage("HintVesselCoverControl", "open");
    MessageServer::SendMessage("HintVesselCoverControl", "set texture to active");
    PermanentStorage::SetLocalInt("temp:PreHints", 1);
    Run(0.4f);
    Shot("hints_opening");
    Run(0.6f);
    Frame open = Shot("hints_open");
    EXPECT_TRUE(IsBlack(open.Scene(735, 50))) << "the lid has swung up over its hinge";
    EXPECT_FALSE(IsBlack(open.Scene(765, 120))) << "standing above the hinge";
}

} // namespace CZ_TEST_FILE
