/*
 * Puts one statistics control on an offscreen screen with listeners in place of its neighbours, so
 * that tests can drive it by messages and read back what it did. SetUp first provides fonts,
 * pictures, strings, Lua bonus functions and stored level money, and builds the control last, when
 * the receivers it may write to exist. A test sends "Init", on which the dialog double builds the
 * template's controls, and then moves time with Run or a "Nervous click". The dialog and the other
 * receivers write into one list, heard, so the order of messages to different receivers can be
 * checked.
 */
#pragma once
#include "game/hiddenobject/clock/LevelPanelFixture.h"
#include "StatisticsSounds.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/core/text/String.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/statistics/StatisticsControl.h"
#include "game/hiddenobject/statistics/StatisticsScreenControls.h"
#include "support/Failures.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

// The statistics dialog as a test stands it in: on "instantiate NAME" it
// builds the controls of the registered template NAME (so the inner marker
// stores its place), and writes down every message.
class DialogDouble : public RecordingReceiver {
public:
    DialogDouble(Lines& heard) : RecordingReceiver("Statistics modal dialog", heard) {}
    void ReceiveMessage(const std::string& message) override
    {
        RecordingReceiver::ReceiveMessage(message);
        std::string name = message;
        // The cut works on the copy in name, which is left holding the bare template name.
        if (String::IsHeadCut(name, "instantiate ")) {
            ObjectSmartPointer<XmlElement> copy = TemplateLib::TryGetTemplate(name, true);
            instantiated = copy;
            content = CreateControl(ObjectWeakPointer<Control>(), copy);
        }
    }
    // The copy that content was built from, kept so that tests can read its attributes after the
    // fixes; the next "instantiate" replaces both.
    ObjectSmartPointer<XmlElement> instantiated;
    ObjectSmartPointer<Control> content;
};

// The statistics control with its dialog, level-screen holders and samples,
// drawn offscreen. Fonts of the rows: "stat" ("$" and the digits white boxes 8
// wide and 16 high); captions are numbers. The template: a glass 200 high
// in a panel at (100, 50) that moves up by half the extra height, the inner
// marker 100 right and 50 up in it, the outer one at the panel.
// The level script's bonus functions answer the Lua globals hint, time,
// accuracy and mega, and add to the global "called" (1, 2, 4, 8).
class StatisticsTest : public LevelPanelTest {
protected:
    static constexpr const char* STATISTICS = "StatisticsControl";
    // Must agree with firstColumnX and secondColumnX in the XML that SetUp builds the control
    // from. Captions start at the first column, amounts end at the second.
    static constexpr int FIRST_COLUMN = 20;
    static constexpr int SECOND_COLUMN = 250;

    void SetUp() override
    {
        LevelPanelTest::SetUp();
        RegisterStatisticsScreenControls();
        AddStatFont();
        for (const char* font : {"stat_white", "welcome", "loading", "white_text_14", "panel_text"})
            if (!device.HasFont(font))
                device.AddFontAlias(font, "stat");
        AddPicture("statistics-hr", 100, 2, 0xFFFFFFFFu);
        AddPicture("statistics-glass", 300, 200, 0x00000000u);
        LoadStatisticsStrings();
        for (const char* effect : {"StatAppearMoney", "StatAppearTotal", "EffectWay"})
            LoadStillEffect(effect);
        OpenLua();
        // With 300 level money a level that pays the time bonus totals 300 + 50 + 120 = 470. The
        // four amounts differ, so a wrongly chosen bonus shows in the sum.
        SetBonuses(50, 120, 30, 70);
        sounds = std::make_unique<StatisticsSounds>();
        dialog = std::make_unique<DialogDouble>(heard);
        for (const char* name :
             {"Statistics pulsator", "StatOkHolder", "StatOkButtonBg", "StatOkButton", "Clock holder", "targets holder",
              "Money panel holder", "Money holder", "Hints title holder", "ISpyTargetsControl"})
            receivers.emplace_back(new RecordingReceiver(name, heard));
        // The inner marker's place on the screen is the panel's plus its own: x 100 + 100 = 200, y
        // 50 + 50 = 100. An extra height of 84 adds 42 through fix_y, which gives y 142.
        TemplateLib::RegisterTemplate(
            "StatisticsTemplate",
            ParseElement("<FixedChildrenListControl><position x='100' y='50' fix_y='0.5'/><children>"
                         "<StatisticsInnerControl><position x='100' y='50'/></StatisticsInnerControl>"
                         "<StatisticsOuterControl><position x='0' y='0'/></StatisticsOuterControl>"
                         "</children></FixedChildrenListControl>"));
        PermanentStorage::SetLocalInt("temp:Level money", 300);
        // A test that wants a speed bonus stores it itself; a value left over would change what a
        // relaxed level pays.
        if (PermanentStorage::IsLocalNameDefined("temp:Speed bonus"))
            PermanentStorage::UndefLocalName("temp:Speed bonus");
        PermanentStorage::SetLocalBool("IsRelaxedMode", false);
        // The receiver name must equal STATISTICS, since Send addresses the control by it.
        statistics = Build("<StatisticsControl firstColumnX='20' secondColumnX='250'><position x='0' y='0'/>"
                           "<messageReceiver name='StatisticsControl'/></StatisticsControl>");
    }

