#pragma once
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/fish/FishControl.h"
#include "game/tank/plants/ExtendedWaterPlantControl.h"
#include "support/Failures.h"
#include "FishFixture.h"
#include "TankFixture.h"

#include <string>
#include <vector>

// A tank as the shop screen makes it, its layout kept in the player's store
// under the tank's number, and what a player's stored layout names: the fish
// "Guppy" and the schooling "Tetra" (which brings followers), and the
// decorations "Shell1" (a still picture standing on its floor point) and
// "Rock1" (sunk by a ground line of 12). The resources hold the pictures
// "plant_picture" (20 by 30, solid) and "plant_icon", the library the effect
// "Bloom". The tank is made once and goes from tank to tank as a player's
// change does, reading the layout each time.
class StoredLayoutTest : public FishTest {
protected:
    static constexpr int TANKS = 3;
    static constexpr int ROCK_GROUND_LINE = 12;

    ~StoredLayoutTest() noexcept override {}

    void SetUp() override
    {
        FishTest::SetUp();
        setting = std::make_unique<TankSetting>(folder);
        RegisterFishControl();
        WritePicture("plant.png", 20, 30, [](int, int) { return Rgba(0, 160, 0); });
        WritePicture("icon.png", 8, 8, [](int, int) { return Rgba(160, 0, 0); });
        TempDir::Write(folder.File("plants.xml"), "<Resources><Textures storage=\"disk-preload\" filter=\"point\">"
                                                  "<texture id=\"plant_picture\" path=\"" +
                                                      folder.File("plant.png") +
                                                      "\" upload=\"refcount\"/>"
                                                      "<texture id=\"plant_icon\" path=\"" +
                                                      folder.File("icon.png") +
                                                      "\" upload=\"refcount\"/></Textures></Resources>");
        resources.LoadResourceFile(folder.File("plants.xml"));
        TempDir::Write(folder.File("plant effects.xml"), "<Effects><Effect name='Bloom'/></Effects>");
        GetEffectLibrary().LoadEffects(folder.File("plant effects.xml"));
        // A plant that may not turn over says so; the missing file is reported
        // to a log of its own, and the sample stays silent.
        {
            TemporaryLog log;
            Sound::GetSoundSystem().LoadSample("not_allow", folder.File("none.ogg"), 1, 100, 0, 1);
        }
        Register("TetraControlTemplate", R"(<FishControlTemplate>
          <fishInfo maxAngle="30" turnTime="1.0" distPerAnimation="30" acceleration="20" accTime="1.0"
                    maxPause="4" minPause="2" minAction="1" minSpeed="40" emotionX="10" emotionY="5"
                    mouthX="2" mouthY="10" mouseAction="look" school="1" race="0" curiosity="0.5"/>
          <animations side="guppySide" front="guppyTurn" back="guppyTurn" shadow="guppyShadow"/>
        </FishControlTemplate>)");
        Register("Shell1ControlTemplate", Decoration("Shell1", ""));
        Register("Rock1ControlTemplate",
                 Decoration("Rock1", "<ground groundLine=\"" + std::to_string(ROCK_GROUND_LINE) + "\"/>"));
    }

    void TearDown() override
    {
        tank = ObjectSmartPointer<ZOrderControl>();
        for (const std::string& name : registered)
            TemplateLib::UnregisterTemplate(name);
        setting.reset();
        FishTest::TearDown();
    }

    static std::string Decoration(const std::string& item, const std::string& more)
    {
        return "<ExtendedWaterPlantControl><icon textureId=\"plant_icon\"/><position x=\"0\" y=\"0\"/>" + more +
               "<disallowed centerX=\"10\" centerY=\"30\"/><shopItem tankItemId=\"" + item +
               "\"/><layers><static textureId=\"plant_picture\" x=\"0\" y=\"0\"/></layers>"
               "</ExtendedWaterPlantControl>";
    }

    static std::string LayoutName(int tank) { return std::to_string(tank) + " Aquarium bottom"; }

    // The tank shows the number's layout, the entries as stored: the text of
    // the failure the game reported on the way, or "".
    std::string Open(int number, const std::string& entries)
    {
        return Open(number, ParseXml("<ZOrderControlState>" + entries + "</ZOrderControlState>"));
    }
    std::string Open(int number, ObjectSmartPointer<XmlElement> layout)
    {
        PermanentStorage::SetLocalString("Current Tank", std::to_string(number));
        PermanentStorage::SetLocalXml(LayoutName(number), layout);
        return Failure([&] {
            if (tank == NULL)
                tank = MakeTank(TankText());
            else
                tank->AfterPlayerChange();
        });
    }

    // The layout saved as the tank leaves it, and read back as it comes again.
    std::string SaveAndReopen()
    {
        return Failure([&] {
            tank->BeforePlayerChange();
            tank->AfterPlayerChange();
        });
    }

    // What a player and the tank do to every client of the tank, a few frames
    // of it drawn: the mouse over it, its place, size and depth asked, its
    // depth changed past the others, a plant's effects and fear started, it
    // mirrored and taken up by the mouse.
    std::string Exercise()
    {
        return Failure([&] {
            ZOrderClientControl::VolumeList volumes;
            // Every other client's rectangle is asked for the first one's way.
            if (!tank->GetClients().empty())
                tank->IsDepthChangeFree(tank->GetClients().front(), 0, 1);
            for (const auto& client : tank->GetClients()) {
                Point at(static_cast<int>(client->GetLeft()), static_cast<int>(client->GetTop()));
                client->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(at.x, at.y, false)));
                client->IsMouseOver();
                client->CreateVolumeObject(volumes);
                if (client.IsKindOf<ExtendedWaterPlantControl>()) {
                    for (const char* command : {"start fear effect", "startEffect", "mirror", "dragIn"})
                        client->ExecuteCommand(command);
                    client->Draw();
                    client->ExecuteCommand("backtrace");
                }
            }
            tank->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(HOVER_X, HOVER_Y, false)));
            for (int frame = 0; frame < FRAMES; ++frame)
                tank->Update(FRAME_TIME);
            StartFrame();
            tank->Draw();
            device.End2D();
            device.EndFrame();
        });
    }

    // The fish and decorations of the tank, as many as the store's entries of them.
    int Fish() const { return Count(false); }
    int Decorations() const { return Count(true); }

    std::unique_ptr<TankSetting> setting;
    ObjectSmartPointer<ZOrderControl> tank;

private:
    static constexpr int FRAMES = 3;
    static constexpr float FRAME_TIME = 0.05f;
    // Where the mouse rests over the tank, among the clients' places.
    static constexpr int HOVER_X = 300;
    static constexpr int HOVER_Y = 150;

    template <class Action>
    static std::string Failure(Action&& action)
    {
        AssertionThrowScope scope;
        try {
            action();
        } catch (const AssertionFailedException& e) {
            return e.GetText();
        }
        return "";
    }

    int Count(bool decorations) const
    {
        int count = 0;
        for (const auto& client : tank->GetClients())
            count += client.IsKindOf<ExtendedWaterPlantControl>() == decorations ? 1 : 0;
        return count;
    }

    void Register(const std::string& name, const std::string& text)
    {
        if (TemplateLib::IsTemplateRegistered(name))
            TemplateLib::UnregisterTemplate(name);
        TemplateLib::RegisterTemplate(name, ParseXml(text));
        registered.push_back(name);
    }

    std::vector<std::string> registered;
};
