#pragma once
#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Random.h"
#include "game/hiddenobject/fish/FishBase.h"
#include "game/hiddenobject/fish/LevelScreenControls.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/widgets/GameWidgetFixture.h"

#include <filesystem>
#include <memory>
#include <string>

// Level fish over the widget tests' device. The side animations "side10" and
// "side4" have 10 and 4 frames of 40 x 20, each with a red left half (the
// head: the pictures face left) and a blue right half; the front animation
// "front5" has 5 green frames.
class SwimTest : public GameWidgetTest {
protected:
    static constexpr int FRAME_WIDTH = 40;
    static constexpr int FRAME_HEIGHT = 20;
    static constexpr std::uint32_t GREEN = 0x00FF00u;
    static constexpr unsigned SWIM_SEED = 777;

    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterLevelScreenControls();
        ResourceManager& resources = GetResourceManager();
        if (resources.GetBuilders() == nullptr) {
            static MediaResourceBuilders builders;
            resources.SetBuilders(&builders);
        }
        AddAnimation("side10", 10, "swim", 0xFFFF0000u, 0xFF0000FFu);
        AddAnimation("side4", 4, "swim", 0xFFFF0000u, 0xFF0000FFu);
        AddAnimation("front5", 5, "turn", 0xFF00FF00u, 0xFF00FF00u);
        Random::Srand(SWIM_SEED);
    }

    // The element "FishBase" with the animations, rectangle and speed given.
    static std::string
    FishXml(const std::string& side = "side10",
            const std::string& rect = "x='100' y='100' width='600' height='400' minDistX='50' maxAngleDegrees='30'",
            const std::string& speed = "100")
    {
        return "<FishBase><animations side='" + side + "' front='front5'/><rect " + rect + "/><speed value='" + speed +
               "'/></FishBase>";
    }

    template <class Fish = FishBase>
    static std::unique_ptr<Fish> MakeFish(const std::string& xml = FishXml())
    {
        ObjectSmartPointer<XmlElement> element = ParseElement(xml);
        return std::make_unique<Fish>(ObjectWeakPointer<XmlElement>(element));
    }

private:
    // Frames are painted once into a folder that outlives the tests, since
    // the manager keeps the animation for the whole test program.
    void AddAnimation(const std::string& id, int frames, const std::string& stem, std::uint32_t head,
                      std::uint32_t tail)
    {
        ResourceManager& resources = GetResourceManager();
        if (resources.HasAnimation(id))
            return;
        static TempDir frameFolder;
        for (int i = 0; i < frames; ++i) {
            std::string name = id + "_" + stem + std::to_string(i) + ".png";
            WritePicture(name, FRAME_WIDTH, FRAME_HEIGHT,
                         [head, tail](int x, int) { return x < FRAME_WIDTH / 2 ? head : tail; });
            std::filesystem::copy_file(folder.File(name), frameFolder.File(name),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        resources.LoadResources(ParseElement(
            "<Resources><Animations><TextureSetAnimation id='" + id + "' start='0' step='1' count='" +
            std::to_string(frames) + "'><texture path='" + frameFolder.Folder() + id + "_" + stem +
            "[frameId].png' upload='refcount' storage='disk-preload' filter='point'/></TextureSetAnimation>"
            "</Animations></Resources>"));
    }
};
