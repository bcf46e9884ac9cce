/*
 * Checks the conversion of YUV planes to BGRA pixels and the playing of Ogg Theora clips through a
 * VideoTexture on a test device. The clips are made at run time: painters produce RGB frames, the
 * encoder turns them into bytes, and the fixture writes these to a file and opens it. The tests
 * then step or seek the video, draw it and read pixels back from the finished frame. Colours pass
 * through a lossy codec, so they are compared within a tolerance, while sizes, frame numbers and
 * whole failure texts must match exactly. The last test runs the command-line encoder and plays
 * its output.
 */
#include "../DeviceFixture.h"
#include "../PictureWriters.h"

#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/video/VideoTexture.h"
#include "game/media/video/YuvTables.h"
#include "video/TheoraWriter.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// A picture's colour at (x, y), y counted from the top row, as 0xRRGGBB.
using Painter = std::function<std::uint32_t(int x, int y)>;

// Pixels are appended three bytes each, red first, row by row from the top. The loop order is
// therefore the layout of the frame, and y must stay the outer loop. The painter is called once
// per pixel.
clipenc::RgbFrame Paint(int width, int height, const Painter& paint)
{
    clipenc::RgbFrame frame;
    frame.width = width;
    frame.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = paint(x, y);
            // Each cast keeps the low 8 bits, so the shifts need no mask: for 0x28A03C, rgb >> 8
            // is 0x28A0 and becomes 0xA0.
            frame.rgb.insert(frame.rgb.end(), {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
        }
    return frame;
}

clipenc::RgbFrame Solid(int width, int height, std::uint32_t rgb)
{
    return Paint(width, height, [rgb](int, int) { return rgb; });
}

// Colours whose Y, U and V all lie inside the byte range, so that only the
// conversion's rounding and the encoder's loss stand between in and out.
const std::uint32_t SOLID_COLOURS[] = {0xC83228, 0x28A03C, 0x3C50C8, 0x808080, 0x101010, 0xF0E0D0};
// For areas of one colour. The tests whose pictures hold four colours in quarters allow 12
// instead.
constexpr int SOLID_TOLERANCE = 6;

// A white bar 8 wide on black that moves 4 pixels right each frame, under a
// red band across the top rows that shows which way up the picture stands.
constexpr int BAR_WIDTH = 64;
// Rows 0 to 3 hold the band and rows 4 to 31 the bar, so the tests sample row 1 for the one and
// row 20 for the other.
constexpr int BAR_HEIGHT = 32;
// The band is tested first and hides the bar in the top rows. The bar covers 8 columns from 4 *
// frame on: 12 to 19 in frame 3, and 28 to 35 in frame 7, the last one, so it stays inside the 64
// columns.
std::uint32_t Bar(int frame, int x, int y)
{
    if (y < 4)
        return 0xC83228;
    return (x >= 4 * frame && x < 4 * frame + 8) ? 0xF0F0F0 : 0x101010;
}

// The rgb part of two colours agree within the tolerance.
::testing::AssertionResult Close(std::uint32_t shown, std::uint32_t expected, int tolerance)
{
    if (Near(shown, expected, tolerance))
        return ::testing::AssertionSuccess();
    // %06X pads to six digits but cuts nothing. Even two values of eight digits make 35
    // characters, which fit with the closing zero.
    char text[64];
    std::snprintf(text, sizeof text, "shown #%06X, expected #%06X", unsigned(shown), unsigned(expected));
    return ::testing::AssertionFailure() << text;
}

} // namespace

// ---------------------------------------------------------------- conversion

