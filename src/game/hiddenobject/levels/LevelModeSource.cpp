/*
 * Answers which mode the level is in, from an installed source or else from the player's stored
 * word. The stored source keeps no copy of the word: each query reads the storage again, so a
 * changed word counts from the next call.
 */
#include "game/hiddenobject/levels/LevelModeSource.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"

namespace {

const char* const MODE_VARIABLE = LevelStoreKeys::CURRENT_MODE;
const char* const LOCATION_VARIABLE = LevelStoreKeys::CURRENT_LOCATION;

// The player's stored mode word; no mode at all when it is not stored.
class StoredLevelMode : public LevelModeSource {
public:
    bool IsSubmersion() override { return Mode() == "submersion"; }
    bool IsDiver() override { return Mode() == "diver"; }
    bool IsCollector() override { return Mode() == "collector"; }
    bool IsGoldRush() override { return Mode() == "goldrush"; }

    std::string GetModeDescription() override
    {
        ResourceManager& resources = GetResourceManager();
        if (IsSubmersion())
            return resources.GetString("DeepDivingDesc");
        // The location is part of the string's key: for location "7" the text is "CollectorDesc7".
        if (IsCollector())
            return resources.GetString("CollectorDesc" + PermanentStorage::GetLocalString(LOCATION_VARIABLE));
        if (IsDiver())
            return resources.GetString("DiverDesc");
        if (IsGoldRush())
            return resources.GetString("GoldRushDesc");
        ASSERT_TEXT(false, "the stored level mode \"" + Mode() +
                               "\" is none of \"submersion\", \"diver\", \"collector\" or \"goldrush\"");
        return "";
    }

    std::string GetModeName() override { return Mode(); }

private:
    static std::string Mode()
    {
        // A variable that is not defined gives the empty word, which makes all four queries false.
        return PermanentStorage::IsLocalNameDefined(MODE_VARIABLE) ? PermanentStorage::GetLocalString(MODE_VARIABLE)
                                                                   : std::string();
    }
};

// The pointer lives inside a function so that it is set up before its first use, even from another
// file's static initialisation.
LevelModeSource*& Installed()
{
    static LevelModeSource* installed = nullptr;
    return installed;
}

} // namespace

LevelModeSource& GetLevelMode()
{
    static StoredLevelMode stored;
    LevelModeSource* installed = Installed();
    // The choice is made on each call; a caller that keeps the reference stays with the old source
    // after SetLevelMode.
    return installed ? *installed : stored;
}

void SetLevelMode(LevelModeSource* mode) { Installed() = mode; }
