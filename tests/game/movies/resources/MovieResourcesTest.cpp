/*
 * Tests the resources a movie is built from and the services that play them: frames cut from a
 * sheet or read from numbered files, the registry that loads a list of resources, and animations
 * driven by speed or by voices. Most resource tests write small pictures of known colour, parse an
 * XML element and check either the frames that come back or the file and value named by the
 * refusal. The player tests advance time by explicit steps, so the expected frame can be worked
 * out by hand. The registry is shared, which is why tests clear it before loading.
 */
#include "game/movies/player/MoviePlayerFixture.h"

#include "game/media/images/ImageLoader.h"
#include "game/movies/resources/TextureCutter.h"
#include "game/movies/animation/VariableSpeedAnimationService.h"
#include "game/movies/animation/VoiceSyncedAnimationService.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

ObjectSmartPointer<XmlElement> Element(const std::string& text)
{
    // The documents stay in a static list until the program ends, so an element handed out here is
    // never left without the document it belongs to.
    static std::vector<ObjectSmartPointer<XmlDocumentRead>> documents;
    documents.push_back(ReadText(text));
    return ObjectSmartPointer<XmlElement>(documents.back()->GetRootElement());
}

// The colour of sheet cell k: cells differ in red, the rows in green.
std::uint32_t CellColour(int k) { return 0xFF000000u | std::uint32_t(k * 0x200000) | 0x40u; }

// The first pixel of the cut, as stored in the decode buffer.
std::uint32_t CutPixel(const TextureCutter& cutter)
{
    // The cut goes to a buffer shared by all cutters, so the pixel must be read before another
    // copy overwrites it.
    cutter.CopyToImageBuffer();
    return *reinterpret_cast<const std::uint32_t*>(ImageBuffer::Data());
}

// A resource of that many frames that are never drawn.
ObjectSmartPointer<MovieEditorAnimationResource> Frames(int count)
{
    ObjectSmartPointer<MovieEditorAnimationResource> resource(new MovieEditorAnimationResource());
    resource->SetFrameCount(count);
    return resource;
}

} // namespace

TEST_F(MovieTest, SheetCellsAreCutLeftToRightThenTopToBottom)
{
    // 4 columns, 2 rows of 4 x 4 cells, and a strip right and below that no cell uses.
    WritePicture("sheet.png", 18, 9, [](int x, int y) {
        int row = (8 - y) / 4; // y counts from the bottom
        // Columns 16 and 17 and the bottom row are left over once 4 x 4 cells are laid out. They
        // are white, a value CellColour does not give, so a cut that strays into them fails the
        // comparison.
        if (x >= 16 || row >= 2)
            return 0xFFFFFFFFu;
        // Cells are numbered along the top row first. The pixel at x = 5, y = 6 is in row (8 - 6)
        // / 4 = 0 and column 5 / 4 = 1, so cell 1; at y = 2 it would be in row 1 and cell 5.
        return CellColour(row * 4 + x / 4);
    });
    Image image;
    LoadImageFile(image, "sheet.png");
    for (int k = 0; k < 8; ++k) {
        ObjectSmartPointer<TextureCutter> cutter(new TextureCutter(image, 4, 4, k));
        EXPECT_EQ(CutPixel(*cutter.GetUnchecked()), CellColour(k)) << "cell " << k;
    }
    // A picture of 18 x 9 holds 18 / 4 = 4 columns and 9 / 4 = 2 rows, so the last valid cell is
    // 7. A cell 19 wide does not fit even once. CheckData reports this as false, while the
    // constructor refuses.
    EXPECT_FALSE(TextureCutter::CheckData(image, 4, 4, 8));
    EXPECT_FALSE(TextureCutter::CheckData(image, 19, 4, 0));
    EXPECT_EQ(Refusal([&] { TextureCutter(image, 4, 4, 8); }), "Assertion failed in MovieEditorAnimation.cpp");

    // count 8, first 2, last 5: the cells 2 to 5.
    ObjectSmartPointer<MovieEditorAnimationResource> animation =
        ReadMovieAnimation(Element("<Animation path='sheet.png' width='4' height='4' count='8' first='2' last='5'/>"));
    // Both ends of the range count: 5 - 2 + 1 = 4 frames, with frame 0 showing cell 2. The test
    // stops here on a mismatch, because the loop fetches frames by index.
    ASSERT_EQ(animation->GetFrameCount(), 4);
    for (int i = 0; i < 4; ++i) {
        RectangleTexture* frame = animation->GetFrame(i);
        Frame drawn = DrawFrame([&] {
            device.SetTexture(frame);
            frame->Draw(Point(0, 0));
        });
        // The sample at (2, 2) lies inside the 4 x 4 frame drawn at the origin. The mask drops the
        // alpha byte, leaving the colour to compare.
        EXPECT_EQ(drawn.Scene(2, 2), CellColour(2 + i) & 0xFFFFFF) << "frame " << i;
    }
}

