#pragma once
#include "SwimFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/fish/FishContainerControl.h"
#include "game/hiddenobject/fish/SeahorseControls.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/store/PermanentStorage.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// The seahorse container of a level with its neighbours: the field
// ("GameField") and its hint button as recording doubles, the level script of
// the test levels for the journeys' speeds and time scales, a seahorse
// template whose vessel is the rectangle x 700..780, y 40..100, and
// "StartHints" 3.
class SeahorseTest : public SwimTest {
protected:
    static constexpr int START_HINTS = 3;

    ~SeahorseTest() noexcept override {}

    void SetUp() override
    {
        SwimTest::SetUp();
        RegisterSeahorseControls();
        ScriptMap::OpenLuaState();
        ScriptMap::RegisterLuaBindings();
        std::ifstream script(std::string(CZ_LEVEL_DATA_DIR) + "/LevelScript.lua");
        std::stringstream text;
        text << script.rdbuf();
        ScriptMap::RunString(text.str());
        if (TemplateLib::IsTemplateRegistered(HintFish::TEMPLATE_NAME))
            TemplateLib::UnregisterTemplate(HintFish::TEMPLATE_NAME);
        TemplateLib::RegisterTemplate(
            HintFish::TEMPLATE_NAME,
            ParseElement(
                "<template>" +
                FishXml("side10", "x='700' y='40' width='80' height='60' minDistX='10' maxAngleDegrees='20'", "100") +
                "<scale value='1'/></template>"));
        TempDir::Write(folder.File("seahorse_effects.xml"),
                       "<Effects><Effect name='ShowHintEffect'/><Effect name='SeahorseTrainBubbles'/></Effects>");
        GetEffectLibrary().LoadEffects(folder.File("seahorse_effects.xml"));
        TempDir::Write(folder.File("constants.xml"), "<GameplayConstants><Variable name=\"StartHints\" type=\"int\" "
                                                     "value=\"3\"/></GameplayConstants>");
        GameplayConst::LoadFromFile(folder.File("constants.xml"));
        for (const char* name : {"nHints", "temp:PreHints"})
            if (PermanentStorage::IsLocalNameDefined(name))
                PermanentStorage::UndefLocalName(name);
        field = std::make_unique<RecordingReceiver>("GameField", heard);
        button = std::make_unique<RecordingReceiver>("GameFieldHintButton", heard);
    }

    void TearDown() override
    {
        MessageServer::ProcessPostedMessages();
        container = ObjectSmartPointer<Control>();
        field.reset();
        button.reset();
        SwimTest::TearDown();
    }

    void BuildContainer()
    {
        // The receiver's name is free again once the previous one has gone.
        container = ObjectSmartPointer<Control>();
        container =
            Build("<FishContainerControl><messageReceiver name='FishContainerControl'/></FishContainerControl>");
    }

    ObjectWeakPointer<FishContainerControl> Container() { return As<FishContainerControl>(container); }

    // Sends the message and delivers what it posted; the lines heard since.
    Lines Send(const std::string& message)
    {
        heard.clear();
        MessageServer::SendMessage("FishContainerControl", message);
        MessageServer::ProcessPostedMessages();
        return heard;
    }

    ObjectSmartPointer<HintFish> Fish(const std::string& name) { return Container()->FindFishByName(name); }

    Lines heard;
    std::unique_ptr<RecordingReceiver> field;
    std::unique_ptr<RecordingReceiver> button;
    ObjectSmartPointer<Control> container;
};
