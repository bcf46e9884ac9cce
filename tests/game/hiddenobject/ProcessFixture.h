/*
 * Prepares what tests of the level's effects need: a font of plain boxes, a one-letter title and a
 * small particle effect. Each is written as a file into a temporary folder and loaded through the
 * game's own loaders. SetUp runs the base fixture first, then asks for font and title before every
 * test and adds them only if absent; the effect is loaded once for the whole run.
 */
#pragma once
#include "game/app/ResourceManager.h"
#include "game/media/BitmapFont.h"
#include "game/media/PngWriter.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/TempDir.h"

#include <string>

// The level's effects drawn offscreen. The bonus fonts ("panel_white_text",
// "white18", "loading") draw every printable character as a white box 8 wide
// and 16 high with no gap; the string "EffectSpeedBonus" is "T". The effect
// "LevelComplete" is one still white particle 10 wide that stops being reborn
// at 0.2 s and lives 0.5 s.
class ProcessTest : public GameWidgetTest {
protected:
    // Must agree with the metrics written in AddBoxesFont, where B is 8 and the height 16; three
    // characters are then 24 wide.
    static constexpr int GLYPH_WIDTH = 8;
    static constexpr int GLYPH_HEIGHT = 16;

    void SetUp() override
    {
        GameWidgetTest::SetUp();
        AddBoxesFont();
        LoadTitle();
        // Shared by all tests of the run. It is looked at after the font and the title, so those
        // two are still checked each time.
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        TempDir::Write(folder.File("complete.xml"),
                       "<Effects><Effect name='LevelComplete'><ParticleSystem texture='white.png' numOfParticles='1' "
                       "lifeInitial='0.5' startTime='0' needStartDeadCounter='true' deadCountTime='0.2' "
                       "additive='false'><Param name='size' initial='10'/><Param name='red' initial='255'/>"
                       "<Param name='green' initial='255'/><Param name='blue' initial='255'/>"
                       "<Param name='alpha' initial='255'/></ParticleSystem></Effect></Effects>");
        GetEffectLibrary().LoadEffects("complete.xml");
    }

private:
    static void AddBoxesFont()
    {
        RenderDevice& device = GetRenderDevice();
        if (device.HasFont("fx_boxes"))
            return;
        // Static, so the font's files stay on disk after this call returns.
        static TempDir fontFolder;
        pictures::PngSpec spec{64, 64, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        // Every channel of every pixel is 255, opaque white, so a glyph is a full box wherever it
        // is cut from.
        spec.samples.assign(std::size_t(64) * 64 * 4, 255);
        pictures::WritePng(fontFolder.File("fx_boxes.png"), spec);
        // 126 - 33 + 1 = 94 characters; numChars has to match the number of lines the loop adds.
        // The space, code 32, is not among them.
        const int first = 33, last = 126;
        std::string metrics = "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = " +
                              std::to_string(last - first + 1) + "\n";
        for (int code = first; code <= last; ++code)
            metrics += "char = " + std::to_string(code) + "; A = 0; B = 8; C = 0; x = 0; y = 11; \n";
        TempDir::Write(fontFolder.File("fx_boxes.txt"), metrics);
        device.AddFont(BitmapFont("fx_boxes", 0, 8, fontFolder.Folder()));
        // A name that already has a font keeps it.
        for (const char* alias : {"panel_white_text", "white18", "loading"})
            if (!device.HasFont(alias))
                device.AddFontAlias(alias, "fx_boxes");
    }

    static void LoadTitle()
    {
        // Asked of the manager rather than kept in a flag, so the title is loaded again if the
        // manager has been emptied.
        if (GetResourceManager().HasString("EffectSpeedBonus"))
            return;
        static TempDir workbook;
        // The second row has no cell for Attributes: ss:Index 3 puts the "T" straight into the
        // third column, English.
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