TEST(YuvTablesTest, TablesHoldTheRoundedFixedPointProducts)
{
    YuvTables tables;
    struct Case {
        const char* table;
        int value;
        int expected;
    };
    // Chroma 128 is neutral and gives 0. The byte range reaches 128 steps below it but 127 above,
    // hence -222 against 220. Gu(129) is 0 because one step is worth about 43 / 128 of a unit,
    // which rounds away.
    const Case cases[] = {
        {"Rv", tables.Rv(0), -222}, {"Rv", tables.Rv(128), 0},  {"Rv", tables.Rv(255), 220},
        {"Gv", tables.Gv(0), -89},  {"Gu", tables.Gu(0), -43},  {"Bu", tables.Bu(255), 220},
        {"Bu", tables.Bu(0), -222}, {"Gv", tables.Gv(255), 89}, {"Gu", tables.Gu(129), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.table;

    struct Pixel {
        int y, u, v;
        std::uint8_t blue, green, red;
    };
    // The expected values add Rv and Bu to Y and take Gu and Gv away from it, each result held to
    // 0..255. In the second pixel green is 255 - 89 = 166 and red 255 + 220 is cut to 255; in the
    // third green is 0 + 89 + 43 = 132.
    const Pixel pixels[] = {
        {16, 128, 128, 16, 16, 16},
        {255, 128, 255, 255, 166, 255}, // red clamps
        {0, 0, 0, 0, 132, 0},           // blue and red clamp at 0
        {100, 200, 60, 225, 123, 0},
    };
    for (const Pixel& p : pixels) {
        // Starts as zeros, so the alpha of 255 checked below can only come from ConvertPixel.
        std::uint8_t bgra[4] = {};
        tables.ConvertPixel(p.y, p.u, p.v, bgra);
        EXPECT_EQ(int(bgra[0]), int(p.blue)) << p.y << " " << p.u << " " << p.v;
        EXPECT_EQ(int(bgra[1]), int(p.green)) << p.y << " " << p.u << " " << p.v;
        EXPECT_EQ(int(bgra[2]), int(p.red)) << p.y << " " << p.u << " " << p.v;
        EXPECT_EQ(int(bgra[3]), 255);
    }
}

// With neutral chroma every pixel is grey, so its blue byte equals its Y value, and that value
// names its place in the plane: row 2, column 3 holds 35. If the plane were walked by the target's
// width of 4 instead of its own 16, row 1 would begin with 4 rather than 16.
TEST(YuvTablesTest, PlanesLargerThanTheTargetAreCutToIt)
{
    // Encoded planes come in blocks of 16; a 4 x 4 picture's texture is 4 x 4.
    std::vector<std::uint8_t> y(16 * 16), u(8 * 8, 128), v(8 * 8, 128);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            y[std::size_t(row) * 16 + column] = std::uint8_t(row * 16 + column);
    // A guard row after the target shows any write past it.
    std::vector<std::uint8_t> target(4 * 4 * 4 + 16, 0xAB);
    YuvTables().Convert(YuvTables::Planes{y.data(), u.data(), v.data(), 16, 16, 16, 8}, target.data(), 4, 4);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(int(target[std::size_t(row * 4 + column) * 4]), row * 16 + column) << row << "," << column;
    // The picture takes 4 * 4 * 4 = 64 bytes, so the guard starts at 64, and its 16 bytes must
    // still hold the fill value.
    for (std::size_t at = 64; at < target.size(); ++at)
        ASSERT_EQ(target[at], 0xAB) << at;
}

// ---------------------------------------------------------------- playing

class VideoTextureTest : public DeviceTest {
protected:
    // Returns the full path, ready for Open. The rate goes to the encoder as the fraction fps / 1,
    // so six frames at 10 last 0.6 seconds.
    std::string WriteClip(const std::string& name, const std::vector<clipenc::RgbFrame>& frames, int fps)
    {
        std::string path = folder.File(name);
        TempDir::Write(path, clipenc::EncodeOggTheora(frames, fps, 1));
        return path;
    }

    // Frame i is filled with SOLID_COLOURS[i], so the colour on screen tells which frame was
    // decoded. Both sides are multiples of 16, so the picture fills its encoded planes.
    std::string SolidClip(int fps)
    {
        std::vector<clipenc::RgbFrame> frames;
        for (std::uint32_t colour : SOLID_COLOURS)
            frames.push_back(Solid(32, 16, colour));
        return WriteClip("solid.ogv", frames, fps);
    }

    // Neighbouring frames differ only by the bar's shift of 4 pixels. A frame built on a wrong
    // predecessor would show the bar displaced or with remains beside it.
    std::string BarClip()
    {
        std::vector<clipenc::RgbFrame> frames;
        for (int frame = 0; frame < 8; ++frame)
            frames.push_back(Paint(BAR_WIDTH, BAR_HEIGHT, [frame](int x, int y) { return Bar(frame, x, y); }));
        return WriteClip("bar.ogv", frames, 25);
    }

    // The video drawn with its lower left corner at (100, 100).
    Frame Show(VideoTexture& video)
    {
        // The draw has to stand between StartFrame and FinishFrame. Each call gives a new Frame,
        // so a test with several checks on one picture keeps the result instead of drawing again.
        StartFrame();
        video.Draw(Point(100, 100));
        return FinishFrame();
    }

    // The shown pixel of the picture's (x, y), y from the top.
    static std::uint32_t At(const Frame& frame, const VideoTexture& video, int x, int y)
    {
        // The scene counts y upward, so the row is turned over: in a picture 16 high, row 0 is
        // read at scene y 115 and row 15 at 100. Both offsets of 100 must match the point used in
        // Show.
        return frame.Scene(100 + x, 100 + video.GetRect().height - 1 - y);
    }

    // A file that cannot be played already fails here, in the constructor, which the tests of
    // broken files rely on. Callers keep the returned pointer for as long as they use a reference
    // to the video.
    static ObjectSmartPointer<VideoTexture> Open(const std::string& path)
    {
        return ObjectSmartPointer<VideoTexture>(new VideoTexture(path));
    }
};

// At 10 frames per second one frame lasts 0.1 seconds. The steps are partly shorter and partly
// longer than that, so the test sees both the time carried over between updates and several frames
// passed in one update.
TEST_F(VideoTextureTest, SolidFramesShowTheirColoursAtTheRightTimes)
{
    auto video = Open(SolidClip(10));
    VideoTexture& v = *video.operator->();
    EXPECT_EQ(v.GetRect(), Rect(0, 0, 32, 16));
    EXPECT_EQ(v.GetFramesCount(), 6);
    EXPECT_FLOAT_EQ(v.GetDuration(), 0.6f);
    EXPECT_EQ(v.GetCurrentFrame(), 0);
    EXPECT_TRUE(Close(At(Show(v), v, 5, 5), SOLID_COLOURS[0], SOLID_TOLERANCE));

    // The step that starts playing only clears the accumulator.
    v.Update(0.05f);
    EXPECT_EQ(v.GetCurrentFrame(), 0);
    // Two frame times and a half: two steps, the half kept.
    v.Update(0.25f);
    EXPECT_EQ(v.GetCurrentFrame(), 2);
    Frame shown = Show(v);
    EXPECT_TRUE(Close(At(shown, v, 0, 0), SOLID_COLOURS[2], SOLID_TOLERANCE));
    EXPECT_TRUE(Close(At(shown, v, 31, 15), SOLID_COLOURS[2], SOLID_TOLERANCE));
    // The picture covers x 100 to 131 and y 100 to 115, so these two points lie directly beyond
    // its right and its upper edge.
    EXPECT_EQ(shown.Scene(132, 105), 0u) << "nothing beside the picture";
    EXPECT_EQ(shown.Scene(105, 116), 0u) << "nothing above the picture";
    v.Update(0.05f);
    EXPECT_EQ(v.GetCurrentFrame(), 3) << "the kept half and this one make a frame";
    for (int frame = 4; frame < 6; ++frame) {
        v.Update(0.1f);
        EXPECT_EQ(v.GetCurrentFrame(), frame);
        EXPECT_TRUE(Close(At(Show(v), v, 16, 8), SOLID_COLOURS[frame], SOLID_TOLERANCE)) << frame;
    }
    EXPECT_TRUE(v.IsPlaying());
    // 0.05 + 0.25 + 0.05 + 0.1 + 0.1. The first step counts here although it moved no frame, so
    // the time runs ahead of the 0.5 at which frame 5 begins.
    EXPECT_NEAR(v.GetTime(), 0.55f, 1e-5);

    // Past the end playing stops and the last picture stays.
    v.Update(0.1f);
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_TRUE(Close(At(Show(v), v, 16, 8), SOLID_COLOURS[5], SOLID_TOLERANCE));
    v.Update(0.1f);
    // The step that ended the playing still added its 0.1 to 0.55; the one after it added nothing.
    EXPECT_NEAR(v.GetTime(), 0.65f, 1e-5) << "time stands while stopped";

    // A reload plays again from frame 0 without reading the file.
    std::filesystem::remove(folder.File("solid.ogv"));
    v.Reload();
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_EQ(v.GetCurrentFrame(), 0);
    EXPECT_EQ(v.GetTime(), 0.0f);
    EXPECT_TRUE(Close(At(Show(v), v, 16, 8), SOLID_COLOURS[0], SOLID_TOLERANCE));
    // The text is looked for only up to the colon, as the measured time after it differs from run
    // to run.
    EXPECT_NE(LogText().find("Time to reload " + folder.File("solid.ogv") + ": "), std::string::npos);
    // After a reload, as after opening, the first step only starts the playing. A step of 0 uses
    // that up, so the following 0.1 moves exactly one frame.
    v.Update(0);
    v.Update(0.1f);
    EXPECT_EQ(v.GetCurrentFrame(), 1);
}

// The frames are asked for in rising order, so each SetFrame decodes just one more picture on top
// of the one before it. Errors that build up from frame to frame would show in the later ones.
TEST_F(VideoTextureTest, AMovingBarStandsWhereEachFrameHasIt)
{
    auto video = Open(BarClip());
    VideoTexture& v = *video.operator->();
    for (int frame = 0; frame < 8; ++frame) {
        v.SetFrame(frame);
        Frame shown = Show(v);
        for (int x = 0; x < BAR_WIDTH; ++x) {
            // Away from the bar's edges, where chroma and blocks blur.
            bool inside = x >= 4 * frame + 1 && x < 4 * frame + 7;
            // The two ranges leave a gap at each edge. In frame 2 the bar covers columns 8 to 15:
            // 9 to 14 must be light, those below 6 and from 18 on dark, and 6 to 8 and 15 to 17
            // are not checked.
            bool outside = x < 4 * frame - 2 || x >= 4 * frame + 10;
            std::uint32_t pixel = At(shown, v, x, 20);
            if (inside) {
                EXPECT_TRUE(Close(pixel, 0xF0F0F0, SOLID_TOLERANCE)) << "frame " << frame << " x " << x;
            }
            if (outside) {
                EXPECT_TRUE(Close(pixel, 0x101010, SOLID_TOLERANCE)) << "frame " << frame << " x " << x;
            }
        }
        EXPECT_TRUE(Close(At(shown, v, 30, 1), 0xC83228, SOLID_TOLERANCE)) << "the first row stands at the top";
    }
}

// The frame number can be set in both directions, but the picture follows only forward. Going from
// frame 7 to frame 3 changes the number and leaves the picture of frame 7 in place.
TEST_F(VideoTextureTest, FramesWrapAndDecodingOnlyMovesForward)
{
    auto video = Open(BarClip());
    VideoTexture& v = *video.operator->();
    // Samples the middle of the place where the given frame has its bar: column 32 for frame 7. In
    // frame 3 the bar ends at column 19, so a light pixel at 32 cannot come from that frame.
    auto barAt = [&](int frame) { return Close(At(Show(v), v, 4 * frame + 4, 20), 0xF0F0F0, SOLID_TOLERANCE); };
    v.SetFrame(8);
    EXPECT_EQ(v.GetCurrentFrame(), 0) << "the frame count wraps to 0";
    v.SetFrame(-1);
    EXPECT_EQ(v.GetCurrentFrame(), 7);
    EXPECT_TRUE(barAt(7)) << "the decoder had not passed the last frame";
    v.SetFrame(3);
    EXPECT_EQ(v.GetCurrentFrame(), 3);
    EXPECT_TRUE(barAt(7)) << "an earlier frame leaves the picture";
}

TEST_F(VideoTextureTest, TheDeviceTextureIsAPowerOfTwoWithTheFrameInItsCorner)
{
    auto video = Open(WriteClip("wide.ogv", {Solid(320, 240, 0x808080)}, 15));
    VideoTexture& v = *video.operator->();
    RectangleTexture* texture = v.GetDisplayTexture();
    ASSERT_NE(texture, nullptr);
    // 320 x 240 goes up to the next powers of two. The window then limits drawing to the used
    // part: 320 / 512 = 0.625 and 240 / 256 = 0.9375.
    EXPECT_EQ(texture->GetImage().width, 512);
    EXPECT_EQ(texture->GetImage().height, 256);
    EXPECT_FLOAT_EQ(v.GetWindow().xStart, 0);
    EXPECT_FLOAT_EQ(v.GetWindow().xEnd, 0.625f);
    EXPECT_FLOAT_EQ(v.GetWindow().yStart, 0.9375f);
    EXPECT_FLOAT_EQ(v.GetWindow().yEnd, 0);
    EXPECT_FLOAT_EQ(v.GetDuration(), 1.0f / 15);
}

TEST_F(VideoTextureTest, ATinyClipShowsItsPictureNotTheRestOfItsPlanes)
{
    // 4 x 4 in planes of 16 x 16: quarters of four colours.
    const std::uint32_t quarters[2][2] = {{0xC83228, 0x28A03C}, {0x3C50C8, 0xF0E0D0}};
    // The divisions pick the quarter: pixel (3, 0) takes quarters[0][1], the upper right colour
    // 0x28A03C.
    auto video = Open(WriteClip("tiny.ogv", {Paint(4, 4, [&](int x, int y) { return quarters[y / 2][x / 2]; })}, 5));
    VideoTexture& v = *video.operator->();
    EXPECT_EQ(v.GetDisplayTexture()->GetImage().width, 4);
    Frame shown = Show(v);
    // Every pixel is compared, so a picture taken from the wrong corner of the planes, or shrunk
    // from all of them, fails in at least one quarter.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(Close(At(shown, v, x, y), quarters[y / 2][x / 2], 12)) << x << "," << y;
}

// Other encoders write finer chroma and may centre the picture in its frame:
// the picture shows as it was painted all the same.
TEST_F(VideoTextureTest, ClipsOfOtherLayoutsShowTheirPicture)
{
    using Layout = clipenc::ClipLayout;
    // Each chroma format comes once with the picture in the frame's corner and once moved by left
    // and top, so a wrong offset and a wrong chroma step show up in different cases. The offsets
    // are even and thus fall on whole chroma samples where chroma is halved.
    const Layout layouts[] = {
        {Layout::CHROMA_420, 0, 0},  {Layout::CHROMA_420, 8, 6}, {Layout::CHROMA_422, 0, 0},
        {Layout::CHROMA_422, 4, 10}, {Layout::CHROMA_444, 0, 0}, {Layout::CHROMA_444, 6, 2},
    };
    // 32 x 32 in quarters of four colours; the points lie away from their edges.
    constexpr int SIDE = 32, HALF = SIDE / 2;
    const std::uint32_t quarters[2][2] = {{0xC83228, 0x28A03C}, {0x3C50C8, 0xF0E0D0}};
    // The quarters meet between 15 and 16. Each of these points has three pixels between itself
    // and the nearest edge, inner or outer.
    const int points[] = {3, 12, 19, 28};
    const clipenc::RgbFrame picture = Paint(SIDE, SIDE, [&](int x, int y) { return quarters[y / HALF][x / HALF]; });
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << "chroma " << layout.chroma << ", picture at " << layout.left << ","
                                        << layout.top);
        std::string path = folder.File("layout.ogv");
        std::string clip = clipenc::EncodeOggTheora({picture}, 5, 1, layout);
        // An empty result means that the encoder made no clip for this layout. Stopping here keeps
        // that apart from a failure of the video.
        ASSERT_FALSE(clip.empty());
        TempDir::Write(path, clip);
        auto video = Open(path);
        VideoTexture& v = *video.operator->();
        ASSERT_NE(v.GetDisplayTexture(), nullptr);
        // A moved picture needs a larger encoded frame, but the texture has to be measured by the
        // picture alone.
        EXPECT_EQ(v.GetDisplayTexture()->GetImage().width, SIDE);
        Frame shown = Show(v);
        for (int y : points)
            for (int x : points)
                EXPECT_TRUE(Close(At(shown, v, x, y), quarters[y / HALF][x / HALF], 12)) << x << "," << y;
    }
}

