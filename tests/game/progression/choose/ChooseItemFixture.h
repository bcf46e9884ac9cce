#pragma once
#include "ChooseFixture.h"
#include "ChooseItemSounds.h"

#include "game/app/resources/MediaResourceBuilders.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/choose/ChooseControlCasset.h"
#include "game/progression/choose/ChooseControlCup.h"
#include "game/progression/choose/ChooseItems.h"
#include "support/Failures.h"

#include <cstdlib>
#include <memory>
#include <string>

// The choice screen with its real cups and cassette. Pictures: "cup" 40 x 40
// green with a clear 10 x 10 top right corner; "cupAura" a blue ring 60 x 60
// round a clear 40 x 40 middle; "cupShadow" 40 x 40 grey; "tapeFlat" 60 x 40
// orange; "tapeTop" 100 x 60 cyan; "reel" 20 x 20 yellow; the cassette's
// skin blue. The cassette model is a 30 x 20 unit lid at the height 36. The
// fonts "boom" and "white18" are the test font, the strings "starMessage",
// "cupMessage" and "tape" are "AB", "longTape" eight times that. The effects
// "CupFireWork", "cupIdle" and "cupSparkle" are still white particles.
class ChooseItemTest : public ChooseTest {
protected:
    static constexpr std::uint32_t CUP_GREEN = 0x00FF00u;
    static constexpr std::uint32_t ORANGE = 0xFF8040u;
    static constexpr std::uint32_t CYAN = 0x00FFFFu;
    static constexpr std::uint32_t AMBER = 0xF5A407u;
    static constexpr int CUP_SIZE = 40;
    // The name the cassette asks the resource manager for.
    static constexpr const char* CASSETTE_MODEL_ID = "CASSETE_VERTEX";

    static bool Near(int value, int expected, int tolerance = 4) { return std::abs(value - expected) <= tolerance; }

    void SetUp() override
    {
        ChooseTest::SetUp();
        RegisterChooseItems();
        itemsounds::Load();
        LoadStrings();
        for (const char* font : {"boom", "white18"})
            if (!GetRenderDevice().HasFont(font))
                GetRenderDevice().AddFontAlias(font, "money23");
        AddPicture("cup", CUP_SIZE, CUP_SIZE,
                   [](int x, int y) { return x >= 30 && y >= 30 ? 0x00000000u : 0xFF00FF00u; });
        AddPicture("cupAura", 60, 60, [](int x, int y) {
            bool middle = x >= 10 && x < 50 && y >= 10 && y < 50;
            return middle ? 0x00000000u : 0xFF0000FFu;
        });
        AddPicture("cupShadow", CUP_SIZE, CUP_SIZE, 0xFF808080u);
        AddPicture("tapeFlat", 60, 40, 0xFF000000u | ORANGE);
        AddPicture("tapeTop", 100, 60, 0xFF000000u | CYAN);
        AddPicture("reel", 20, 20, 0xFFFFFF00u);
        skinPicture = WritePicture("tapeSkin.png", 8, 8, [](int, int) { return 0xFF0000FFu; });
        for (const char* effect : {"CupFireWork", "cupIdle", "cupSparkle"})
            LoadStillEffect(effect);
        LoadCassetteModel();
    }

    // What a cup element holds beyond its type.
    struct CupSpec {
        std::string tank = "1";
        std::string type = "Silver";
        bool mega = false;
        float x = 400, y = 300;
        // "showTime", "flyTime" ... as attributes of "times".
        std::string times = "showTime='1' flyTime='2' fadeStartTime='0' fadeTime='2'";
        // The "key" elements, none by default.
        std::string keys;
        std::string extra;
    };

    static std::string CupXml(const CupSpec& s)
    {
        std::string head = s.mega ? "<cupItem mega='true'" : "<cupItem tank='" + s.tank + "' type='" + s.type + "'";
        return head + " soundFly='cup_fly' soundClick='cup_click'><times " + s.times +
               "/><texture textureId='cup' auraId='cupAura' addId='cupShadow'/><exactPosition x='" +
               std::to_string(s.x) + "' y='" + std::to_string(s.y) + "' z='0.5'>" + s.keys + "</exactPosition>" +
               "<shadowDisplacement x='10' y='-10'/><auraDisplacement x='-10' y='10'/>" + s.extra + "</cupItem>";
    }

