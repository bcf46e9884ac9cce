#pragma once
#include "game/app/resources/ResourceManager.h"
#include "game/media/PngWriter.h"
#include "game/media/fonts/BitmapFont.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/BoxesFont.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>

// The level's effects drawn offscreen. The bonus fonts ("panel_white_text",
// "white18", "loading") draw every printable character as a white box 8 wide
// and 16 high with no gap; the string "EffectSpeedBonus" is "T". The effect
// "LevelComplete" is one still white particle 10 wide that stops being reborn
// at 0.2 s and lives 0.5 s.
class ProcessTest : public GameWidgetTest {
protected:
    static constexpr int GLYPH_WIDTH = 8;
    static constexpr int GLYPH_HEIGHT = 16;

    void SetUp() override
    {
        GameWidgetTest::SetUp();
        AddBoxesFont();
        LoadTitle();
        // Loaded for every test, with a picture of its own: particle pictures
        // are kept by path for the whole process, and one loaded by an earlier
        // test went with the device that test's program released. The effect
        // gathers the systems of every load; the newest is drawn on top.
        static int loads = 0;
        const std::string picture = "effects_white" + std::to_string(++loads);
        std::filesystem::create_directories(folder.File("textures/Particles"));
        AddPicture("textures/Particles/" + picture, 16, 16, 0xFFFFFFFFu);
        TempDir::Write(folder.File("complete.xml"),
                       "<Effects><Effect name='LevelComplete'><ParticleSystem texture='" + picture +
                           ".png' numOfParticles='1' "
                           "lifeInitial='0.5' startTime='0' needStartDeadCounter='true' deadCountTime='0.2' "
                           "additive='false'><Param name='size' initial='10'/><Param name='red' initial='255'/>"
                           "<Param name='green' initial='255'/><Param name='blue' initial='255'/>"
                           "<Param name='alpha' initial='255'/></ParticleSystem></Effect></Effects>");
        GetEffectLibrary().LoadEffects("complete.xml");
    }

private:
    static void AddBoxesFont()
    {
        ::AddBoxesFont("fx_boxes", PrintableAscii(), 8, {"panel_white_text", "white18", "loading"});
    }

    static void LoadTitle()
    {
        if (GetResourceManager().HasString("EffectSpeedBonus"))
            return;
        static TempDir workbook;
        TempDir::Write(workbook.File("Effects.xml"),
                       "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                       "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>"
                       "<Row><Cell><Data ss:Type=\"String\">EffectSpeedBonus</Data></Cell><Cell ss:Index=\"3\">"
                       "<Data ss:Type=\"String\">T</Data></Cell></Row></Table></Worksheet></Workbook>");
        GetResourceManager().LoadText(workbook.File("Effects.xml"));
    }
};
