#pragma once
#include "game/movies/player/MoviePlayerFixture.h"
#include "support/RenderDeviceInside.h"
// After the sound layer: the picture writers bring in libjpeg's macros.
#include "game/movies/BoxFont.h"

#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/GuiFixture.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/store/PermanentStorage.h"

#include <cstdint>
#include <string>

// Talking characters and their dialogues, drawn offscreen. The fonts
// "tutorial" and "tutorial_italic" are the box font; the player "Tester" is
// active; the sound system knows the tracks "voice" (loud), "hush" (silent)
// and "music" (a looping tone) and the sample "hint_show". Every character is
// drawn from the same pictures:
// - "body" 40x60 white, the static picture at the character's point;
// - "face" 20x20 red and "wink" 20x20 green, the faces, 20 up;
// - "mouth0".."mouth2" 8x4 in greys 0x40, 0x80, 0xC0, 5 right and 22 up;
// - "eyes" 16x4 blue, 2 right and 30 up; "brow" 16x2 yellow, 2 right and 36 up.
class PersTest : public MovieTest {
protected:
    static constexpr std::uint32_t BODY = 0xFFFFFFu;
    static constexpr std::uint32_t FACE = 0xFF0000u;
    static constexpr std::uint32_t WINK = 0x00FF00u;
    static constexpr std::uint32_t EYES = 0x0000FFu;
    static constexpr std::uint32_t BROW = 0xFFFF00u;
    static constexpr std::uint32_t MOUTHS[3] = {0x404040u, 0x808080u, 0xC0C0C0u};
    static constexpr int MUSIC_VOLUME = 60;

    void SetUp() override
    {
        MovieTest::SetUp();
        AddMovieBoxFont();
        RenderDevice& device = GetRenderDevice();
        // Another test may have left fonts of these names with other metrics
        // on the device (the text measuring fonts, say); the dialogues' wrapping
        // is only right in the box font, so they are made its copies each time.
        // The entries are overwritten, not erased: the device may still point
        // at one as its current font.
        for (const char* font : {"tutorial", "tutorial_italic"})
            RenderDeviceInside::Fonts(device)[font] = RenderDeviceInside::Fonts(device).at("box16");
        if (!PermanentStorage::DoesPlayerExist("Tester"))
            PermanentStorage::CreatePlayer("Tester");
        PermanentStorage::SetActivePlayer("Tester");
        LoadTestWorkbook();
        LoadSounds();
        AddPicture("body", 40, 60, 0xFF000000u | BODY);
        AddPicture("face", 20, 20, 0xFF000000u | FACE);
        AddPicture("wink", 20, 20, 0xFF000000u | WINK);
        for (int i = 0; i < 3; ++i)
            AddPicture("mouth" + std::to_string(i), 8, 4, 0xFF000000u | MOUTHS[i]);
        AddPicture("eyes", 16, 4, 0xFF000000u | EYES);
        AddPicture("brow", 16, 2, 0xFF000000u | BROW);
    }

    void TearDown() override
    {
        Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
        for (const char* track : {"voice", "hush", "music"})
            sound.StopTrack(track);
        sound.EndLowVolume();
        sound.Update(1.0f);
        MovieTest::TearDown();
    }

    // A solid picture of one colour (0xAARRGGBB) under the name.
    void AddPicture(const std::string& name, int width, int height, std::uint32_t argb)
    {
        WritePicture(name + ".png", width, height, [argb](int, int) { return argb; });
        registered[name] = TextureFactory(Description({{"path", folder.File(name + ".png")},
                                                       {"upload", "always"},
                                                       {"storage", "disk-preload"},
                                                       {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath(name, registered[name]);
    }

    // A character element; extra goes inside it (a "brov", say), attributes on it.
    static std::string PersXml(const std::string& name, const std::string& attributes, const std::string& extra)
    {
        return "<" + name + " " + attributes +
               "><emotions x='0' y='20'><usual texture='face'/><wink texture='wink'/></emotions>"
               "<mouths x='5' y='22'><m texture='mouth0'/><m texture='mouth1'/><m texture='mouth2'/></mouths>"
               "<closed_eyes x='2' y='30' texture='eyes'/>" +
               extra + "</" + name + ">";
    }

    static std::string BrowXml() { return "<brov texture='brow' x='2' y='36'/>"; }

    // The looping music at MUSIC_VOLUME, and what is heard of it over the next step.
    static void StartMusic()
    {
        Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
        sound.SetTrackVolume("music", MUSIC_VOLUME);
        sound.PlayTrack("music", true);
    }

    static double SoundStep(float dt)
    {
        Sound::GetSoundSystem().Update(dt);
        return soundcapture::Heard(soundcapture::Pull(std::size_t(dt * 44100)));
    }

private:
    static void LoadSounds()
    {
        static TempDir soundFolder;
        static int loadedIn = -1;
        if (!testsound::FirstInThisTest(loadedIn))
            return;
        Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
        sound.LoadTrack("music", "Music", oggtones::WriteTone(soundFolder, "music.ogg", 441, 2.0, 0.5f));
        sound.LoadSample("hint_show", oggtones::WriteTone(soundFolder, "hint_show.ogg", 2000, 0.1, 0.5f), 4, -1,
                         Sound::SoundSystemImpl::SAMPLE_OWN_PAN, 1.0f);
    }
};
