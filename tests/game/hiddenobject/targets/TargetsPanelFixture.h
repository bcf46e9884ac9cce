#pragma once
#include "game/hiddenobject/clock/LevelPanelFixture.h"

#include "game/app/RecordingReceiver.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/hiddenobject/targets/ISpyTargetsControl.h"
#include "game/hiddenobject/statistics/StatisticsScreenControls.h"

#include <memory>
#include <set>
#include <string>

// The targets panel at (0, 0) under its receiver name, drawn offscreen. Its
// fonts ("ispy_items", "task_yellow", "ispy_hints") are all the clock's
// "timer": digits white boxes 8 wide and 16 high, a blank 6, so "1111" is one
// line of 38 (with its leading blank) and "1111 1111" two lines in the 40 wide
// submersion boxes. Bubbles: the done picture green, the next one blue, both
// 20x20; the rule white 100x2; the sparks live a tenth of a second. "GameField" records what it hears. The submersion
// grid starts at (100, 10), its columns 150 apart and 100 high.
class TargetsPanelTest : public LevelPanelTest {
protected:
    static constexpr const char* PANEL = "ISpyTargetsControl";
    static constexpr int SUBMERSION_X = 100;
    static constexpr int STEP_X = 150;
    static constexpr int COLUMN_HEIGHT = 100;
    static constexpr int WIDTH = 40;
    static constexpr int LINE_HEIGHT = 16;

    void SetUp() override
    {
        LevelPanelTest::SetUp();
        RegisterStatisticsScreenControls();
        for (const char* font : {"ispy_items", "task_yellow", "ispy_hints"})
            if (!device.HasFont(font))
                device.AddFontAlias(font, "timer");
        AddPicture("ispy_bubble_done", 20, 20, 0xFF00FF00u);
        AddPicture("ispy_bubble_next", 20, 20, 0xFF0000FFu);
        AddPicture("ispy_panel_hr", 100, 2, 0xFFFFFFFFu);
        LoadPanelStrings();
        LoadStillEffect("ISpyDollar");
        LoadShortEffect("ISpyChangeTarget");
        field = std::make_unique<RecordingReceiver>("GameField", fieldHeard);
        panel = Build("<ISpyTargetsControl><position x='0' y='0'/><messageReceiver name='ISpyTargetsControl'/>"
                      "<SubmersionPos x='100' y='10'/><SubmersionHeight value='100'/>"
                      "<SubmersionStepX value='150'/><SubmersionWidth value='40'/></ISpyTargetsControl>");
    }

    void TearDown() override
    {
        panel = ObjectSmartPointer<Control>();
        field.reset();
        LevelPanelTest::TearDown();
    }

    ISpyTargetsControl& Panel() { return *As<ISpyTargetsControl>(panel).operator->(); }
    static void Send(const std::string& message) { MessageServer::SendMessage(PANEL, message); }
    Frame DrawPanel()
    {
        return DrawFrame([&] { panel->Draw(); });
    }
    // Updates in small steps, as frames do.
    void Run(float seconds, float step = 0.02f)
    {
        for (float t = 0; t < seconds - 1e-4f; t += step)
            panel->Update(step);
    }

    std::unique_ptr<ObjectSmartPointer<Control>> heldPanel{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& panel = *heldPanel;
    // The search field, which hears when the targets are shown.
    Lines fieldHeard;
    std::unique_ptr<RecordingReceiver> field;

    // A library effect of one white particle, 20 units wide, gone after a
    // tenth of a second, so that it leaves the picture it lands on visible.
    void LoadShortEffect(const std::string& name)
    {
        static std::set<std::string> loaded;
        if (!loaded.insert(name).second)
            return;
        std::string file = name + ".xml";
        TempDir::Write(folder.File(file), "<Effects><Effect name='" + name +
                                              "'><ParticleSystem texture='white.png' numOfParticles='1' "
                                              "lifeInitial='0.1' needStartDeadCounter='true' deadCountTime='0' "
                                              "additive='false'>" +
                                              Param("size", "initial='10'") + Param("red", "initial='255'") +
                                              Param("green", "initial='255'") + Param("blue", "initial='255'") +
                                              Param("alpha", "initial='255'") + "</ParticleSystem></Effect></Effects>");
        GetEffectLibrary().LoadEffects(file);
    }

private:
    static void LoadPanelStrings()
    {
        if (GetResourceManager().HasString("GoldTitleText"))
            return;
        static TempDir folder;
        const char* const rows[][2] = {{"DiverTitleText", "1"}, {"GoldTitleText", "11 %d 11"}};
        std::string table;
        for (const auto& row : rows)
            table += std::string("<Row><Cell><Data ss:Type=\"String\">") + row[0] +
                     "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">" + row[1] + "</Data></Cell></Row>";
        TempDir::Write(folder.File("PanelStrings.xml"),
                       "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                       "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>" +
                           table + "</Table></Worksheet></Workbook>");
        GetResourceManager().LoadText(folder.File("PanelStrings.xml"));
    }
};