    void TearDown() override
    {
        // The control goes first, before the doubles and samples it works with. The list heard
        // outlives them all, because the doubles write into it by reference.
        statistics = ObjectSmartPointer<Control>();
        dialog.reset();
        receivers.clear();
        sounds.reset();
        TemplateLib::UnregisterTemplate("StatisticsTemplate");
        LevelPanelTest::TearDown();
    }

    StatisticsControl& Statistics() { return *As<StatisticsControl>(statistics).operator->(); }
    static void Send(const std::string& message) { MessageServer::SendMessage(STATISTICS, message); }
    // Sets what the Lua functions return and zeroes called, so Called() counts from here on.
    static void SetBonuses(int hint, int time, int accuracy, int mega)
    {
        ScriptMap::RunString("hint = " + std::to_string(hint) + "; time = " + std::to_string(time) + "; accuracy = " +
                             std::to_string(accuracy) + "; mega = " + std::to_string(mega) + "; called = 0");
    }
    // The sum of the calls since SetBonuses, 1 + 2 = 3 for hint and time. A repeated call adds its
    // number again, so it changes the sum too.
    static int Called() { return ScriptMap::CallLuaFunction<int>("Called"); }
    // Updates in small steps, as frames do.
    void Run(float seconds, float step = 0.02f)
    {
        // The 1e-4 absorbs rounding in the summed t: Run(0.04f) makes two steps of 0.02, not
        // three. A time that is no multiple of step is rounded up to a whole step.
        for (float t = 0; t < seconds - 1e-4f; t += step)
            statistics->Update(step);
    }
    // How often the message was heard, as "receiver:message".
    int HeardCount(const std::string& line) const
    {
        int n = 0;
        for (const std::string& h : heard)
            n += h == line ? 1 : 0;
        return n;
    }

    Lines heard;
    std::unique_ptr<StatisticsSounds> sounds;
    std::unique_ptr<DialogDouble> dialog;
    std::vector<std::unique_ptr<RecordingReceiver>> receivers;
    // The member statistics is a reference into this allocation, so heldStatistics has to be
    // declared before it: members are initialised in declaration order.
    std::unique_ptr<ObjectSmartPointer<Control>> heldStatistics{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& statistics = *heldStatistics;

private:
    static void OpenLua()
    {
        // Another test may have closed the program's one state since.
        if (!FailureText([] { ScriptMap::GetLuaState(); }).empty()) {
            ScriptMap::OpenLuaState();
            ScriptMap::RegisterLuaBindings();
        }
        // The functions read their globals when called, and called is first set by SetBonuses, so
        // that has to run before "Init" asks for a bonus.
        ScriptMap::RunString("function GetHintBonus() called = called + 1; return hint end "
                             "function GetTimeBonus() called = called + 2; return time end "
                             "function GetAccuracyBonus() called = called + 4; return accuracy end "
                             "function GetMegaBonus() called = called + 8; return mega end "
                             "function Called() return called end");
    }

    // "$" and the digits, each a white box.
    static void AddStatFont() { AddBoxesFont("stat", "$0123456789", 6); }

    static void LoadStatisticsStrings()
    {
        if (GetResourceManager().HasString("StatisticsTotal"))
            return;
        // Static, so the directory is made on the first load and lasts until the program ends.
        static TempDir folder;
        const char* const rows[][2] = {{"StatisticsTotal", "9"},
                                       {"Tip", "8"},
                                       {"Tip1", "1"},
                                       {"Tip2", "22"},
                                       {"Tip3", "333"},
                                       {"SpeedBonusTip", "4444"},
                                       {"StatisticsTimeBonus", "11"},
                                       {"StatisticsSpeedBonus", "12"},
                                       {"StatisticsAccuracyBonus", "13"},
                                       {"StatisticsDiverBonus", "14"},
                                       {"StatisticsGoldRushBonus", "15"},
                                       {"StatisticsHintBonus", "16"},
                                       {"StatisticsLevelMoney", "17"}};
        std::string table;
        // The index 3 skips the Attributes column, so the text lands under English.
        for (const auto& row : rows)
            table += std::string("<Row><Cell><Data ss:Type=\"String\">") + row[0] +
                     "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">" + row[1] + "</Data></Cell></Row>";
        TempDir::Write(folder.File("StatStrings.xml"),
                       "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                       "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>" +
                           table + "</Table></Worksheet></Workbook>");
        GetResourceManager().LoadText(folder.File("StatStrings.xml"));
    }
};
