#pragma once
#include "game/core/files/DataFolder.h"
#include "game/core/geometry/Random.h"
#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Copies the test levels (text sources and the pictures painted at build
// time) into a game folder as "levels".
inline void CopyLevels(const TempDir& folder)
{
    namespace fs = std::filesystem;
    fs::copy(CZ_LEVEL_DATA_DIR, folder.File("levels"), fs::copy_options::recursive);
    fs::copy(CZ_BUILT_LEVEL_DATA_DIR, folder.File("levels"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The test levels in a fresh game folder, which is the working folder and
// the data folder while it lives.
class LevelFolder {
public:
    LevelFolder()
    {
        CopyLevels(folder);
        startFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        SetDataFolderPath(folder.Folder());
    }
    ~LevelFolder()
    {
        std::filesystem::current_path(startFolder);
        SetDataFolderPath("");
    }

    TempDir folder;
    std::filesystem::path startFolder;
};

// Builds the one Locations object of a run from a levels file, forgetting
// whatever an earlier one left in the class-wide state.
inline ObjectSmartPointer<Locations> MakeLocations(const std::string& levelsFile)
{
    Locations::ForgetConstructionsForTest();
    GetLevelResourceManager().ForgetLevels();
    ObjectSmartPointer<XmlElement> element(new XmlElement("Locations"));
    element->SetAttribute("path", levelsFile);
    ObjectSmartPointer<XmlElement> receiver(new XmlElement("messageReceiver"));
    receiver->SetAttribute("name", "Locations");
    element->AddChildNode(receiver);
    return ObjectSmartPointer<Locations>(new Locations(element));
}

class LevelTest : public ::testing::Test {
public:
    // The pointers below let go in TearDown; nothing throws here any more.
    ~LevelTest() noexcept override {}

protected:
    void SetUp() override
    {
        PermanentStorage::Unload();
        TempDir::Write(data.folder.File("Storage.xml"),
                       "<Storage><Globals/><Player name=\"P\"/><ActivePlayer name=\"P\"/></Storage>");
        PermanentStorage::Load();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        Random::Srand(1);
    }

    void TearDown() override
    {
        locations = ObjectSmartPointer<Locations>();
        Locations::ForgetConstructionsForTest();
        GetLevelResourceManager().ForgetLevels();
        PermanentStorage::Unload();
    }

    void BuildLocations(const std::string& levelsFile = "levels/Levels.xml")
    {
        locations = ObjectSmartPointer<Locations>();
        locations = MakeLocations(levelsFile);
    }

public:
    // A levels file over the three test locations, with the given minimal
    // stages, stages, weights (classic, diver, gold, collector0, collector1)
    // and recent-list size; "" for the stages leaves the element empty.
    struct Settings {
        int minStage[3] = {0, 0, 2};
        std::string stages = "<Stage location=\"01\" mode=\"submersion\"/>";
        float weights[5] = {4, 2, 1, 2, 1};
        std::string lastSize = "1";
    };

protected:
    std::string WriteLevels(const Settings& s, const std::string& name = "custom.xml")
    {
        std::string text = "<Levels><LocationsList>";
        for (int i = 0; i < 3; ++i) {
            std::string id = "0" + std::to_string(i + 1);
            text += "<Location id=\"" + id + "\" levelDive=\"levels/" + id + "/dive.xml\" levelCollect=\"levels/" + id +
                    "/collect.xml\" levelGold=\"levels/" + id + "/gold.xml\" minStage=\"" +
                    std::to_string(s.minStage[i]) + "\"/>";
        }
        text += "</LocationsList><StagesList>" + s.stages + "</StagesList><RandomSettings>";
        const char* names[5] = {"WeightClassic", "WeightDiver", "WeightGold", "WeightCollector0", "WeightCollector1"};
        for (int i = 0; i < 5; ++i)
            text += "<" + std::string(names[i]) + " value=\"" + std::to_string(s.weights[i]) + "\"/>";
        text += "<LastLocationsSize value=\"" + s.lastSize + "\"/></RandomSettings></Levels>";
        TempDir::Write(data.folder.File(name), text);
        return name;
    }

    LevelFolder data;
    ObjectSmartPointer<Locations> locations;
};