TEST_F(MovieTest, SheetAttributesAreChecked)
{
    // An 8 x 8 picture holds four 4 x 4 cells, so a count of 4 is the most it allows and the valid
    // indices are 0 to 3. That makes first 4 one past the end, and last 1 wrong after first 2.
    WritePicture("small.png", 8, 8, [](int, int) { return RED; });
    // No cells, a first or last cell outside the sheet, and more cells than
    // the picture holds.
    const char* const broken[] = {
        "width='0' height='4' count='1' first='0' last='0'", "width='4' height='0' count='1' first='0' last='0'",
        "width='4' height='4' count='0' first='0' last='0'", "width='4' height='4' count='4' first='4' last='0'",
        "width='4' height='4' count='4' first='2' last='1'", "width='4' height='4' count='8' first='0' last='4'",
    };
    for (const char* attributes : broken)
        EXPECT_EQ(Refusal([&] {
                      ReadMovieAnimation(Element(std::string("<Animation path='small.png' ") + attributes + "/>"));
                  }),
                  "Assertion failed in MovieEditorAnimation.cpp")
            << attributes;
    EXPECT_TRUE(Refuses([&] { ReadMovieAnimation(Element("<Sheet/>")); }, "MovieEditorAnimation.cpp", {"<Sheet>"}));
}

TEST_F(MovieTest, NumberedFramesAreNamedWithTheWidthOfStartPlusCount)
{
    win32::CreateDirectory(folder.File("anim"));
    for (const char* name : {"fish_00", "fish_01", "fish_02", "fish_09", "fish_5", "fish_15", "fish_25", "fish_1",
                             "fish_3", "fish_5", "fish_7", "fish_9"})
        WritePicture(std::string("anim/") + name + ".png", 4, 4, [](int, int) { return GREEN; });
    // Together with the names above this completes fish_00 to fish_09. Leave fish_0.png out: the
    // failing case further down depends on its absence.
    for (int i = 3; i < 9; ++i)
        WritePicture("anim/fish_0" + std::to_string(i) + ".png", 4, 4, [](int, int) { return GREEN; });
    // The digits of start + count set the width, and longer numbers are written whole. 0 + 10 has
    // two digits, giving fish_00 to fish_09. 5 + 3 = 8 has one, giving fish_5, fish_15 and
    // fish_25. 1 + 5 = 6 has one, giving fish_1, fish_3, fish_5, fish_7 and fish_9.
    struct Case {
        int start, count, step;
    } cases[] = {{0, 10, 1}, {5, 3, 10}, {1, 5, 2}};
    for (const Case& c : cases) {
        std::string element = "<FrameAnimation path='anim\\' prefix='fish_' extension='png' count='" +
                              std::to_string(c.count) + "' start='" + std::to_string(c.start) + "' step='" +
                              std::to_string(c.step) + "'/>";
        ObjectSmartPointer<MovieEditorAnimationResource> animation;
        EXPECT_EQ(FailureOf([&] { animation = ReadMovieAnimation(Element(element)); }), "") << element;
        // A failed read has already been recorded above; the check keeps it from ending in a null
        // access.
        if (animation != NULL) {
            EXPECT_EQ(animation->GetFrameCount(), c.count);
        }
    }
    // 0 + 2 has one digit: "fish_0.png" and "fish_1.png", and there is no "fish_0.png".
    EXPECT_NE(FailureOf([&] {
                  ReadMovieAnimation(Element(
                      "<FrameAnimation path='anim\\' prefix='fish_' extension='png' count='2' start='0' step='1'/>"));
              }),
              "");
    const char* const bad[] = {"count='0' start='0' step='1'", "count='1' start='-1' step='1'",
                               "count='1' start='0' step='0'"};
    for (const char* attributes : bad)
        EXPECT_EQ(Refusal([&] {
                      ReadMovieAnimation(Element(std::string("<FrameAnimation path='anim\\' prefix='fish_' "
                                                             "extension='png' ") +
                                                 attributes + "/>"));
                  }),
                  "Assertion failed in MovieEditorAnimation.cpp")
            << attributes;
}