// The device texture is lost in a reset, so the video must be able to fill a new one from the
// picture it has already decoded. The decoder cannot help, as it does not go back to a frame it
// has passed.
TEST_F(VideoTextureTest, ADeviceResetKeepsTheVideoDrawable)
{
    auto video = Open(SolidClip(10));
    VideoTexture& v = *video.operator->();
    v.SetFrame(1);
    device.Reset();
    EXPECT_EQ(v.GetDisplayTexture()->GetDeviceTexture(), nullptr) << "a dynamic texture goes with the reset";
    // Stopped on its picture, the video still shows it.
    EXPECT_TRUE(Close(At(Show(v), v, 16, 8), SOLID_COLOURS[1], SOLID_TOLERANCE));
    // Here a new frame arrives while the texture is gone; after the first reset it was a plain
    // draw that found it missing.
    device.Reset();
    v.SetFrame(2);
    EXPECT_TRUE(Close(At(Show(v), v, 16, 8), SOLID_COLOURS[2], SOLID_TOLERANCE));
}

TEST_F(VideoTextureTest, BrokenFilesAreReportedWithTheirNames)
{
    std::string clip = clipenc::EncodeOggTheora({Solid(32, 16, 0x808080), Solid(32, 16, 0x101010)}, 10, 1);
    // The bytes are computed rather than random, so each run tests the same file.
    std::string garbage(4000, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) >> 3);
    // A copy, since other cases below are cut from the intact clip. The XOR goes to every third
    // byte of the first half and always changes the byte it touches.
    std::string corrupt = clip;
    // Every byte of the headers' pages changed: their checksums no longer hold.
    for (std::size_t i = 0; i < corrupt.size() / 2; i += 3)
        corrupt[i] = char(corrupt[i] ^ 0x5A);
    struct Case {
        const char* name;
        std::string bytes;
        const char* failure;
    };
    // A clip that lacks just its last 20 bytes is refused at opening too, so damage near the end
    // is not left for the playing to find.
    const Case cases[] = {
        {"truncated.ogv", clip.substr(0, clip.size() - 20), "Cannot upload \"%\""},
        {"headers-only.ogv", clip.substr(0, clip.size() / 3), "Cannot upload \"%\""},
        {"corrupt.ogv", corrupt, "Cannot upload \"%\""},
        {"garbage.ogv", garbage, "Cannot upload \"%\""},
    };
    for (const Case& c : cases) {
        std::string path = folder.File(c.name);
        TempDir::Write(path, c.bytes);
        std::string expected = c.failure;
        // The path is known only at run time, so the table holds a '%' in its place.
        std::size_t mark = expected.find('%');
        if (mark != std::string::npos)
            expected.replace(mark, 1, path);
        EXPECT_EQ(FailureOf([&] { Open(path); }), expected) << c.name;
    }
    // An empty file does not get the common message: a check in VideoTexture.cpp refuses it and
    // quotes the path.
    std::string empty = folder.File("empty.ogv");
    TempDir::Write(empty, "");
    EXPECT_TRUE(Refuses([&] { Open(empty); }, "VideoTexture.cpp", {"\"" + empty + "\" is empty"}));
    std::string missing = FailureOf([&] { Open(folder.File("missing.ogv")); });
    EXPECT_NE(missing.find("missing.ogv"), std::string::npos) << missing;
}

