#pragma once
#include "game/app/messages/MessageServer.h"
#include "game/progression/ProgressionControls.h"
#include "game/storage/store/PermanentStorage.h"

#include <string>

// The stored state of tank 1 in the shop: its cup, the cup whose award was
// last shown, its three indicators and the dialogue's one-off remark, all
// reset to a fresh player's.
struct CupState {
    static void Reset(const std::string& cup = "None", float fish = 0, float beauty = 0, float comfort = 0)
    {
        PermanentStorage::SetLocalString("Current Tank", "1");
        PermanentStorage::SetLocalString("1 Cup", cup);
        PermanentStorage::SetLocalString("1 cup showen effect", cup);
        SetIndicators(fish, beauty, comfort);
        PermanentStorage::SetLocalBool("Megapokazateli_msg", false);
        PermanentStorage::SetGlobalBool("dev", false);
    }

    static void SetIndicators(float fish, float beauty, float comfort)
    {
        PermanentStorage::SetLocalFloat("1 FishIndicator", fish);
        PermanentStorage::SetLocalFloat("1 BeautyIndicator", beauty);
        PermanentStorage::SetLocalFloat("1 ComfortIndicator", comfort);
    }

    static std::string Cup() { return PermanentStorage::GetLocalString("1 Cup"); }
    static std::string Shown() { return PermanentStorage::GetLocalString("1 cup showen effect"); }
};