TEST_F(MovieTest, TheRegistryReadsEachResourceKindOnce)
{
    WritePicture("sheet.png", 8, 4, [](int, int) { return RED; });
    int reads = 0;
    // The reader is set on the class, not on one registry, and must be in place before Load. It
    // counts the calls and passes the work on to the fixture's reader.
    MovieEditorResMgr::SetTextFileReader([&](MovieEditorResMgr& registry, const std::string& path, bool keepGoing) {
        ++reads;
        EXPECT_FALSE(keepGoing);
        return moviefixture::ReadSolidTextFile(registry, path, keepGoing);
    });
    WriteFile("texts.txt", "a FFFFFFFF 4\nb FF000000 4\n");
    LoadStillEffect("unused"); // the particle picture
    MovieEditorResMgr& registry = GetMovieResMgr();
    registry.Clear();
    registry.Load(
        Element("<Resources><texture path='red.png' upload='manual' storage='disk-preload'/>"
                "<Animation path='sheet.png' width='4' height='4' count='2' first='0' last='1'/>"
                "<TextFile id='one' path='texts.txt'/><TextFile path='texts.txt'/>"
                "<Effect id='sparks'><ParticleSystem texture='white.png' numOfParticles='1' lifeInitial='0.1' "
                "additive='false'/></Effect></Resources>"));
    // Two TextFile elements name the same path, one with an id and one without. A file is
    // recognised by its path, so the differing id does not cause a second read.
    EXPECT_EQ(reads, 1);
    // A resource without an id is filed under the empty string. The texture and the animation both
    // are, without a clash, because ids need to be unique within one kind only.
    EXPECT_EQ(registry.GetAnimation("")->GetFrameCount(), 2);
    EXPECT_TRUE(registry.HasText("a") && registry.HasText("b"));
    // The picture was made to stay loaded: it draws without any group upload.
    ObjectSmartPointer<Texture> picture = registry.GetTexture("");
    Frame drawn = DrawFrame([&] { picture->Draw(0, 0); });
    EXPECT_EQ(drawn.Scene(3, 3), RED & 0xFFFFFF);

    // Every showing of an effect runs by itself.
    ParticleEffect one = registry.GetEffect("sparks");
    ParticleEffect two = registry.GetEffect("sparks");
    one.Start();
    two.Start();
    one.Stop();
    // Twenty updates of 0.05 make one second, well past the particle life of 0.1. The stopped
    // effect has run out by then, while the other, never stopped, goes on.
    for (int i = 0; i < 20; ++i) {
        one.Update(0.05f);
        two.Update(0.05f);
    }
    EXPECT_TRUE(one.finished);
    EXPECT_FALSE(two.finished);

    // Loading empties the registry first: the old ids are gone.
    registry.Clear();
    registry.Load(Element("<Resources/>"));
    EXPECT_TRUE(registry.IsEmpty());
    EXPECT_TRUE(Refuses([&] { registry.GetAnimation(""); }, "MovieEditorResMgr.cpp", {"no animation \"\""}));
    EXPECT_TRUE(Refuses([&] { registry.GetEffect("sparks"); }, "MovieEditorResMgr.cpp", {"no effect \"sparks\""}));
    // The refusal for a text comes from the text table, not from the registry's own file as it
    // does for animations and effects.
    EXPECT_EQ(Refusal([&] { registry.GetText("a"); }), "Assertion failed in MovieEditorTextTable.cpp");
}

