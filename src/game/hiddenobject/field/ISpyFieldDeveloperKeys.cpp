/*
 * Answers the developer keys: the number and asterisk keys jump to another level, and plus finds
 * an item of the current one. A jump releases the level's textures, moves the locations' choice
 * on, by mode where the key names one, uploads the new level's group and then restarts the level,
 * its music and its clock. InitLevel runs after the choice and the upload, so it starts from the
 * level just chosen.
 */
#include "game/hiddenobject/field/ISpyFieldControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/HtmlLog.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/clock/ClickScript.h"
#include "game/hiddenobject/levels/LevelModes.h"
#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/hiddenobject/levels/Locations.h"

namespace {

// A key and the mode of the level it jumps to; no mode: the next level,
// whatever it is.
struct DeveloperKey {
    const char* message;
    const char* mode;
};

const DeveloperKey DEVELOPER_KEYS[] = {
    {"1 pressed", LevelModes::SUBMERSION}, {"2 pressed", LevelModes::COLLECTOR}, {"3 pressed", LevelModes::GOLDRUSH},
    {"4 pressed", LevelModes::DIVER},      {"asterix pressed", nullptr},
};

} // namespace

bool ISpyFieldControl::OnDeveloperKey(const std::string& message)
{
    const DeveloperKey* key = nullptr;
    for (const DeveloperKey& candidate : DEVELOPER_KEYS)
        if (message == candidate.message)
            key = &candidate;
    // False lets ReceiveMessage go on to its later branches.
    if (key == nullptr)
        return false;

    ClickScript& script = GetLevelClickScript();
    if (key->mode != nullptr)
        script.FinishGameMusic();
    LevelResourceManager& textures = GetLevelResourceManager();
    textures.Release();
    Locations::ChooseNext();
    if (key->mode != nullptr) {
        // Levels that never offer the mode would keep the choice going for
        // ever: after enough choices the level that came is played.
        int choices = 1;
        // The count starts at 1 for the ChooseNext above, so the locations are asked at most 1000
        // times in all.
        while (Locations::GetCurrentMode() != key->mode && choices < MAX_DEVELOPER_CHOICES) {
            Locations::ChooseNext();
            ++choices;
        }
        if (Locations::GetCurrentMode() != key->mode)
            GetLog().WriteError(message + ": no level in the mode \"" + key->mode + "\" came up in " +
                                std::to_string(MAX_DEVELOPER_CHOICES) + " choices; playing the \"" +
                                Locations::GetCurrentMode() + "\" level that did");
    }
    textures.UploadGroup(Locations::GetCurrentLevelFile());
    InitLevel();
    script.StartGameMusic();
    _stat->StartGameTimer();
    // Goes to this field's own ReceiveMessage, which answers with ShowTargets.
    MessageServer::SendMessage("post:" + GetReceiverName(), GameFieldReceiver::SHOW_TARGETS);
    return true;
}

void ISpyFieldControl::OnPlusPressed()
{
    // Outside PLAYING the key does nothing.
    if (_state == PLAYING)
        _level->FindNext();
}
