#include "../TankFixture.h"
#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/geometry/Random.h"
#include "game/gui/factory/DefinitionFactory.h"
#include "game/media/DeviceFixture.h"
#include "game/media/animations/Animation.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/textures/OldTexture.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/tank/fish/FishControl.h"
#include "game/tank/scene/DepthSlotTable.h"
#include "game/tank/scene/FishDatabase.h"
#include "game/tank/scene/ShopFishDatabase.h"
#include "platform/win32/files/FileSystem.h"
#include "support/TempDir.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The shipped text data and the pictures made from the tools at build time.
const std::string SHIPPED_BASE = std::string(CZ_DATA_DIR) + "/base";
const std::string BUILT_BASE = CZ_BUILT_DATA_DIR;
const char* const FISH_RESOURCES = "resources\\FishResources.xml";
const char* const FISH_TEMPLATES = "screens\\FishTemplates.xml";
const char* const FISH_EFFECTS = "effects\\FishEffects.xml";
// Every failure line of the log is written in this colour.
const char* const FAILURE = "Color = Red";

const char* const KINDS[] = {"Scalare", "Neon", "Clown", "Discus", "Danio", "Gourami"};

// The effects the fish start; those the fish stop themselves run until then,
// the others must end by themselves or they would pile up in the tank.
const std::map<std::string, bool> FISH_EFFECTS_FINITE = {
    {"BreafBubbles", false}, {"BubblesFishPath", true}, {"FastHearts", true}, {"LoveIsEffect", false}};

// A texture id of the resource list and, for an animation, its frame count.
struct ListedPicture {
    std::string id;
    int frames = 0;
};

std::vector<ListedPicture> ListedPictures(const std::string& file)
{
    std::vector<ListedPicture> listed;
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(file));
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    for (auto texture = root->GetFirstChildElement("Textures")->GetFirstChildElement("texture"); texture != NULL;
         texture = texture->GetNextElement("texture"))
        listed.push_back({texture->GetStringAttribute("id"), 0});
    for (auto animation = root->GetFirstChildElement("Animations")->GetFirstChildElement(); animation != NULL;
         animation = animation->GetNextElement())
        listed.push_back({animation->GetStringAttribute("id"), animation->GetIntAttribute("count")});
    return listed;
}

} // namespace

// The shipped fish in a start folder as the program sees it: the shipped text
// data with the pictures made at build time beside it.
class FishDataTest : public DeviceTest {
protected:
    ~FishDataTest() noexcept override {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        PermanentStorage::SetLocalString("Current Tank", "1");
        RegisterMediaResourceBuilders(resources);
        std::filesystem::copy(SHIPPED_BASE, base.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::create_directory_symlink(BUILT_BASE + "/textures", base.File("textures"));
        previousDirectory = win32::GetCurrentDirectory();
        win32::SetCurrentDirectory(base.Folder());
    }

    void TearDown() override
    {
        useCompressedData = false;
        win32::SetCurrentDirectory(previousDirectory);
        resources.Clear();
        DeviceTest::TearDown();
        EXPECT_EQ(DepthSlotTable::CountTaken(), 0);
    }

    void ExpectCleanLog() { EXPECT_EQ(CountOf(LogText(), FAILURE), 0) << LogText(); }

    TempDir base;
    std::string previousDirectory;
    ResourceManager& resources = GetResourceManager();
};

// Both forms of every picture load: the plain PNG files and the compressed
// pair that the shipped settings ask for.
TEST_F(FishDataTest, EveryListedPictureLoadsInBothForms)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        useCompressedData = compressed;
        AssertionThrowScope scope;
        ASSERT_NO_THROW(resources.LoadResourceFile(FISH_RESOURCES));
        for (const ListedPicture& picture : ListedPictures(FISH_RESOURCES)) {
            SCOPED_TRACE(picture.id);
            if (picture.frames == 0) {
                UsingPointer<Texture> texture;
                ASSERT_NO_THROW(texture = resources.GetTexture(picture.id));
                ASSERT_TRUE(texture != NULL);
                EXPECT_GT(texture->GetRect().width, 0);
                EXPECT_GT(texture->GetRect().height, 0);
                continue;
            }
            UsingPointer<Animation> animation;
            ASSERT_NO_THROW(animation = resources.GetUsingAnimation(picture.id));
            ASSERT_TRUE(animation != NULL);
            ASSERT_EQ(animation->GetFramesCount(), picture.frames);
            // The tank centres each frame on the fish: frames of one size keep it from jumping.
            Rect first = animation->GetFrame(0)->GetRect();
            EXPECT_GT(first.width, 0);
            for (int frame = 1; frame < picture.frames; ++frame) {
                Rect rect = animation->GetFrame(frame)->GetRect();
                EXPECT_EQ(rect.width, first.width) << "frame " << frame;
                EXPECT_EQ(rect.height, first.height) << "frame " << frame;
            }
        }
        resources.Clear();
    }
    ExpectCleanLog();
}

