/*
 * Puts a test into its own folder of levels with a freshly loaded store for player "P", and undoes
 * this in reverse afterwards. Tests fill in the locations themselves.
 */
#pragma once
#include "LevelFixture.h"

#include "game/media/TextureFixture.h"

#include <filesystem>
#include <vector>

// Level textures on the shared render device, in a game folder of test levels
// with one active player.
class LevelTextureTest : public TextureTest {
public:
    ~LevelTextureTest() noexcept override {}

protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        CopyLevels(folder);
        startFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        // Drops what an earlier test left in memory, so that Load takes up the file written here.
        PermanentStorage::Unload();
        TempDir::Write(folder.File("Storage.xml"),
                       "<Storage><Globals/><Player name=\"P\"/><ActivePlayer name=\"P\"/></Storage>");
        PermanentStorage::Load();
        PermanentStorage::SetGlobalString("temp:locale", "English");
    }

    void TearDown() override
    {
        LevelResourceManager::SetFramePump(nullptr);
        // Released before the record of constructions is cleared and the store is unloaded.
        locations = ObjectSmartPointer<Locations>();
        Locations::ForgetConstructionsForTest();
        GetLevelResourceManager().ForgetLevels();
        std::filesystem::current_path(startFolder);
        PermanentStorage::Unload();
        TextureTest::TearDown();
    }

    // The progress seen at every frame pumped, and the device memory then.
    struct Pumped {
        std::vector<float> progress;
        std::vector<long> bytes;
    };
    // The pump keeps a reference to the argument, which must live until another pump is set or
    // TearDown clears it.
    void RecordPumps(Pumped& pumped)
    {
        LevelResourceManager::SetFramePump([this, &pumped] {
            pumped.progress.push_back(PermanentStorage::GetLocalFloat("Load level progress"));
            pumped.bytes.push_back(DeviceTextureBytes());
        });
    }

    ObjectSmartPointer<Locations> locations;
    std::filesystem::path startFolder;
};