TEST_F(MovieTest, BadResourceListsFail)
{
    WritePicture("sheet.png", 8, 4, [](int, int) { return RED; });
    // Where each list is refused, and the value the refusal names.
    struct Case {
        const char* resources;
        const char* refusal;
        const char* named;
    } cases[] = {
        {"<Resource/>", "Assertion failed in MovieEditorResMgr.cpp", "<Resource>"},
        {"<Resources><texture path='red.png'/><texture path='green.png'/></Resources>",
         "Assertion failed in MovieEditorResMgr.cpp", "texture id \"\""},
        {"<Resources><texture path='red.png'/>"
         "<Animation path='sheet.png' width='4' height='4' count='2' first='0' last='1'/></Resources>",
         "", ""},
        {"<Resources><TextFile id='my texts' path='texts.txt'/></Resources>",
         "Assertion failed in MovieEditorResMgr.cpp", "\"my texts\""},
        {"<Resources><Texture id='a' path='red.png'/></Resources>", "Assertion failed in MovieEditorResMgr.cpp",
         "<Texture>"},
        {"<Resources><Animation id='a' path='sheet.png' width='4' height='4' count='2' first='0' last='1'/>"
         "<FrameAnimation id='a' path='' prefix='red' extension='png' count='1' start='0' step='1'/></Resources>",
         "Assertion failed in MovieEditorResMgr.cpp", "animation id \"a\""},
    };
    // The third list is the one that must load: a texture and an animation may share the empty id,
    // and an empty refusal stands for success. In the last list Animation and FrameAnimation clash
    // on "a", since both are filed as animations. Tags are case-sensitive, so Texture is not
    // texture.
    for (const Case& c : cases) {
        // Several lists reuse an id, so anything left from the one before could be refused as a
        // duplicate and hide the failure under test.
        GetMovieResMgr().Clear();
        std::string failure = FailureText([&] { GetMovieResMgr().Load(Element(c.resources)); });
        EXPECT_EQ(RefusalIn(failure), c.refusal) << c.resources;
        EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
    }
    // Without a reader of its own the registry reads files of text blocks; a
    // missing one fails by name.
    MovieEditorResMgr::SetTextFileReader(nullptr);
    GetMovieResMgr().Clear();
    std::string failure =
        FailureOf([&] { GetMovieResMgr().Load(Element("<Resources><TextFile path='t.txt'/></Resources>")); });
    EXPECT_NE(failure.find("t.txt"), std::string::npos) << failure;
}

// At one frame a second, a step of one second moves one frame. Mode 0 runs to the last frame and
// stops; mode 2 runs there and back, then stops on the first. Modes 4 and 6 repeat these two
// without stopping. On the way back the end frame is not shown twice: 0, 1, 2, 1, 0.
TEST(VariableSpeedAnimationTest, PlayModesStepThroughTheFrames)
{
    struct Case {
        int mode;
        std::vector<int> frames;
        bool playingAtEnd;
    } cases[] = {
        {0, {0, 1, 2, 2, 2, 2}, false},
        {2, {0, 1, 2, 1, 0, 0, 0}, false},
        {4, {0, 1, 2, 0, 1, 2, 0}, true},
        {6, {0, 1, 2, 1, 0, 1, 2, 1}, true},
    };
    for (const Case& c : cases) {
        VariableSpeedAnimationService service(Frames(3), 1);
        service.SetPlayMode(c.mode);
        std::vector<int> shown{service.GetCurrentFrame()};
        while (shown.size() < c.frames.size()) {
            service.Step(1, 1);
            shown.push_back(service.GetCurrentFrame());
        }
        EXPECT_EQ(shown, c.frames) << "mode " << c.mode;
        EXPECT_EQ(service.IsPlaying(), c.playingAtEnd) << "mode " << c.mode;
    }
    // Mode 1, a speed of zero and a step of no time are each refused by assertion.
    EXPECT_EQ(Refusal([] { VariableSpeedAnimationService(Frames(3), 1).SetPlayMode(1); }),
              "Assertion failed in VariableSpeedAnimationService.cpp");
    EXPECT_EQ(Refusal([] { VariableSpeedAnimationService(Frames(3), 0); }),
              "Assertion failed in VariableSpeedAnimationService.cpp");
    EXPECT_EQ(Refusal([] { VariableSpeedAnimationService(Frames(3), 1).Step(0, 1); }),
              "Assertion failed in VariableSpeedAnimationService.cpp");
}