TEST_F(FishDataTest, TheFishEffectsLoadWithTheirPicturesAndEndAsTheFishExpect)
{
    AssertionThrowScope scope;
    EffectLibrary& library = GetEffectLibrary();
    ASSERT_NO_THROW(library.LoadEffects(FISH_EFFECTS));
    for (const auto& [name, finite] : FISH_EFFECTS_FINITE) {
        SCOPED_TRACE(name);
        const ParticleEffect& effect = library.GetEffect(name);
        ASSERT_FALSE(effect.Systems().empty());
        for (const auto& scheduled : effect.Systems()) {
            ASSERT_NE(scheduled.system.GetTexture(), nullptr);
            EXPECT_GT(scheduled.system.GetTexture()->GetImage().width, 0);
        }
        EXPECT_EQ(library.IsEffectFinite(name), finite);
    }
    ExpectCleanLog();
}

// The template's emotion and mouth points are pixels of the kind's first side
// frame: wishes hang just over the fish's back, bubbles leave from its snout.
TEST_F(FishDataTest, EveryKindsTemplatePointsSitOnItsPicture)
{
    AssertionThrowScope scope;
    resources.LoadResourceFile(FISH_RESOURCES);
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(FISH_TEMPLATES));
    ObjectSmartPointer<Definition> templates = CreateDefinition(document->GetRootElement());
    for (const char* kind : KINDS) {
        SCOPED_TRACE(kind);
        ObjectSmartPointer<XmlElement> fishTemplate =
            TemplateLib::TryGetTemplate(std::string(kind) + "ControlTemplate", true);
        ASSERT_TRUE(fishTemplate != NULL);
        ObjectWeakPointer<XmlElement> info = fishTemplate->GetFirstChildElement("fishInfo");
        UsingPointer<Animation> side =
            resources.GetUsingAnimation(fishTemplate->GetFirstChildElement("animations")->GetStringAttribute("side"));
        UsingPointer<Texture> frame = side->GetFrame(0);
        auto opaqueNear = [&](int x, int y, int dx, int dy) {
            for (int j = -dy; j <= dy; ++j)
                for (int i = -dx; i <= dx; ++i)
                    if (frame->IsOpaquePixel(x + i, y + j))
                        return true;
            return false;
        };
        int mouthX = info->GetIntAttribute("mouthX"), mouthY = info->GetIntAttribute("mouthY");
        EXPECT_TRUE(opaqueNear(mouthX, mouthY, 3, 3)) << "mouth " << mouthX << "," << mouthY;
        int emotionX = info->GetIntAttribute("emotionX"), emotionY = info->GetIntAttribute("emotionY");
        EXPECT_FALSE(frame->IsOpaquePixel(emotionX, emotionY)) << "emotion " << emotionX << "," << emotionY;
        bool backBelow = false;
        for (int below = 1; below <= 12 && !backBelow; ++below)
            backBelow = frame->IsOpaquePixel(emotionX, emotionY - below);
        EXPECT_TRUE(backBelow) << "emotion " << emotionX << "," << emotionY;
    }
    ExpectCleanLog();
}