    // Keys from the middle of the screen at twice the size to (100, 100).
    static std::string FlightKeys()
    {
        return "<key time='0' name='center' scale='2' z='1'/><key time='1' x='100' y='100' z='0.5' scale='1'/>";
    }

    std::unique_ptr<ChooseControlCup> MakeCup(const CupSpec& spec, bool placed,
                                              ObjectWeakPointer<Control> child = ObjectWeakPointer<Control>())
    {
        return std::make_unique<ChooseControlCup>(ParseElement(CupXml(spec)), placed, child);
    }

    // What a cassette element holds.
    struct TapeSpec {
        std::string textRes = "tape";
        // The rest place; no flight keys, so the cassette takes its way into the player.
        std::string place = "x='400' y='300' z='0.2' depth='1' xAngle='-90' yAngle='0' zAngle='180'";
        std::string keys;
        std::string flat = "<texturePos textureId='tapeFlat' x='370' y='280'/>";
    };

    std::string TapeXml(const TapeSpec& s) const
    {
        return "<cassetItem textRes='" + s.textRes +
               "'><rols><upTexture textureId='tapeTop'/><leftRol textureId='reel'/><rightRol textureId='reel'/>"
               "</rols><exactPosition " +
               s.place + " OnMouseUp='6' OnMouseRotate='10'>" + s.keys + "</exactPosition>" + s.flat +
               "<texture textureId='" + skinPicture + "'/></cassetItem>";
    }

    std::unique_ptr<ChooseControlCasset> MakeTape(const TapeSpec& spec, bool shown = true)
    {
        PermanentStorage::SetLocalBool("is show " + spec.textRes, shown);
        return std::make_unique<ChooseControlCasset>(ParseElement(TapeXml(spec)));
    }

    // The first time from now, in frames of a hundredth of a second, at which
    // the item is idle with the message pending; -1 when not within the limit.
    template <class Item>
    static float TimeOfMessage(Item& item, const std::string& message, float limit)
    {
        const float frame = 0.01f;
        for (float t = frame; t < limit; t += frame) {
            item.Update(frame);
            if (item.IsBusy())
                continue;
            std::string pending = item.GetPendingMessage();
            if (!pending.empty())
                return pending == message ? t : -1;
        }
        return -1;
    }

    std::string skinPicture;

private:
    static void LoadStrings()
    {
        if (GetResourceManager().HasString("starMessage"))
            return;
        static TempDir workbookFolder;
        const std::pair<const char*, const char*> rows[] = {
            {"starMessage", "AB"}, {"cupMessage", "AB"}, {"tape", "AB"}, {"longTape", "ABABABABABABABAB"}};
        std::string text;
        for (const auto& row : rows)
            text += std::string("<Row><Cell><Data ss:Type=\"String\">") + row.first +
                    "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">" + row.second +
                    "</Data></Cell></Row>";
        TempDir::Write(workbookFolder.File("CupStrings.xml"),
                       "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                       "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>" +
                           text + "</Table></Worksheet></Workbook>");
        GetResourceManager().LoadText(workbookFolder.File("CupStrings.xml"));
    }

    // The manager keeps the model under its fixed name, from a folder that
    // lives as long as the run. An application's shutdown in an earlier test
    // empties the manager, so whether the model is there is asked of the
    // manager itself, not remembered.
    static void LoadCassetteModel()
    {
        static TempDir modelFolder;
        if (FailureText([] { GetResourceManager().GetModel(CASSETTE_MODEL_ID); }).empty())
            return;
        const char* data = std::getenv("CZ_TEST_DATA");
        std::string source = std::string(data != nullptr ? data : "tests/data") + "/progression/cassette.ase";
        TempDir::Write(modelFolder.File("cassette.ase"), TempDir::Read(source));
        static MediaResourceBuilders builders;
        ResourceBuilders* before = GetResourceManager().GetBuilders();
        GetResourceManager().SetBuilders(&builders);
        GetResourceManager().LoadResources(ParseElement("<Resources><Models><model id='" +
                                                        std::string(CASSETTE_MODEL_ID) + "' path='" +
                                                        modelFolder.File("cassette.ase") + "'/></Models></Resources>"));
        GetResourceManager().SetBuilders(before);
    }
};
