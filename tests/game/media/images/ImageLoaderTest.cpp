/*
 * Writes PNG, JPEG and TGA files with known content, loads them and compares the decoded pixels
 * with values computed from the same formulas. Whatever the file's kind, the result is four bytes
 * a pixel in the order blue, green, red, alpha, bottom row first. All pictures are decoded into
 * the one shared ImageBuffer, so a result has to be read before the next load. Further tests cover
 * size limits, broken files, the JPEG files that replace others when useCompressedData is set, and
 * the padding and painting done inside the buffer.
 */
#include "../PictureTestSupport.h"

#include "game/media/textures/OldTexture.h"

#include "game/core/geometry/Color.h"

#include <cstring>

namespace CZ_TEST_FILE {

using namespace pictures;

namespace {

constexpr int W = 9, H = 7; // odd sides, so row strides and Adam7 passes show

struct PngCase {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
};

// Builds the file's samples and the pixels it must decode to.
PngSpec MakePng(const PngCase& c, Bgra& expected)
{
    // Samples are added in file order, top row first. The -1 means that no grey value is marked as
    // transparent.
    PngSpec spec{W, H, c.colorType, c.bitDepth, c.interlaced, {}, {}, {}, -1};
    // The largest sample the depth can hold, for example 3 for 2 bits.
    const int top = (1 << c.bitDepth) - 1;
    // Times 257 puts the same byte in both halves of a 16-bit sample, 0xAB becoming 0xABAB, so
    // bringing it back to 8 bits gives the source value exactly.
    auto scale = [&](int v8) { return c.bitDepth == 16 ? v8 * 257 : v8; };
    // Stays within 0 to 15, so the same indices fit both 8-bit and 4-bit palette files.
    auto index = [](int x, int y) { return (x + 3 * y) % 16; };
    std::function<Rgba(int, int)> pixel;
    switch (c.colorType) {
    case PNG_COLOR_TYPE_GRAY:
        // Samples below 8 bits are spread over the full range when decoded: 2-bit values 0, 1, 2,
        // 3 become 0, 85, 170, 255.
        if (c.bitDepth < 8) {
            pixel = [=](int x, int y) {
                int v = ((x + y) % (top + 1)) * 255 / top;
                return Rgba{v, v, v, 255};
            };
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    spec.samples.push_back((x + y) % (top + 1));
        } else {
            // Only the red channel of the pattern is used, and it has to come out in all three
            // colours.
            pixel = [](int x, int y) {
                int v = Pattern(x, y).r;
                return Rgba{v, v, v, 255};
            };
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    spec.samples.push_back(scale(Pattern(x, y).r));
        }
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        pixel = [](int x, int y) {
            Rgba p = Pattern(x, y);
            return Rgba{p.r, p.r, p.r, p.a};
        };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                spec.samples.insert(spec.samples.end(), {scale(Pattern(x, y).r), scale(Pattern(x, y).a)});
        break;
    case PNG_COLOR_TYPE_PALETTE:
        // Sixteen colours are the most a 4-bit index can reach.
        for (int k = 0; k < 16; ++k)
            spec.palette.push_back(
                png_color{png_byte(Pattern(k, 1).r), png_byte(Pattern(k, 1).g), png_byte(Pattern(k, 1).b)});
        // No alpha table is written here, so every palette colour decodes as opaque. A test that
        // adds one computes its own expected pixels.
        pixel = [=](int x, int y) {
            Rgba p = Pattern(index(x, y), 1);
            return Rgba{p.r, p.g, p.b, 255};
        };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                spec.samples.push_back(index(x, y));
        break;
    case PNG_COLOR_TYPE_RGB:
        pixel = [](int x, int y) {
            Rgba p = Pattern(x, y);
            return Rgba{p.r, p.g, p.b, 255};
        };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                spec.samples.insert(spec.samples.end(),
                                    {scale(Pattern(x, y).r), scale(Pattern(x, y).g), scale(Pattern(x, y).b)});
        break;
    // RGBA, the one colour type left, for which the pattern is the expected pixel as it stands.
    default:
        pixel = Pattern;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Rgba p = Pattern(x, y);
                spec.samples.insert(spec.samples.end(), {scale(p.r), scale(p.g), scale(p.b), scale(p.a)});
            }
    }
    // The pixel function is asked with y counted from the top; turning the rows over and
    // reordering the channels is left to Expected.
    expected = Expected(W, H, pixel);
    return spec;
}

} // namespace

