/*
 * Hands music and sound entries unchanged to the sound system and leaves textures, animations and
 * fonts to the inherited media builders.
 */
#include "game/app/resources/ApplicationResourceBuilders.h"

#include "game/app/frame/Application.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"

void ApplicationResourceBuilders::LoadTrack(const std::string& id, const std::string& tag, const std::string& path)
{
    Sound::GetSoundSystem().LoadTrack(id, tag, path);
}

void ApplicationResourceBuilders::LoadSample(const std::string& id, const std::string& path, int mix, int volume,
                                             int pan, float panFactor)
{
    Sound::GetSoundSystem().LoadSample(id, path, mix, volume, pan, panFactor);
}

void ApplicationResourceBuilders::AddSampleAlias(const std::string& id, const std::string& aliasOf)
{
    Sound::GetSoundSystem().AddSampleAlias(id, aliasOf);
}

void ApplicationResourceBuilders::UpdateLoadScreen()
{
    // Without an application object there is no load screen to move, so the call does nothing.
    if (Core::appInstance)
        Core::appInstance->UpdateLoadScreen();
}

void RegisterApplicationResourceBuilders(ResourceManager& resources)
{
    static ApplicationResourceBuilders builders;
    RegisterMediaResourceBuilders(resources);
    // Must follow the media registration, which sets its own builders; in the other order sounds
    // would only be reported as missing.
    resources.SetBuilders(&builders);
}
