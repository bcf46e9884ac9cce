#pragma once
#include "game/gui/ControlFactory.h"
#include "game/gui/TemplateLib.h"
#include "game/storage/StoreTestSupport.h"
#include "game/tank/TankControls.h"
#include "game/tank/ZOrderControl.h"
#include "support/XmlTree.h"
#include "TestClient.h"

#include <filesystem>
#include <string>

// The seven devices of a tank, bound to the variables of the shipped data.
inline std::string ComfortsText()
{
    std::string text = "<comforts>";
    const char* devices[][2] = {{"sunlightComfort", "Sunlight"},        {"feederComfort", "Feed"},
                                {"thermoregulatorComfort", "Thermoregulator"}, {"compressor1Comfort", "Compressor1"},
                                {"compressor2Comfort", "Compressor2"},  {"aquaFilterComfort", "AquaFilter"},
                                {"medicComfort", "Medic"}};
    for (auto& device : devices)
        text += std::string("<") + device[0] + " variable=\".tankId. " + device[1] +
                "\"><sounds buy=\"buy\"/><hartsAround x=\"1\" y=\"2\"/></" + device[0] + ">";
    return text + "</comforts>";
}

// A tank element with the bounds of the shipped data; extra goes inside.
inline std::string TankText(const std::string& attributes = "", const std::string& extra = "")
{
    return R"(<ZOrderControl minZ="0.0" minY="60" maxY="500" minX="-200" maxX="1000" invisibleMinX="-80" invisibleMaxX="880" )" +
           attributes + R"(><messageReceiver name="Aquarium bottom"/>
        <caustica><animation animationId="caustic_move"/>
            <causticBottom widthBottom="1100" height="300.0" light="96"/>
            <causticTop offset="70" widthBottom="430" widthTop="590" height="70.0" light="64"/></caustica>)" +
           extra + "</ZOrderControl>";
}

// A loaded store with a player in tank 1, the tank's templates and data files
// in the current folder, and the test clients in the factory.
class TankSceneTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::SetLocalString("Current Tank", "1");
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        TempDir::Write(dir.File("all_fishes.s"), "eat\nmedic\neffect\nhidingGame\n");
        TempDir::Write(dir.File("ini.xml"), R"(<GameField NEXT_ACTION_TIME="30.0" NEXT_WISH_TIME="20.0" />)");
        for (const char* tank : {"1", "2", "3"}) {
            Register(std::string(tank) + " Comforts", ComfortsText());
            Register(std::string(tank) + " Background",
                     R"(<background color="#0A1B2C"><layer/><layer name="front light"><fishZone/></layer><layer/></background>)");
        }
        RegisterTankControls();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        if (!table.Has("TestClientControl"))
            table.Add("TestClientControl", &MakeControl<TestClient>);
        ClientLog().clear();
    }

    void TearDown() override
    {
        for (const std::string& name : _registered)
            TemplateLib::UnregisterTemplate(name);
        std::filesystem::current_path(_previous);
        StoreTest::TearDown();
    }

    void Register(const std::string& name, const std::string& text)
    {
        TemplateLib::RegisterTemplate(name, ParseXml(text));
        _registered.push_back(name);
    }

    // A tank made by the control factory from the text.
    static ObjectSmartPointer<ZOrderControl> MakeTank(const std::string& text)
    {
        ObjectSmartPointer<XmlElement> xml = ParseXml(text);
        ObjectSmartPointer<Control> control = CreateControl(ObjectWeakPointer<Control>(), xml);
        EXPECT_TRUE(control.IsKindOf<ZOrderControl>());
        return control.DynamicCast<ZOrderControl>();
    }

    // The names of the clients in scene-list order.
    static std::vector<std::string> Names(const ObjectSmartPointer<ZOrderControl>& tank)
    {
        std::vector<std::string> names;
        for (const auto& client : tank->GetClients())
            names.push_back(client.DynamicCast<TestClient>()->GetName());
        return names;
    }

    std::filesystem::path _previous;
    std::vector<std::string> _registered;
};