// The clips are sound apart from their size. The message must give the picture's own size, 1030 x
// 1030, and not the rounded one of the texture.
TEST_F(VideoTextureTest, AFrameLargerThanThePictureBufferIsReportedBeforeItIsDecoded)
{
    struct Case {
        int width, height;
    };
    // 1030 x 1030 needs a 2048 x 2048 texture, 16 MiB; 4100 is wider than any texture.
    const Case cases[] = {{1030, 1030}, {4100, 16}};
    for (const Case& c : cases) {
        std::string path = WriteClip("large.ogv", {Solid(c.width, c.height, 0x808080)}, 10);
        std::string failure = FailureOf([&] { Open(path); });
        EXPECT_EQ(failure, "Cannot upload \"" + path + "\": video too large (" + std::to_string(c.width) + " x " +
                               std::to_string(c.height) + ")");
    }
}

// ---------------------------------------------------------------- the clip encoder tool

TEST_F(VideoTextureTest, TheClipEncoderTurnsPngFramesIntoAClipThatPlays)
{
    // Top half red and bottom half blue, then all green; rows top first, as PNG stores them.
    auto writeFrame = [&](const std::string& name, int width, const Painter& paint) {
        pictures::PngSpec spec{width, 16, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, -1};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t rgb = paint(x, y);
                // The samples are ints, so nothing cuts the upper bits off as the byte casts in
                // Paint do, and green and blue need the mask.
                spec.samples.insert(spec.samples.end(), {int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)});
            }
        std::string path = folder.File(name);
        pictures::WritePng(path, spec);
        return path;
    };
    std::string halves = writeFrame("halves.png", 24, [](int, int y) { return y < 8 ? 0xC83228u : 0x3C50C8u; });
    std::string green = writeFrame("green.png", 24, [](int, int) { return 0x28A03Cu; });
    std::string narrow = writeFrame("narrow.png", 20, [](int, int) { return 0x808080u; });
    // Runs the tool through the shell at a rate of 5 and returns the status of std::system, which
    // is only compared with 0. The frame paths must come already quoted and separated by spaces.
    // Error output is dropped because some runs are meant to fail.
    auto encode = [&](const std::string& out, const std::string& frames) {
        return std::system((std::string(CZ_CLIPENC) + " '" + out + "' 5 " + frames + " 2>/dev/null").c_str());
    };

    std::string clip = folder.File("tool.ogv");
    ASSERT_EQ(encode(clip, "'" + halves + "' '" + green + "'"), 0);
    auto video = Open(clip);
    VideoTexture& v = *video.operator->();
    // 24 is no multiple of 16, so the encoded frame is wider than the picture; the rectangle must
    // still give the 24 of the PNG.
    EXPECT_EQ(v.GetRect(), Rect(0, 0, 24, 16));
    EXPECT_EQ(v.GetFramesCount(), 2);
    EXPECT_FLOAT_EQ(v.GetDuration(), 0.4f);
    Frame first = Show(v);
    EXPECT_TRUE(Close(At(first, v, 12, 2), 0xC83228, SOLID_TOLERANCE)) << "the PNG's top row stays at the top";
    EXPECT_TRUE(Close(At(first, v, 12, 13), 0x3C50C8, SOLID_TOLERANCE));
    v.SetFrame(1);
    EXPECT_TRUE(Close(At(Show(v), v, 12, 8), 0x28A03C, SOLID_TOLERANCE));

    // Frames of another size, a frame that is no picture and a rate of 0 write nothing.
    std::string refused = folder.File("refused.ogv");
    std::string text = folder.File("text.png");
    TempDir::Write(text, "not a picture");
    // All three refused runs name the same output, so the one check at the end covers them
    // together. The last is written out because encode fixes the rate at 5.
    EXPECT_NE(encode(refused, "'" + halves + "' '" + narrow + "'"), 0);
    EXPECT_NE(encode(refused, "'" + text + "'"), 0);
    EXPECT_NE(std::system((std::string(CZ_CLIPENC) + " '" + refused + "' 0 '" + halves + "' 2>/dev/null").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(refused));
}

} // namespace CZ_TEST_FILE