TEST(VariableSpeedAnimationTest, TheSpeedIsAveragedOverTheStep)
{
    VariableSpeedAnimationService steady(Frames(10), 10);
    steady.SetPlayMode(VariableSpeedAnimationService::LOOP);
    steady.Step(0.25f, 10); // 2.5 frames
    EXPECT_EQ(steady.GetCurrentFrame(), 2);
    // The fraction of a frame is carried between steps: 2.5 + 0.05 * 10 = 3.0. Dropping it would
    // leave frame 2 showing.
    steady.Step(0.05f, 10); // the half carried and half more
    EXPECT_EQ(steady.GetCurrentFrame(), 3);

    VariableSpeedAnimationService faster(Frames(10), 10);
    faster.SetPlayMode(VariableSpeedAnimationService::LOOP);
    faster.Step(0.1f, 20); // 1.5 frames at 15 a second
    EXPECT_EQ(faster.GetCurrentFrame(), 1);
    // The service remembers the speed the last step ended on, so this one averages 20 and 20.
    // Starting from 10 again, it would add 0.025 * 15 = 0.375 and stay on frame 1 at 1.875.
    faster.Step(0.025f, 20); // 0.5 carried + 0.5
    EXPECT_EQ(faster.GetCurrentFrame(), 2);

    // Stopped, it holds its frame; one frame never moves.
    faster.SetPlaying(false);
    faster.Step(1, 20);
    EXPECT_EQ(faster.GetCurrentFrame(), 2);
    VariableSpeedAnimationService single(Frames(1), 10);
    single.Step(1, 10);
    EXPECT_EQ(single.GetCurrentFrame(), 0);
}

TEST_F(MovieTest, VoiceKeysStartOnTheServicesOwnClock)
{
    // Time moves here through Update alone. The clock reads 0.05, 0.2, 0.5 and 0.51 after the
    // first four calls. A key starts once the clock has gone past it, not on reaching it.
    VoiceSyncedAnimationService service(Frames(3));
    service.AddVoices({{0.1f, "hush"}, {0.15f, "voice"}, {0.5f, "hush"}});
    service.Update(0.05f);
    EXPECT_EQ(service.GetCurrentVoice(), "");
    service.Update(0.15f); // 0.05 to 0.2: both keys passed, the later speaks
    EXPECT_EQ(service.GetCurrentVoice(), "voice");
    service.AddVoices({{0.5f, "voice"}});
    service.Update(0.3f); // 0.2 to 0.5: a key at the end waits
    EXPECT_EQ(service.GetCurrentVoice(), "voice");
    // This small step takes the clock past the keys at 0.5. The next is longer than a voice lasts,
    // so nobody is speaking afterwards and the shown frame is back at 0.
    service.Update(0.01f);
    service.Update(VOICE_SECONDS + 0.1f);
    EXPECT_EQ(service.GetCurrentVoice(), "");
    EXPECT_EQ(service.GetShownFrame(), 0);
}

TEST_F(MovieTest, StopTrackStopsAVoiceByName)
{
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    sound.SetTrackVolume("voice", 100);
    sound.PlayTrack("voice", false);
    // The voice must be heard first, or the silence below would prove nothing.
    EXPECT_GT(soundcapture::Heard(soundcapture::Pull(2205)), 50.0);
    EXPECT_EQ(sound.StopTrack("voice"), 0);
    // The next samples pulled are exactly zero, so the track ends at once without fading.
    // StopTrack returns 0 for a playing track and -2 for a name it does not find, and neither call
    // switches the sound off.
    EXPECT_EQ(soundcapture::Heard(soundcapture::Pull(2205)), 0.0);
    EXPECT_EQ(sound.StopTrack("nobody"), -2);
    EXPECT_FALSE(sound.IsSoundOff());
}

} // namespace CZ_TEST_FILE
