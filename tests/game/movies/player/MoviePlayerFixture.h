#pragma once
#include "game/movies/SolidTexture.h"
#include "game/app/SoundCapture.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/movies/player/MovieControls.h"
#include "game/movies/resources/MovieEditorResMgr.h"
#include "game/movies/player/MoviePlayerControl.h"
#include "game/movies/resources/MovieTextSource.h"
#include "game/widgets/WidgetFixture.h"
#include "support/OggTones.h"
#include "support/TestSound.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace moviefixture {

// One key of a track: frame number, value, and whether it is linear or const.
struct Key {
    int t;
    float value;
    bool linear = true;
    bool isConst = false;
};

inline std::string TrackXml(const std::string& name, const std::vector<Key>& keys)
{
    std::ostringstream out;
    out << "<" << name << ">";
    for (const Key& k : keys)
        out << "<key t='" << k.t << "' linear='" << (k.linear ? "true" : "false") << "' const='"
            << (k.isConst ? "true" : "false") << "' value='" << k.value << "'/>";
    out << "</" << name << ">";
    return out.str();
}

// A movie object element. Tracks not given stand still at their neutral value:
// position and pivot 0, zoom, alpha and colour 1, angle 0 (fps 10; emitter 0).
struct ObjectSpec {
    std::string kind;
    std::string id;
    std::string resId;
    std::string attributes;
    std::map<std::string, std::vector<Key>> tracks;
    std::string triggers;

    std::string Xml() const
    {
        std::map<std::string, float> still = {{"x", 0},     {"y", 0},     {"centerX", 0}, {"centerY", 0},
                                              {"xZoom", 1}, {"yZoom", 1}, {"alpha", 1},   {"red", 1},
                                              {"green", 1}, {"blue", 1},  {"angle", 0}};
        if (kind == "animation")
            still["fps"] = 10;
        if (kind == "effect") {
            still["emitterPosX"] = 0;
            still["emitterPosY"] = 0;
        }
        std::string text = "<" + kind + " id='" + id + "' resId='" + resId + "' " + attributes + "><triggers>" +
                           triggers + "</triggers>";
        for (const auto& track : still) {
            auto given = tracks.find(track.first);
            text += TrackXml(track.first, given != tracks.end() ? given->second : std::vector<Key>{{0, track.second}});
        }
        return text + "</" + kind + ">";
    }
};

// A movie file's text: its attributes, resources and objects.
inline std::string MovieXml(const std::string& attributes, const std::string& resources,
                            const std::vector<ObjectSpec>& objects)
{
    std::string text = "<movie " + attributes + "><Resources>" + resources + "</Resources><objects>";
    for (const ObjectSpec& object : objects)
        text += object.Xml();
    return text + "</objects></movie>";
}

// A text block of the test's text files: a block of one colour, of the
// width asked for and its own height.
class SolidTextBlock : public MovieTextSource {
public:
    SolidTextBlock(std::uint32_t colour, int height) : _colour(colour), _height(height) {}

    ObjectSmartPointer<RectangleTexture> CreateTexture(int width, int align) override
    {
        lastAlign = align;
        ObjectSmartPointer<RectangleTexture> texture(new RectangleTexture());
        FillSolidTexture(*texture.operator->(), width, _height, _colour);
        return texture;
    }

    int lastAlign = -1;

private:
    std::uint32_t _colour;
    int _height;
};

// Reads the test's text files: one block a line, "id colour height" with the
// colour as hexadecimal AARRGGBB.
inline bool ReadSolidTextFile(MovieEditorResMgr& registry, const std::string& path, bool)
{
    std::ifstream in(path);
    std::string id, colour;
    int height = 0;
    while (in >> id >> colour >> height)
        registry.AddText(id, ObjectSmartPointer<MovieTextSource>(
                                 new SolidTextBlock(std::uint32_t(std::stoul(colour, nullptr, 16)), height)));
    return true;
}

} // namespace moviefixture

// Movie tests draw offscreen in the test's folder, where they write the movie's
// pictures, text files and scripts. The sound system plays into the capture
// sink, with the track "voice" (a loud half-second tone) and "hush" (silence).
class MovieTest : public WidgetTest {
protected:
    static constexpr std::uint32_t RED = 0xFFFF0000u;
    static constexpr std::uint32_t GREEN = 0xFF00FF00u;
    static constexpr std::uint32_t BLUE = 0xFF0000FFu;
    static constexpr float VOICE_SECONDS = 0.5f;

    void SetUp() override
    {
        WidgetTest::SetUp();
        RegisterMovieControls();
        MovieEditorResMgr::SetTextFileReader(&moviefixture::ReadSolidTextFile);
        if (!GetRenderDevice().HasFont("arial"))
            GetRenderDevice().AddFontAlias("arial", "money23");
        PermanentStorage::SetGlobalFloat("Sound Volume", 1.0f);
        StartSound();
        WritePicture("red.png", 8, 8, [](int, int) { return RED; });
        WritePicture("green.png", 8, 8, [](int, int) { return GREEN; });
    }

    void TearDown() override
    {
        GetMovieResMgr().Clear();
        MovieEditorResMgr::SetTextFileReader(nullptr);
        WidgetTest::TearDown();
    }

    // Once for each test: the sound system keeps its tracks to the test's end.
    static void StartSound()
    {
        static TempDir soundFolder;
        static int loadedIn = -1;
        if (!testsound::FirstInThisTest(loadedIn))
            return;
        Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
        ASSERT_TRUE(testsound::Open());
        sound.LoadTrack("voice", "Voices", oggtones::WriteTone(soundFolder, "voice.ogg", 441, VOICE_SECONDS, 0.5f));
        sound.LoadTrack("hush", "Voices", oggtones::WriteTone(soundFolder, "hush.ogg", 441, VOICE_SECONDS, 0.0f));
    }

    // A file in the test's folder; answers its name there.
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        TempDir::Write(folder.File(name), text);
        return name;
    }

    // A player with no movie yet, and the movie loaded into it from its text.
    ObjectSmartPointer<MoviePlayerControl> Play(const std::string& movie, const std::string& clip = "")
    {
        ObjectSmartPointer<Control> control =
            Build("<MoviePlayerControl><position x='0' y='0'/>" + clip + "</MoviePlayerControl>");
        EXPECT_TRUE(control.IsKindOf<MoviePlayerControl>());
        ObjectSmartPointer<MoviePlayerControl> player = control.DynamicCast<MoviePlayerControl>();
        if (!movie.empty()) {
            ObjectSmartPointer<XmlDocumentRead> document = ReadText(movie);
            player->Load(document->GetRootElement());
        }
        return player;
    }

    Frame DrawPlayer(const ObjectSmartPointer<MoviePlayerControl>& player)
    {
        return DrawFrame([&] { player->Draw(); });
    }

    // Updates of dt, each followed by the sound they last.
    static void Run(const ObjectSmartPointer<MoviePlayerControl>& player, float dt, int updates)
    {
        for (int i = 0; i < updates; ++i) {
            player->Update(dt);
            Sound::GetSoundSystem().Update(dt);
            soundcapture::Pull(std::size_t(dt * 44100));
        }
    }
};
