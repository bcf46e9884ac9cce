/*
 * Checks how level textures are named, created, loaded and released. MakeLocations reads the
 * levels file, after which "Upload" and "Release" messages to "Locations" load and free the
 * pictures of the current level through the shared LevelResourceManager. Texture objects are made
 * on first use and outlive a release; only their device memory comes and goes. An upload has to be
 * followed by a release before the next one.
 */
#include "LevelTextureFixture.h"

#include "game/app/messages/MessageServer.h"
#include "support/Failures.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The active player's value that the upload raises from 0 to 1 as it goes.
const char* const PROGRESS = "Load level progress";
// The textures of the first level (location 01, classic mode), in file order.
const int FIRST_LEVEL_TEXTURES = 15;

} // namespace

// The second round shows that a release leaves the level ready to be loaded again: the same 15
// texture objects are filled anew and none is added.
TEST_F(LevelTextureTest, UploadLoadsATextureAFrameWithItsProgressThenReleaseAndUploadAgain)
{
    locations = MakeLocations("levels/Levels.xml");
    ASSERT_EQ(Locations::GetCurrentLevelFile(), "levels/01/dive.xml");
    // Reading the levels file made no texture object and loaded no picture.
    EXPECT_EQ(GetLevelResourceManager().GetTextureObjectCount(), 0u);
    EXPECT_EQ(DeviceTextureBytes(), 0);

    for (int round = 0; round < 2; ++round) {
        Pumped pumped;
        RecordPumps(pumped);
        // The loading screen's gauge starts at 0.
        PermanentStorage::SetLocalFloat(PROGRESS, 0);
        // The message is handled before SendMessage returns, so the frames recorded during the
        // upload can be checked right after it.
        EXPECT_EQ(FailureText([] { MessageServer::SendMessage("Locations", "Upload"); }), "") << "round " << round;
        // The gauge stands at 0, 1/n, 2/n ... as each of the n pictures is loaded.
        std::vector<float> steps;
        for (int i = 0; i < FIRST_LEVEL_TEXTURES; ++i)
            steps.push_back(float(i) / float(FIRST_LEVEL_TEXTURES));
        // A frame runs after a picture is loaded but before the gauge moves on. Frame 0 therefore
        // sees 0 with one picture in memory, and frame 14 sees 14/15 with all of them; the final 1
        // is set after the last frame.
        ASSERT_EQ(pumped.progress.size(), steps.size()) << "round " << round;
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_FLOAT_EQ(pumped.progress[i], steps[i]) << "round " << round << ", frame " << i;
        EXPECT_EQ(PermanentStorage::GetLocalFloat(PROGRESS), 1.0f);
        // Each frame comes after one more picture was loaded.
        ASSERT_EQ(pumped.bytes.size(), std::size_t(FIRST_LEVEL_TEXTURES));
        EXPECT_GT(pumped.bytes[0], 0);
        for (std::size_t i = 1; i < pumped.bytes.size(); ++i)
            EXPECT_GT(pumped.bytes[i], pumped.bytes[i - 1]) << "round " << round << ", frame " << i;
        EXPECT_EQ(GetLevelResourceManager().GetTextureObjectCount(), std::size_t(FIRST_LEVEL_TEXTURES));

        MessageServer::SendMessage("Locations", "Release");
        // Releasing frees the device memory but keeps the texture objects, as the count below
        // shows.
        EXPECT_EQ(DeviceTextureBytes(), 0) << "round " << round;
        EXPECT_EQ(GetLevelResourceManager().GetTextureObjectCount(), std::size_t(FIRST_LEVEL_TEXTURES));
    }
}

TEST_F(LevelTextureTest, ASecondUploadWithoutReleaseIsRefused)
{
    locations = MakeLocations("levels/Levels.xml");
    // This test does not look at the frames, so the pump does nothing.
    LevelResourceManager::SetFramePump([] {});
    MessageServer::SendMessage("Locations", "Upload");
    // The refusal has to name the level file that is still loaded and the message that was left
    // out.
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage("Locations", "Upload"); }, "LevelResourceManager.cpp",
                        {"\"" + Locations::GetCurrentLevelFile() + "\"", "\"Release\""}));
}

