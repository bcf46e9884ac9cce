#pragma once
// Labels on the painted pictures: the game's own texts, read from its string
// workbooks, rendered with FreeType from a TrueType file onto a canvas.
#include "tank-art/Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace TankArt {

// The English texts of a string workbook (rows of ID, attributes, English,
// notes), by ID; empty with a message on standard error when the file cannot
// be read.
inline std::map<std::string, std::string> ReadWorkbookStrings(const std::string& file)
{
    std::map<std::string, std::string> strings;
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the strings\n", file.c_str());
        return strings;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    auto unescape = [](std::string s) {
        const std::pair<const char*, const char*> entities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
        for (const auto& e : entities)
            for (std::size_t at = s.find(e.first); at != std::string::npos; at = s.find(e.first, at + 1))
                s.replace(at, std::string(e.first).size(), e.second);
        return s;
    };
    for (std::size_t row = text.find("<Row>"); row != std::string::npos; row = text.find("<Row>", row + 1)) {
        std::size_t end = text.find("</Row>", row);
        if (end == std::string::npos)
            break;
        // The cells' data in order; the English text is the data of the
        // cell in the third column, which the file writes as the second data
        // after the ID since the attributes column is empty.
        std::vector<std::string> data;
        for (std::size_t d = text.find("<Data", row); d != std::string::npos && d < end;
             d = text.find("<Data", d + 1)) {
            std::size_t open = text.find('>', d);
            std::size_t close = text.find("</Data>", open);
            if (open == std::string::npos || close == std::string::npos || close > end)
                break;
            data.push_back(unescape(text.substr(open + 1, close - open - 1)));
        }
        if (data.size() >= 2)
            strings[data[0]] = data[1];
    }
    return strings;
}

// Latin-1 code points of UTF-8 text; others become '?'.
inline std::vector<unsigned> CodePoints(const std::string& utf8)
{
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            out.push_back(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu));
            ++i;
        } else {
            out.push_back('?');
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

// Writes one line of text centred on (cx, cy) of the canvas, with a dark
// shadow one pixel down and right so that it reads on light and dark alike.
// False, with a message on standard error, when the font cannot be used.
inline bool StampLabel(Canvas& canvas, const std::string& fontFile, int pixelHeight, const std::string& text, float cx,
                       float cy, Colour colour)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        std::fprintf(stderr, "%s: cannot render text with this font\n", fontFile.c_str());
        if (library != nullptr)
            FT_Done_FreeType(library);
        return false;
    }
    struct Glyph {
        std::vector<unsigned char> coverage;
        int width, rows, left, top, advance;
    };
    std::vector<Glyph> glyphs;
    int width = 0;
    for (unsigned code : CodePoints(text)) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot slot = face->glyph;
        Glyph g{{},
                int(slot->bitmap.width),
                int(slot->bitmap.rows),
                slot->bitmap_left,
                slot->bitmap_top,
                int(slot->advance.x >> 6)};
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
        width += g.advance;
        glyphs.push_back(std::move(g));
    }
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int descender = int(face->size->metrics.descender >> 6);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    const int baseline = int(cy) + (ascender + descender) / 2;
    const Colour shadow{0, 0, 0, 0.6f};
    for (const auto& [dx, paint] : {std::pair<int, Colour>{1, shadow}, std::pair<int, Colour>{0, colour}}) {
        int pen = int(cx) - width / 2 + dx;
        for (const Glyph& g : glyphs) {
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x)
                    canvas.Blend(pen + g.left + x, baseline - g.top + y + dx, paint,
                                 float(g.coverage[std::size_t(y * g.width + x)]) / 255.f);
            pen += g.advance;
        }
    }
    return true;
}

// The texts a painting tool's labels take, and the font they are drawn in.
struct Labels {
    // Named in the message about a text the workbook lacks.
    std::string tool;
    std::map<std::string, std::string> strings;
    std::string font;

    // The text of the ID; the ID itself (and a message) when the workbook lacks it.
    std::string Text(const std::string& id) const
    {
        auto found = strings.find(id);
        if (found != strings.end())
            return found->second;
        std::fprintf(stderr, "%s: no text \"%s\" in the strings\n", tool.c_str(), id.c_str());
        return id;
    }
};

} // namespace TankArt
