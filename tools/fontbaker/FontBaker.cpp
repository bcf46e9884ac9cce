// Bakes a TrueType font into the game's bitmap-font pair: a picture with every
// glyph in its own padded cell (white, the coverage in the alpha channel) and a
// metrics text file with the font's heights and each glyph's bearings, box and
// place in the picture.
//
// Usage: cz_fontbaker <font.ttf> <pixel height> <output folder> <name>
// writes <output folder>/<name>.png and <output folder>/<name>.txt.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Our locales show Western European and Cyrillic texts.
const char* const CODE_PAGES[] = {"CP1252", "CP1251"};
const int FIRST_PRINTABLE = 0x21;
const int BYTE_VALUES = 256;
const int SPACE = 32;
const int NO_BREAK_SPACE = 160;
const int DELETE = 0x7F;
const int LAST_C1_CONTROL = 0x9F;
// Blank columns and rows around every glyph box, so that linear filtering never
// samples a neighbour.
const int X_PADDING = 1;
const int Y_PADDING = 1;
const int PICTURE_WIDTH = 512;
const int MIN_SIDE = 4;
const int PIXEL_BYTES = 4;
const int FIXED_SHIFT = 6; // FreeType's 26.6 fixed point

struct Glyph {
    int code = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    int cellX = 0;   // left of the padded cell, in picture columns
    int cellTop = 0; // top of the padded cell, in picture rows from the top
    std::vector<unsigned char> coverage;
    int bitmapWidth = 0;
    int bitmapRows = 0;
    int bitmapTop = 0; // rows above the baseline
    int bitmapLeft = 0;
};

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "cz_fontbaker: %s\n", what.c_str());
    std::exit(1);
}

// The Unicode characters of the code pages' printable bytes; the space and the
// no-break space advance by the font's space width instead of a glyph.
std::set<int> CodePageCharacters()
{
    std::set<int> codes;
    for (const char* page : CODE_PAGES) {
        iconv_t convert = iconv_open("UTF-32LE", page);
        if (convert == reinterpret_cast<iconv_t>(-1))
            Fail(std::string("no converter for ") + page);
        for (int byte = FIRST_PRINTABLE; byte < BYTE_VALUES; ++byte) {
            if (byte == DELETE)
                continue;
            char in = static_cast<char>(byte);
            std::uint32_t out = 0;
            char* inPtr = &in;
            size_t inLeft = 1;
            char* outPtr = reinterpret_cast<char*>(&out);
            size_t outLeft = sizeof(out);
            iconv(convert, nullptr, nullptr, nullptr, nullptr);
            // Bytes a code page leaves undefined have no character.
            if (iconv(convert, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
                continue;
            int code = static_cast<int>(out);
            if (code == SPACE || code == NO_BREAK_SPACE || (code >= DELETE && code <= LAST_C1_CONTROL))
                continue;
            codes.insert(code);
        }
        iconv_close(convert);
    }
    return codes;
}

int RoundUpPow2(int value)
{
    int side = MIN_SIDE;
    while (side < value)
        side *= 2;
    return side;
}

void WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        Fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        Fail("cannot encode " + path);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(row) * width * PIXEL_BYTES]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0)
        Fail("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        Fail("usage: cz_fontbaker <font.ttf> <pixel height> <output folder> <name>");
    const std::string fontPath = argv[1];
    const int pixelHeight = std::atoi(argv[2]);
    const std::string base = std::string(argv[3]) + "/" + argv[4];
    if (pixelHeight <= 0)
        Fail("the pixel height must be positive");

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontPath.c_str(), 0, &face) != 0)
        Fail("cannot open " + fontPath);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
        Fail("cannot size " + fontPath);

    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> FIXED_SHIFT);
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> FIXED_SHIFT);
    const int cellHeight = ascent + descent + 2 * Y_PADDING;

    std::vector<Glyph> glyphs;
    for (int code : CodePageCharacters()) {
        FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // A glyph without ink (a format character) has no box to draw.
        if (bitmap.width == 0 || bitmap.rows == 0)
            continue;
        Glyph glyph;
        glyph.code = code;
        glyph.bitmapWidth = static_cast<int>(bitmap.width);
        glyph.bitmapRows = static_cast<int>(bitmap.rows);
        glyph.bitmapTop = slot->bitmap_top;
        glyph.bitmapLeft = slot->bitmap_left;
        glyph.a = slot->bitmap_left;
        glyph.b = glyph.bitmapWidth;
        glyph.c = static_cast<int>((slot->advance.x + 32) >> FIXED_SHIFT) - glyph.a - glyph.b;
        glyph.coverage.resize(static_cast<size_t>(glyph.bitmapWidth) * glyph.bitmapRows);
        for (int row = 0; row < glyph.bitmapRows; ++row)
            std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, glyph.bitmapWidth,
                        &glyph.coverage[static_cast<size_t>(row) * glyph.bitmapWidth]);
        glyphs.push_back(std::move(glyph));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (glyphs.empty())
        Fail(fontPath + " has none of the code pages' glyphs");

    // Shelves of cells, left to right, top to bottom.
    int x = 0;
    int top = 0;
    for (Glyph& glyph : glyphs) {
        int cellWidth = glyph.b + 2 * X_PADDING;
        if (cellWidth > PICTURE_WIDTH)
            Fail("a glyph is wider than the picture");
        if (x + cellWidth > PICTURE_WIDTH) {
            x = 0;
            top += cellHeight;
        }
        glyph.cellX = x;
        glyph.cellTop = top;
        x += cellWidth;
    }
    const int width = PICTURE_WIDTH;
    // The metrics' y must be above the top row, so the first shelf never starts at it.
    const int height = RoundUpPow2(top + cellHeight + 1);

    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * PIXEL_BYTES, 0);
    for (const Glyph& glyph : glyphs) {
        const int baseline = glyph.cellTop + Y_PADDING + ascent;
        for (int row = 0; row < glyph.bitmapRows; ++row) {
            int y = baseline - glyph.bitmapTop + row;
            // Ink above the ascent or below the descent is cut at the cell.
            if (y < glyph.cellTop + Y_PADDING || y >= glyph.cellTop + cellHeight - Y_PADDING)
                continue;
            for (int column = 0; column < glyph.bitmapWidth; ++column) {
                unsigned char* pixel =
                    &rgba[(static_cast<size_t>(y) * width + glyph.cellX + X_PADDING + column) * PIXEL_BYTES];
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = glyph.coverage[static_cast<size_t>(row) * glyph.bitmapWidth + column];
            }
        }
    }
    WritePng(base + ".png", width, height, rgba);

    FILE* metrics = std::fopen((base + ".txt").c_str(), "w");
    if (!metrics)
        Fail("cannot write " + base + ".txt");
    std::fprintf(metrics, "ascent = %d\ndescent = %d\nheight = %d\nxOffset = %d\nyOffset = %d\nnumChars = %d\n", ascent,
                 descent, cellHeight, X_PADDING, Y_PADDING, static_cast<int>(glyphs.size()));
    for (const Glyph& glyph : glyphs) {
        // The file's y names the cell by the row ascent - 1 below its top edge.
        std::fprintf(metrics, "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d; \n", glyph.code, glyph.a, glyph.b,
                     glyph.c, glyph.cellX, glyph.cellTop + ascent - 1);
    }
    if (std::fclose(metrics) != 0)
        Fail("cannot write " + base + ".txt");
    return 0;
}