// Each tank's database is read from its shop list and answers the bounds of
// every fish kind it sells; together they sell every kind.
TEST_F(FishDataTest, TheThreeTanksFishDatabasesCoverEveryKind)
{
    AssertionThrowScope scope;
    std::map<std::string, FishStock> all;
    for (const char* tank : {"1", "2", "3"}) {
        SCOPED_TRACE(tank);
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(std::string("shop\\Shop") + tank + ".xml"));
        ObjectSmartPointer<ShopFishDatabase> database(new ShopFishDatabase(document->GetRootElement()));
        EXPECT_EQ(database->GetReceiverName(), std::string(tank) + " Fish Database");
        for (const auto& [id, stock] : database->GetFishStocks()) {
            EXPECT_GE(stock.least, 1) << id;
            EXPECT_LE(stock.most, 3) << id;
            all[id] = stock;
        }
    }
    for (const char* kind : KINDS)
        EXPECT_EQ(all.count(kind), 1u) << kind;
    ExpectCleanLog();
}

TEST_F(FishDataTest, ABoundsPairThatCrossesIsBadData)
{
    auto document = ReadText(R"(<ShopContent><messageReceiver name="null"/><Fish>
        <fish id="Neon" cost="300" minInGameField="3" maxInGameField="1"/></Fish></ShopContent>)");
    AssertionThrowScope scope;
    EXPECT_THROW(ShopFishDatabase database(document->GetRootElement()), AssertionFailedException);
}

// One fish of every kind is put into a tank and swims there for a few seconds
// of frames, drawn offscreen: each moves, stays in the water and nothing fails.
TEST_F(FishDataTest, AFishOfEveryKindSwimsInATank)
{
    AssertionThrowScope scope;
    TankSetting setting(base);
    resources.LoadResourceFile(FISH_RESOURCES);
    GetEffectLibrary().LoadEffects(FISH_EFFECTS);
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(FISH_TEMPLATES));
    ObjectSmartPointer<Definition> templates = CreateDefinition(document->GetRootElement());
    Random::Srand(2718);

    std::string layout = "<defaultLayout>";
    for (const char* kind : KINDS)
        layout += std::string("<FishControl name=\"") + kind + "\"/>";
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText(R"(useStorage="false")", layout + "</defaultLayout>"));
    ASSERT_GE(tank->GetClients().size(), std::size(KINDS));

    constexpr float STEP = 0.04f;
    constexpr int FRAMES = 150;
    constexpr int DRAW_EVERY = 10;
    // Released fish come down into the water first; from then on they swim.
    constexpr int SETTLE_FRAMES = 60;
    constexpr float LEAST_TRAVEL = 30;
    std::map<std::string, std::vector<float>> lefts;
    for (int frame = 0; frame < FRAMES; ++frame) {
        tank->Update(STEP);
        if (frame % DRAW_EVERY == 0) {
            StartFrame();
            tank->Draw();
            FinishFrame();
        }
        if (frame < SETTLE_FRAMES)
            continue;
        for (const auto& client : tank->GetClients()) {
            std::string kind = client->GetTemplateName();
            lefts[kind.substr(0, kind.find("ControlTemplate"))].push_back(client->GetLeft());
            EXPECT_GE(client->GetLeft(), tank->GetMinX() - client->GetWidth());
            EXPECT_LE(client->GetLeft(), tank->GetMaxX());
        }
    }
    for (const char* kind : KINDS) {
        SCOPED_TRACE(kind);
        const std::vector<float>& seen = lefts[kind];
        ASSERT_FALSE(seen.empty());
        auto [least, most] = std::minmax_element(seen.begin(), seen.end());
        EXPECT_GT(*most - *least, LEAST_TRAVEL);
    }
    tank = ObjectSmartPointer<ZOrderControl>();
    ExpectCleanLog();
}

} // namespace CZ_TEST_FILE
