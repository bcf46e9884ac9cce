/*
 * Answers what the panels show for the running level and how its clock and bonus behave, from the
 * level's mode source and the stored relaxed flag. The looks are constants that last for the whole
 * run, so callers keep the pointer without owning it.
 */
#include "game/hiddenobject/levels/ModeLook.h"

#include "game/core/failure/Assert.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"

namespace {

const char* const RELAXED_VARIABLE = LevelStoreKeys::IS_RELAXED_MODE;
const ModeLook COLLECTOR = {"CollectorTitle", "icon_collector", "icon_collector_small", "TimeIsOutCollector"};
const ModeLook DIVER = {"DiverTitle", "icon_diver", "icon_diver_small", "TimeIsOutDiver"};
const ModeLook GOLD_RUSH = {"GoldRushTitle", "icon_gold", "icon_gold_small", "TimeIsOutGoldRush"};
const ModeLook SUBMERSION = {"DeepDivingTitle", "icon_deep_diving", "icon_deep_diving_small", "TimeIsOutSubmersion"};

} // namespace

const ModeLook* CurrentModeLook()
{
    LevelModeSource& mode = GetLevelMode();
    if (mode.IsCollector())
        return &COLLECTOR;
    if (mode.IsDiver())
        return &DIVER;
    if (mode.IsGoldRush())
        return &GOLD_RUSH;
    if (mode.IsSubmersion())
        return &SUBMERSION;
    ASSERT_TEXT(false, "the level mode \"" + mode.GetModeName() + "\" has no title or icons");
    return nullptr;
}

bool IsTimedLevel()
{
    // A player without a stored flag counts as not relaxed, so the level is timed.
    return !PermanentStorage::GetLocalBoolOrDef(RELAXED_VARIABLE, false) || GetLevelMode().IsGoldRush();
}

bool PaysSpeedBonus()
{
    LevelModeSource& mode = GetLevelMode();
    // With no flag stored this is false, matching the timed level above.
    return (mode.IsSubmersion() || mode.IsDiver()) && PermanentStorage::GetLocalBoolOrDef(RELAXED_VARIABLE, false);
}