// ---------------------------------------------------------------- PNG

TEST_F(PictureTest, PngOfEveryColourTypeDecodesToTheValuesItWasMadeFrom)
{
    // The depths cover samples smaller than, equal to and larger than a byte. With 9 samples in a
    // row, 2-bit grey needs 18 bits and so 3 bytes, which shows a decoder that takes a row for a
    // whole number of packed samples.
    const PngCase cases[] = {
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey 2", PNG_COLOR_TYPE_GRAY, 2, false},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false},
        {"grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"grey alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
        {"palette 8", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, false},
        {"palette interlaced", PNG_COLOR_TYPE_PALETTE, 8, true},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false},
        {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false},
        {"rgba 8", PNG_COLOR_TYPE_RGBA, 8, false},
        {"rgba 16", PNG_COLOR_TYPE_RGBA, 16, false},
        {"rgba interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
        {"grey interlaced", PNG_COLOR_TYPE_GRAY, 8, true},
    };
    for (const PngCase& c : cases) {
        Bgra expected;
        // MakePng fills expected as a side effect. The same file name is written again for each
        // case, so the name in the message is what tells the cases apart.
        WritePng(File("p.png"), MakePng(c, expected));
        Image image = Load(File("p.png"));
        EXPECT_EQ(image.width, W) << c.name;
        EXPECT_EQ(image.height, H) << c.name;
        // Every colour type ends up with four components and alpha, even those that have no alpha
        // in the file.
        EXPECT_EQ(image.components, 4) << c.name;
        EXPECT_TRUE(image.alphaChannel) << c.name;
        EXPECT_EQ(BufferPixels(image), expected) << c.name;
    }
}

TEST_F(PictureTest, PngTransparencyChunkGivesAlphaToPaletteAndGreyPictures)
{
    // A palette picture with tRNS keeps red and blue in their places.
    Bgra expected;
    PngSpec palette = MakePng({"palette", PNG_COLOR_TYPE_PALETTE, 8, false}, expected);
    // Steps of 17 spread 16 entries over the full range, from 0 to 15 * 17 = 255, so each palette
    // entry has an alpha of its own.
    for (int k = 0; k < 16; ++k)
        palette.paletteAlpha.push_back(png_byte(k * 17));
    WritePng(File("palette.png"), palette);
    Image image = Load(File("palette.png"));
    EXPECT_EQ(BufferPixels(image), Expected(W, H, [](int x, int y) {
                  int k = (x + 3 * y) % 16;
                  Rgba p = Pattern(k, 1);
                  return Rgba{p.r, p.g, p.b, k * 17};
              }));

    // A grey picture with tRNS: that one grey value is transparent.
    PngSpec grey = MakePng({"grey", PNG_COLOR_TYPE_GRAY, 8, false}, expected);
    // The marked value is that of the top left pixel. Every other pixel with the same grey becomes
    // transparent too, so the expected alpha depends on the value and not on the position.
    int clear = Pattern(0, 0).r;
    grey.transparentGrey = clear;
    WritePng(File("grey.png"), grey);
    image = Load(File("grey.png"));
    EXPECT_EQ(BufferPixels(image), Expected(W, H, [=](int x, int y) {
                  int v = Pattern(x, y).r;
                  return Rgba{v, v, v, v == clear ? 0 : 255};
              }));
}

TEST_F(PictureTest, TwoByTwoPngHoldsItsBottomRowFirst)
{
    // Top row red, bottom row blue.
    WritePng(File("rb.png"),
             PngSpec{2, 2, PNG_COLOR_TYPE_RGB, 8, false, {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255}, {}, {}, -1});
    Load(File("rb.png"));
    // The blue pixels of the file's bottom row come first as 255, 0, 0, 255, followed by the red
    // ones as 0, 0, 255, 255.
    const unsigned char expected[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    EXPECT_EQ(std::memcmp(ImageBuffer::Data(), expected, sizeof expected), 0);
}

TEST_F(PictureTest, PngSizeLimitsHoldAtTheirEdges)
{
    // One bit a pixel keeps these large pictures small on disk.
    auto grey = [](int w, int h) {
        return PngSpec{w, h, PNG_COLOR_TYPE_GRAY, 1, false, std::vector<int>(std::size_t(w) * h, 1), {}, {}, -1};
    };
    // The height alone is limited: 2048 rows of a single pixel pass and 2049 do not.
    WritePng(File("tall.png"), grey(1, 2048));
    EXPECT_EQ(FailureOf([&] { Load(File("tall.png")); }), "");
    WritePng(File("taller.png"), grey(1, 2049));
    EXPECT_TRUE(Refuses([&] { Load(File("taller.png")); }, "PngDecoder.cpp", {File("taller.png")}));
    // 1048 x 2000 is 2,096,000 pixels and 1049 x 2000 is 2,098,000. At four bytes a pixel, 8 MiB
    // hold 2,097,152, which lies between the two.
    WritePng(File("wide.png"), grey(1048, 2000));
    EXPECT_EQ(FailureOf([&] { Load(File("wide.png")); }), "");
    WritePng(File("wider.png"), grey(1049, 2000));
    EXPECT_TRUE(Refuses([&] { Load(File("wider.png")); }, "PngDecoder.cpp", {File("wider.png")}));
}

TEST_F(PictureTest, BrokenPngIsReportedNamingTheFileAndLeavesNothingOpen)
{
    Bgra expected;
    WritePng(File("good.png"), MakePng({"rgba", PNG_COLOR_TYPE_RGBA, 8, false}, expected));
    std::string whole = TempDir::Read(File("good.png"));
    TempDir::Write(File("cut.png"), whole.substr(0, whole.size() / 2));
    std::string crc = whole;
    crc[40] = char(crc[40] ^ 0x55); // inside the image data: a CRC error
    TempDir::Write(File("crc.png"), crc);
    // Only the first bytes are replaced, so the length and everything after the signature stay as
    // in the good file.
    TempDir::Write(File("sig.png"), "GIF89a" + whole.substr(6));

    // Counted before the failures and compared after them, so that a file left open on an error
    // path shows.
    int open = OpenFileCount();
    EXPECT_EQ(FailureOf([&] { Load(File("cut.png")); }), File("cut.png") + " - file corrupted");
    EXPECT_EQ(FailureOf([&] { Load(File("crc.png")); }), File("crc.png") + " - file corrupted");
    EXPECT_EQ(FailureOf([&] { Load(File("sig.png")); }), File("sig.png") + " - invalid png signature");
    // A file that cannot be opened is named with the system's reason.
    std::filesystem::create_directory(File("folder.png"));
    // The reasons are the system's own texts on POSIX platforms: a missing file, a folder opened
    // as a file, and a path that leads through a file as if it were a folder.
    const struct {
        std::string name;
        const char* reason;
    } unopened[] = {
        {File("none.png"), "No such file or directory"},
        {File("folder.png"), "Is a directory"},
        {File("good.png") + "/inner.png", "Not a directory"},
    };
    for (const auto& c : unopened)
        EXPECT_EQ(FailureOf([&] { Load(c.name); }), "Cannot open file " + c.name + ": " + c.reason);
    EXPECT_EQ(OpenFileCount(), open);
    // The decoder is usable again after a failure.
    EXPECT_EQ(BufferPixels(Load(File("good.png"))), expected);
}

// ---------------------------------------------------------------- JPEG

namespace {

// Gentle slopes, because JPEG blurs sharp edges. The factors keep values within a byte for the
// sizes used here: at 20 x 13 the largest are 19 * 12 = 228 in red and (19 + 12) * 6 = 186 in
// grey, and the last channel stays between 92 and 185.
std::vector<std::uint8_t> Smooth(int w, int h, int components)
{
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (components == 1)
                samples.push_back(std::uint8_t((x + y) * 6));
            else
                samples.insert(samples.end(),
                               {std::uint8_t(x * 12), std::uint8_t(y * 12), std::uint8_t(128 + (x - y) * 3)});
        }
    return samples;
}

// Repeats the formulas of Smooth and has to change with them. The alpha comes from the caller
// because a JPEG has none: it is 255 alone and taken from the mask in a pair.
Bgra SmoothExpected(int w, int h, int components, const std::function<int(int, int)>& alpha)
{
    return Expected(w, h, [&](int x, int y) {
        if (components == 1)
            return Rgba{(x + y) * 6, (x + y) * 6, (x + y) * 6, alpha(x, y)};
        return Rgba{x * 12, y * 12, 128 + (x - y) * 3, alpha(x, y)};
    });
}

// Quality 100 at full chroma resolution is within a few steps of the source.
constexpr int JPEG_TOLERANCE = 3;

} // namespace

TEST_F(PictureTest, JpegBaselineProgressiveAndGreyDecodeWithinJpegError)
{
    // Neither side is a multiple of 8, so the last blocks in both directions are only partly used.
    const int w = 20, h = 13;
    struct Case {
        const char* name;
        int components;
        bool progressive;
    } cases[] = {{"baseline", 3, false}, {"progressive", 3, true}, {"grey", 1, false}, {"grey progressive", 1, true}};
    for (const Case& c : cases) {
        WriteJpeg(File("j.jpg"), w, h, c.components, Smooth(w, h, c.components), c.progressive);
        Image image = Load(File("j.jpg"));
        EXPECT_EQ(image.width, w) << c.name;
        EXPECT_EQ(image.height, h) << c.name;
        // Grey files are widened to four components as well.
        EXPECT_EQ(image.components, 4) << c.name;
        EXPECT_LE(
            LargestDifference(BufferPixels(image), SmoothExpected(w, h, c.components, [](int, int) { return 255; })),
            JPEG_TOLERANCE)
            << c.name;
    }
}

TEST_F(PictureTest, JpegExtensionMatchesInOneCaseOnly)
{
    WriteJpeg(File("photo.JPG"), 4, 4, 3, Smooth(4, 4, 3));
    WriteJpeg(File("photo.Jpg"), 4, 4, 3, Smooth(4, 4, 3));
    // The extension is accepted in all small or all capital letters; the mixed form is refused
    // although the file exists and is a good picture.
    EXPECT_EQ(FailureOf([&] { Load(File("photo.JPG")); }), "");
    EXPECT_TRUE(Refuses([&] { Load(File("photo.Jpg")); }, "ImageLoader.cpp",
                        {"picture \"" + File("photo.Jpg") + "\" is neither"}));
    // The first name has nothing in front of its extension, the second has no dot, so neither
    // gives a name and an extension to work with.
    EXPECT_EQ(Refusal([&] { Load(".jpg"); }), "Assertion failed in ImageLoader.cpp");
    EXPECT_EQ(Refusal([&] { Load("photojpeg"); }), "Assertion failed in ImageLoader.cpp");
}

TEST_F(PictureTest, BrokenJpegIsReportedNamingTheFileAndLeavesNothingOpen)
{
    WriteJpeg(File("good.jpg"), 16, 16, 3, Smooth(16, 16, 3));
    std::string whole = TempDir::Read(File("good.jpg"));
    // The header survives in the first two thirds, so the failure has to come from the image data
    // that runs out.
    TempDir::Write(File("cut.jpg"), whole.substr(0, whole.size() * 2 / 3));
    // Begins with a valid start marker and a frame marker, followed by text where the frame's
    // length and sizes should be.
    TempDir::Write(File("junk.jpg"), "\xFF\xD8\xFF\xC0 this is not a picture at all");
    int open = OpenFileCount();
    for (const char* name : {"cut.jpg", "junk.jpg"})
        EXPECT_EQ(FailureOf([&] { Load(File(name)); }), File(name) + " - file corrupted");
    EXPECT_EQ(FailureOf([&] { Load(File("none.jpg")); }),
              "Cannot open file " + File("none.jpg") + ": No such file or directory");
    std::filesystem::create_directory(File("folder.jpg"));
    EXPECT_EQ(FailureOf([&] { Load(File("folder.jpg")); }),
              "Cannot open file " + File("folder.jpg") + ": Is a directory");
    EXPECT_EQ(OpenFileCount(), open);
    // A good picture still loads after the failures, so they left no state behind that stops the
    // next one.
    EXPECT_EQ(FailureOf([&] { Load(File("good.jpg")); }), "");
}

TEST_F(PictureTest, CompressedPngComesFromItsJpegPairWithAlphaFromTheSecond)
{
    const int w = 20, h = 13;
    WriteJpeg(File("a_pa.jpg"), w, h, 3, Smooth(w, h, 3));
    std::vector<std::uint8_t> alpha;
    // The mask differs from pixel to pixel and reaches at most 19 * 10 + 12 = 202, so a shifted or
    // flipped mask would exceed the tolerance.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha.push_back(std::uint8_t(x * 10 + y));
    // The colours come from the "_pa" file and the alpha from this one, whose single component is
    // the mask.
    WriteJpeg(File("a_pb.jpg"), w, h, 1, alpha);
    useCompressedData = true;
    // a.png itself does not exist: it is never opened.
    Image image = Load(File("a.png"));
    EXPECT_EQ(image.width, w);
    EXPECT_TRUE(image.alphaChannel);
    EXPECT_LE(LargestDifference(BufferPixels(image), SmoothExpected(w, h, 3, [](int x, int y) { return x * 10 + y; })),
              JPEG_TOLERANCE);

    // A mask of another size is refused.
    WriteJpeg(File("b_pa.jpg"), w, h, 3, Smooth(w, h, 3));
    // One row fewer is enough to be refused, and the message names the mask file.
    WriteJpeg(File("b_pb.jpg"), w, h - 1, 1, std::vector<std::uint8_t>(std::size_t(w) * (h - 1), 9));
    EXPECT_TRUE(Refuses([&] { Load(File("b.png")); }, "ImageLoader.cpp", {File("b_pb.jpg")}));

    // A JPEG is read from its "_b" replacement.
    WriteJpeg(File("c_b.jpg"), 8, 5, 3, Smooth(8, 5, 3));
    // c.jpg itself was not written, so the width of 8 can only come from c_b.jpg.
    EXPECT_EQ(Load(File("c.jpg")).width, 8);
}

TEST_F(PictureTest, CompressedTgaFallsBackToItselfAndReportsBothFailures)
{
    TemporaryLog log; // the failed pair is logged
    // One pixel of 32 bits. No JPEG pair exists for it, so the load fails on the pair first and
    // then reads the TGA itself. Its four bytes come out unchanged because the format stores blue,
    // green, red, alpha too.
    TempDir::Write(File("rock.tga"), TgaBytes(2, 1, 1, 32, 0, std::string("\x01\x02\x03\x04", 4)));
    useCompressedData = true;
    Image image = Load(File("rock.tga"));
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(BufferPixels(image), (Bgra{1, 2, 3, 4}));

    // Each failure's whole text, between brackets on lines of their own.
    std::string text = FailureText([&] { Load(File("gone.tga")); });
    // rfind with position 0 looks only at the start of the text, so this checks how the message
    // begins.
    EXPECT_EQ(
        text.rfind("Error: \n[\nError: Cannot open file " + File("gone_ta.jpg") + ": No such file or directory\n\n", 0),
        0u)
        << text;
    // The second is the check that refused the missing picture, naming it.
    const std::string between = "\n]\n[\n";
    std::string::size_type second = text.find(between + "Assertion failed: ");
    ASSERT_NE(second, std::string::npos) << text;
    // From here on only the second failure is searched, so the first one cannot satisfy the checks
    // by accident.
    std::string secondText = text.substr(second + between.size());
    EXPECT_EQ(RefusalIn(secondText), "Assertion failed in ImageLoader.cpp") << text;
    // The search stops at the first blank line, so the picture's name has to be in the message
    // itself and not in what follows it.
    EXPECT_NE(secondText.substr(0, secondText.find("\n\n")).find(File("gone.tga")), std::string::npos) << text;
    EXPECT_NE(text.find("\n]\n\n"), std::string::npos) << text;
}

// ---------------------------------------------------------------- TGA

TEST_F(PictureTest, TgaOfEveryKindDecodesToFourBytePixelsBottomRowFirst)
{
    // A 3 x 2 picture: file pixel i of the top row is (i, 10 + i, 20 + i), of the bottom row (30 + i, ...).
    auto pixel = [](int x, int y, int depth) {
        // The base of 30 sets the two rows apart and the offsets of 10 and 20 the channels, so a
        // swapped row or channel changes the values.
        int base = y == 0 ? 0 : 30;
        std::string p{char(20 + base + x), char(10 + base + x), char(base + x)}; // blue, green, red
        if (depth == 32)
            p += char(100 + base + x);
        return p;
    };
    // The same numbers as in pixel, but by channel name and counted from the top row. Files of 24
    // bits decode as opaque.
    auto expected = [](int depth) {
        return Expected(3, 2, [=](int x, int y) {
            int base = y == 0 ? 0 : 30;
            return Rgba{base + x, 10 + base + x, 20 + base + x, depth == 32 ? 100 + base + x : 255};
        });
    };
    // Rows in file order: bottom-up unless the descriptor says top-down.
    auto plain = [&](int depth, bool topDown) {
        std::string data;
        for (int y : topDown ? std::vector<int>{0, 1} : std::vector<int>{1, 0})
            for (int x = 0; x < 3; ++x)
                data += pixel(x, y, depth);
        return data;
    };
    // One raw packet of the first row, one run of three... the rows of the RLE
    // files: a raw packet for one row and a run over the whole other row.
    auto rle = [&](int depth, bool topDown) {
        // Each row is one raw packet. The header counts one less than its pixels, so 0x02
        // announces three.
        std::string data;
        for (int y : topDown ? std::vector<int>{0, 1} : std::vector<int>{1, 0}) {
            data += char(0x02);
            for (int x = 0; x < 3; ++x)
                data += pixel(x, y, depth);
        }
        return data;
    };
    // Goes through both depths, both row orders and plain as well as packed data. All files of one
    // depth must decode to the same pixels.
    for (int depth : {24, 32})
        for (bool topDown : {false, true}) {
            for (bool compressed : {false, true}) {
                std::string name =
                    std::to_string(depth) + (topDown ? " top" : " bottom") + (compressed ? " rle" : " plain");
                // Type 2 is plain true colour and 10 its run-length form. Bit 0x20 of the
                // descriptor says that the top row comes first.
                TempDir::Write(File("t.tga"), TgaBytes(compressed ? 10 : 2, 3, 2, depth, topDown ? 0x20 : 0,
                                                       compressed ? rle(depth, topDown) : plain(depth, topDown)));
                Image image = Load(File("t.tga"));
                EXPECT_EQ(image.width, 3) << name;
                EXPECT_EQ(image.components, 4) << name;
                EXPECT_TRUE(image.alphaChannel) << name;
                EXPECT_EQ(BufferPixels(image), expected(depth)) << name;
            }
        }

    // Runs repeat their pixel; grey and colour-mapped files decode too.
    TempDir::Write(File("run.tga"), TgaBytes(10, 3, 1, 24, 0, std::string("\x82\x01\x02\x03", 4)));
    // In 0x82 the top bit marks a run and the remaining 2 means 2 + 1 = 3 pixels, all taken from
    // the one that follows.
    EXPECT_EQ(BufferPixels(Load(File("run.tga"))), (Bgra{1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255}));
    // Type 3 is grey: the one byte is copied to all three colours. The packed form below, type 11,
    // repeats 7 for the two pixels that 0x81 announces.
    TempDir::Write(File("grey.tga"), TgaBytes(3, 2, 1, 8, 0, "\x05\x09"));
    EXPECT_EQ(BufferPixels(Load(File("grey.tga"))), (Bgra{5, 5, 5, 255, 9, 9, 9, 255}));
    TempDir::Write(File("greyrle.tga"), TgaBytes(11, 2, 1, 8, 0, "\x81\x07"));
    EXPECT_EQ(BufferPixels(Load(File("greyrle.tga"))), (Bgra{7, 7, 7, 255, 7, 7, 7, 255}));
    TempDir::Write(File("map.tga"),
                   TgaBytes(1, 2, 1, 8, 0, std::string("\x01\x00", 2), "\x0A\x0B\x0C\x14\x15\x16", 24));
    // The indices 1 and 0 pick the second map entry, 20, 21, 22, and then the first. The length is
    // passed with the index bytes because one of them is zero and would end the string early.
    EXPECT_EQ(BufferPixels(Load(File("map.tga"))), (Bgra{20, 21, 22, 255, 10, 11, 12, 255}));
    // A run of two pixels with index 0 into a map of one 32-bit entry, whose fourth byte becomes
    // the alpha.
    TempDir::Write(File("maprle.tga"), TgaBytes(9, 2, 1, 8, 0, std::string("\x81\x00", 2), "\x0A\x0B\x0C\x0D", 32));
    EXPECT_EQ(BufferPixels(Load(File("maprle.tga"))), (Bgra{10, 11, 12, 13, 10, 11, 12, 13}));
}

TEST_F(PictureTest, TgaRunPastTheLastPixelStopsThere)
{
    // Marks 64 bytes, of which the picture takes 2 * 2 * 4 = 16. The other 48 must keep the mark.
    std::memset(ImageBuffer::Data(), 0xEE, 64);
    // A run of 128 pixels in a 2 x 2 picture.
    TempDir::Write(File("long.tga"), TgaBytes(10, 2, 2, 32, 0, std::string("\xFF\x01\x02\x03\x04", 5)));
    // 0xFF announces 127 + 1 = 128 pixels where four are wanted. The surplus is dropped and the
    // load succeeds.
    Image image = Load(File("long.tga"));
    EXPECT_EQ(BufferPixels(image), (Bgra{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    for (int i = 16; i < 64; ++i)
        ASSERT_EQ(ImageBuffer::Data()[i], 0xEE) << i;
}

TEST_F(PictureTest, TgaThatCannotBeReadIsReportedNamingTheFile)
{
    // The sizes cover one whose byte count does not fit in 32 bits, one of 4,000,000 pixels and
    // one with no width. Of the cut files, the 4 x 4 picture needs 48 bytes and gets 3, and the
    // packed one announces a run of four without the pixel to repeat. The bad index is 5 in a map
    // of one entry.
    struct Case {
        const char* name;
        std::string bytes;
        std::string failure; // after the file name, or "" for a size the decoder's check refuses
    } cases[] = {
        {"huge.tga", TgaBytes(2, 65535, 65535, 32, 0, ""), ""},
        {"wide.tga", TgaBytes(2, 2000, 2000, 32, 0, ""), ""},
        {"empty.tga", TgaBytes(2, 0, 5, 32, 0, ""), ""},
        {"kind.tga", TgaBytes(32, 1, 1, 8, 0, "x"), " - Unsupported image type."},
        {"depth.tga", TgaBytes(2, 1, 1, 16, 0, "xx"), " - Unsupported image depth."},
        {"map16.tga", TgaBytes(1, 1, 1, 8, 0, "\x00", "ab", 16),
         " - Only 8-bit indices into 24 or 32 bit colour maps are supported."},
        {"short.tga", TgaBytes(2, 4, 4, 24, 0, "abc"), " - file corrupted"},
        {"shortrle.tga", TgaBytes(10, 4, 4, 24, 0, "\x83"), " - file corrupted"},
        {"index.tga", TgaBytes(1, 1, 1, 8, 0, "\x05", "abc", 24), " - file corrupted"},
        {"header.tga", "\x00\x00\x02", " - file corrupted"},
        {"nothing.tga", "", " - file corrupted"},
    };
    // Sizes are refused by a check in the decoder, which names the file in its text. The other
    // failures are compared whole, with the file name in front.
    for (const Case& c : cases) {
        TempDir::Write(File(c.name), c.bytes);
        if (c.failure.empty())
            EXPECT_TRUE(Refuses([&] { Load(File(c.name)); }, "TgaDecoder.cpp", {File(c.name)})) << c.name;
        else
            EXPECT_EQ(FailureOf([&] { Load(File(c.name)); }), File(c.name) + c.failure) << c.name;
    }
    // A missing TGA is refused by the loader's own check, where a missing PNG or JPEG gives the
    // "Cannot open file" text.
    EXPECT_TRUE(Refuses([&] { Load(File("none.tga")); }, "ImageLoader.cpp", {File("none.tga")}));
}

// ---------------------------------------------------------------- padding and painting

TEST(ImageExpandToPow2, PadsEachSideToThePowerOfTwoThatHoldsIt)
{
    // No side gets smaller than 4, and a side that is a power of two from 4 on stays as it is.
    // 4096 is the largest side allowed.
    const struct {
        int side, padded;
    } sides[] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 8}, {100, 128}, {128, 128}, {129, 256}, {4096, 4096}};
    for (auto s : sides) {
        Image image;
        image.width = s.side;
        // The height of 1 is padded to 4 along with every width, which also keeps the widest case
        // small: 4096 x 4 pixels.
        image.height = 1;
        image.components = 4;
        Image::ExpandToPow2(image);
        EXPECT_EQ(image.width, s.padded) << s.side;
        EXPECT_EQ(image.height, 4) << s.side;
    }
}

TEST(ImageExpandToPow2, KeepsThePictureAtTheLowerLeftAndClearsTheRest)
{
    Image image;
    image.width = 100;
    image.height = 50;
    image.components = 4;
    // Fills 100 * 50 * 4 = 20,000 bytes, while the padded picture takes 128 * 64 * 4 = 32,768.
    std::memset(ImageBuffer::Data(), 0x7F, 100 * 50 * 4);
    std::memset(ImageBuffer::Data() + 100 * 50 * 4, 0x33, 128 * 64 * 4); // stale bytes beyond the picture
    Image::ExpandToPow2(image);
    ASSERT_EQ(image.width, 128);
    ASSERT_EQ(image.height, 64);
    int wrong = 0;
    // A row grows from 400 to 512 bytes, so row 49 has to move from byte 19,600 to byte 25,088.
    // The first 400 bytes of the lower 50 rows must be the picture and everything else 0, which
    // includes the stale bytes.
    for (int row = 0; row < 64; ++row)
        for (int byte = 0; byte < 128 * 4; ++byte)
            wrong += ImageBuffer::Data()[row * 128 * 4 + byte] != ((row < 50 && byte < 400) ? 0x7F : 0);
    EXPECT_EQ(wrong, 0);
}

TEST(ImageExpandToPow2, RefusesSidesAboveTheLimitAndPicturesPastTheBuffer)
{
    // One above the largest side allowed; the height is fine, so the width alone causes the
    // refusal.
    Image image;
    image.width = 4097;
    image.height = 1;
    image.components = 4;
    EXPECT_EQ(Refusal([&] { Image::ExpandToPow2(image); }), "Assertion failed in Image.cpp");
    image.width = 2049; // pads to 4096 x 1024: 16 MiB
    image.height = 1000;
    EXPECT_EQ(Refusal([&] { Image::ExpandToPow2(image); }), "Assertion failed in Image.cpp");
    // The refusal comes before the image is changed, so the caller still has the old size.
    EXPECT_EQ(image.width, 2049);
}

TEST(ImageBufferPainting, FillSetsTheSizeAndBlendClipsToTheSource)
{
    OldTexture texture;
    // The colour is given as red, green, blue, alpha and stored with blue first, so 10, 20, 30, 40
    // becomes 30, 20, 10, 40.
    ImageBuffer::Fill(texture, 12, 2, Color(10, 20, 30, 40));
    EXPECT_EQ(texture.GetImage().width, 12);
    EXPECT_EQ(texture.GetImage().components, 4);
    EXPECT_EQ(Bgra(ImageBuffer::Data(), ImageBuffer::Data() + 4), (Bgra{30, 20, 10, 40}));

    // An opaque 8 x 1 source drawn 10 wide from source x -4: 6 columns from destination x 4.
    Image source;
    source.width = 8;
    source.height = 1;
    // BlendImage takes the source pixels from the scratch area, while the destination is the
    // picture just filled in the main buffer.
    for (int i = 0; i < 8; ++i)
        std::memcpy(ImageBuffer::ScratchData() + i * 4, "\x01\x02\x03\xFF", 4);
    ImageBuffer::BlendImage(source, texture, -4, 0, 10, 1, 0, 0);
    // Destination column x reads source column x - 4: columns 0 to 3 fall before the source and
    // keep the fill, 4 to 9 read source columns 0 to 5, and 10 and 11 lie beyond the drawn width.
    // The source is opaque, so it replaces the fill completely.
    for (int x = 0; x < 12; ++x) {
        Bgra expected = (x >= 4 && x < 10) ? Bgra{1, 2, 3, 255} : Bgra{30, 20, 10, 40};
        EXPECT_EQ(Bgra(ImageBuffer::Data() + x * 4, ImageBuffer::Data() + x * 4 + 4), expected) << x;
    }
}

} // namespace CZ_TEST_FILE