// A texture's id is its level file, "#" and its name in that file. Two levels can thus both have a
// "shell" without sharing a picture, while asking twice for one id gives the same object.
TEST_F(LevelTextureTest, TexturesAreNamedByTheirLevelFileAndMadeOnce)
{
    locations = MakeLocations("levels/Levels.xml");
    LevelResourceManager& manager = GetLevelResourceManager();
    {
        UsingPointer<Texture> first = GetLevelTexture("levels/01/dive.xml", "shell");
        UsingPointer<Texture> again = manager.GetTexture("levels/01/dive.xml#shell");
        UsingPointer<Texture> other = GetLevelTexture("levels/02/dive.xml", "shell");
        EXPECT_EQ(first.GetPointer().GetUnchecked(), again.GetPointer().GetUnchecked());
        EXPECT_NE(first.GetPointer().GetUnchecked(), other.GetPointer().GetUnchecked());
        EXPECT_EQ(manager.GetTextureObjectCount(), 2u);
        EXPECT_EQ(first->GetRect(), Rect(0, 0, 40, 40));
    }
    const LevelResourceManager::IdList gold = manager.GetGroup("levels/02/gold.xml");
    ASSERT_GE(gold.size(), 3u);
    EXPECT_EQ(gold.front(), "levels/02/gold.xml#weed") << "in the order of the file's Resources";
    EXPECT_EQ(gold.back(), "levels/02/gold.xml#reef02");
    EXPECT_NE(std::find(gold.begin(), gold.end(), "levels/02/gold.xml#coin"), gold.end());

    // A level file whose resources list no picture.
    TempDir::Write(folder.File("empty.xml"), "<Level><Resources/><objects/></Level>");
    // An empty "Resources" element is accepted when the file is read; the refusal comes only when
    // its group is uploaded. A file without the element, as at the end of this test, fails on
    // reading.
    manager.ReadLevelResources("empty.xml");
    // The refusal must match exactly, while each string in named only has to occur somewhere in
    // the full failure text.
    const struct {
        std::function<void()> call;
        const char* refusal;
        std::vector<std::string> named; // what the failure names
    } failures[] = {
        {[&] { manager.DefineTexture("levels/01/dive.xml", "shell", "elsewhere.png"); },
         "Error: Texture \"levels/01/dive.xml#shell\" already defined",
         {}},
        {[&] { manager.GetTexture("levels/01/dive.xml#nothing"); },
         "Assertion failed in LevelResourceManager.cpp",
         {"\"nothing\"", "\"levels/01/dive.xml\""}},
        {[&] { manager.UploadGroup("levels/04/dive.xml"); },
         "Assertion failed in LevelResourceManager.cpp",
         {"\"levels/04/dive.xml\""}},
        {[&] { manager.UploadGroup("empty.xml"); }, "Assertion failed in LevelResourceManager.cpp", {"\"empty.xml\""}},
        // The picture's own name does not say which level asked for it.
        {[&] {
             // Defining a texture does not look for its picture, so this line succeeds and the
             // missing file shows up when the texture is first asked for.
             manager.DefineTexture("levels/02/gold.xml", "gone", "levels/pictures/gone.png");
             manager.GetTexture("levels/02/gold.xml#gone");
         },
         "Error: Cannot open file levels/pictures/gone.png: No such file or directory",
         {"the texture \"gone\" of level file levels/02/gold.xml"}},
    };
    for (const auto& f : failures) {
        std::string failure = FailureText(f.call);
        EXPECT_EQ(RefusalIn(failure), f.refusal);
        for (const std::string& name : f.named)
            EXPECT_NE(failure.find(name), std::string::npos) << name << " in " << failure;
    }

    TempDir::Write(folder.File("bare.xml"), "<Level><objects/></Level>");
    EXPECT_EQ(FailedCheck([&] { manager.ReadLevelResources("bare.xml"); }),
              "Error: Level file \"bare.xml\" has no \"Resources\"");
}

} // namespace CZ_TEST_FILE
