#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/geometry/Random.h"
#include "game/gui/factory/Definition.h"
#include "game/gui/factory/DefinitionFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/DeviceFixture.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/tank/comforts/ZOrderComforts.h"
#include "platform/win32/files/FileSystem.h"
#include "support/Failures.h"
#include "support/TempDir.h"
#include "../ComfortFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::string SHIPPED_BASE = std::string(CZ_DATA_DIR) + "/base";
const std::string BUILT_BASE = CZ_BUILT_DATA_DIR;
// The pictures of the resource list alone: placing needs no sound.
const char* const TANK_PICTURES = "tank pictures.xml";
const char* const TANK_TEMPLATES = "screens\\TankTemplates.xml";

// The devices that stand in the tank; the lamp is light, not a thing.
struct PlacedDevice {
    ZOrderComforts::Device device;
    const char* word; // of its variable, "<tank> <word>"
};
const PlacedDevice PLACED[] = {
    {ZOrderComforts::FEEDER, "Feed"},
    {ZOrderComforts::THERMOREGULATOR, "Thermoregulator"},
    {ZOrderComforts::COMPRESSOR1, "Compressor1"},
    {ZOrderComforts::COMPRESSOR2, "Compressor2"},
    {ZOrderComforts::AQUA_FILTER, "AquaFilter"},
    {ZOrderComforts::MEDIC, "Medic"},
};

// Long enough for every device's arrival to end and the feeder to swing both ways.
constexpr float SETTLE_SECONDS = 8.0f;
constexpr float STEP = 0.05f;
constexpr int SWING_LOOKS = 12;
constexpr float SWING_LOOK_EVERY = 0.5f;
// A scene pixel brighter than this on black belongs to the device.
constexpr int SEEN = 24;

struct Box {
    int left = 800, bottom = 600, right = -1, top = -1; // inclusive scene pixels, y up
    bool Empty() const { return right < left; }
    void Add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    void Add(const Box& other)
    {
        if (other.Empty())
            return;
        Add(other.left, other.bottom);
        Add(other.right, other.top);
    }
    bool Overlaps(const Box& other) const
    {
        return !Empty() && !other.Empty() && left <= other.right && other.left <= right && bottom <= other.top &&
               other.bottom <= top;
    }
    std::string Text() const
    {
        std::ostringstream out;
        out << "x " << left << ".." << right << ", y " << bottom << ".." << top;
        return out.str();
    }
};

std::string FileText(const std::string& file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string PicturesOnly(const std::string& resources)
{
    std::string text = FileText(resources);
    std::size_t from = text.find("<Textures"), to = text.find("</Textures>");
    if (from == std::string::npos || to == std::string::npos)
        return "";
    return "<Resources>" + text.substr(from, to + std::strlen("</Textures>") - from) + "</Resources>";
}

// The shipped effects file's names as effects without particles: the
// devices find every effect they name, and no bubble column widens a box.
std::string QuietEffects(const std::string& shipped)
{
    std::string text = FileText(shipped);
    std::string quiet = "<Effects>";
    std::regex effect(R"re(<Effect\s+name="([^"]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), effect); it != std::sregex_iterator(); ++it)
        quiet += "<Effect name=\"" + (*it)[1].str() + "\"/>";
    return quiet + "</Effects>";
}

// The shipped tanks' text data with the pictures made at build time beside it,
// as the program reads them.
class ShippedDevicesTest : public DeviceTest {
protected:
    ~ShippedDevicesTest() noexcept override {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        RegisterMediaResourceBuilders(resources);
        std::filesystem::copy(SHIPPED_BASE, base.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::create_directory_symlink(BUILT_BASE + "/textures", base.File("textures"));
        previousDirectory = win32::GetCurrentDirectory();
        win32::SetCurrentDirectory(base.Folder());
        TempDir::Write(base.File("quiet effects.xml"), QuietEffects(base.File("effects/TankEffects.xml")));
        GetEffectLibrary().LoadEffects(base.File("quiet effects.xml"));
        // The devices' working loops, as the device tests hear them.
        comforts::LoadSounds();
        TempDir::Write(base.File(TANK_PICTURES), PicturesOnly(base.File("resources/TankResources.xml")));
        Random::Srand(1);
    }

    void TearDown() override
    {
        win32::SetCurrentDirectory(previousDirectory);
        resources.Clear();
        DeviceTest::TearDown();
    }

    // Where each of the tank's devices shows, once in place, alone on black;
    // the feeder's box over a dozen moments of its swing.
    std::vector<Box> PlacedBoxes(int tank)
    {
        std::string id = std::to_string(tank);
        PermanentStorage::SetLocalString("Current Tank", id);
        // The lamp stays off: the filter's glow is its light on the water, not the filter.
        PermanentStorage::SetLocalInt(id + " Sunlight", 0);
        for (const PlacedDevice& placed : PLACED)
            PermanentStorage::SetLocalInt(id + " " + placed.word, 1);
        ZOrderComforts comforts(ZOrderComforts::GetCurrentTemplate());
        comforts.RefreshComforts();
        for (float t = 0; t < SETTLE_SECONDS; t += STEP)
            comforts.UpdateComforts(STEP);
        std::vector<Box> boxes;
        for (const PlacedDevice& placed : PLACED) {
            Box box;
            // Only the feeder moves once in place.
            int looks = placed.device == ZOrderComforts::FEEDER ? SWING_LOOKS : 1;
            for (int look = 0; look < looks; ++look) {
                StartFrame();
                comforts.GetComfort(placed.device).Draw();
                Frame frame = FinishFrame();
                for (int y = 0; y < 600; ++y)
                    for (int x = 0; x < 800; ++x) {
                        std::uint32_t rgb = frame.Scene(x, y);
                        if (int(rgb >> 16) > SEEN || int((rgb >> 8) & 0xFF) > SEEN || int(rgb & 0xFF) > SEEN)
                            box.Add(x, y);
                    }
                for (float t = 0; t < SWING_LOOK_EVERY; t += STEP)
                    comforts.UpdateComforts(STEP);
            }
            boxes.push_back(box);
        }
        return boxes;
    }

    TempDir base;
    std::string previousDirectory;
    ResourceManager& resources = GetResourceManager();
};

} // namespace

// Every tank's thermometer, filter, feeder, compressors and medic stand apart:
// none is drawn over another, in any moment of the feeder's swing.
TEST_F(ShippedDevicesTest, NoDeviceOfATankCoversAnother)
{
    AssertionThrowScope scope;
    std::string failure = FailureOf([&] { resources.LoadResourceFile(TANK_PICTURES); });
    ASSERT_EQ(failure, "");
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(TANK_TEMPLATES));
    ObjectSmartPointer<Definition> templates = CreateDefinition(document->GetRootElement());
    for (int tank = 1; tank <= 3; ++tank) {
        SCOPED_TRACE("tank " + std::to_string(tank));
        std::vector<Box> boxes;
        ASSERT_EQ(FailureOf([&] { boxes = PlacedBoxes(tank); }), "");
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            EXPECT_FALSE(boxes[a].Empty()) << PLACED[a].word << " is not seen";
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].Overlaps(boxes[b])) << PLACED[a].word << " (" << boxes[a].Text() << ") covers "
                                                          << PLACED[b].word << " (" << boxes[b].Text() << ")";
        }
    }
}

} // namespace CZ_TEST_FILE
