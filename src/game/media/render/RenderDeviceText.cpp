/*
 * Keeps fonts by name and turns UTF-8 text into glyph quads drawn from one shared vertex buffer.
 * SetFont comes first: it selects the font and binds its texture, and the layout and drawing calls
 * work on that selection. DrawString measures the text, places it with the matrix stack, then
 * alternates between FillTextVertices and a draw call until the text is used up.
 * _stringBufferData, _glyphCount and _textWidth are shared, so each new layout overwrites the last
 * one.
 */
#include "game/core/failure/Assert.h"
#include "game/core/text/utils.hpp"
#include "game/media/fonts/BitmapFont.h"
#include "game/media/render/DrawnShapes.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/OldTexture.h"
#include "platform/d3d8/Direct3DDevice8.h"

using namespace d3d8;

namespace {

const DWORD TEXT_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const int VERTICES_PER_GLYPH = 6;
const int VERTICES_PER_TRIANGLE = 3;
const int LEFT = 0;
const int RIGHT = 1;
const int CENTRE = 2;

} // namespace

void RenderDevice::AddFont(const BitmapFont& font)
{
    const std::string& fontName = font.GetName();
    ASSERT(_fonts.find(fontName) == _fonts.end());
    if (_fonts.find(fontName) != _fonts.end())
        return;
    DeviceFont& d3dFont = _fonts[fontName];
    d3dFont.texture = font.GetTexture();
    d3dFont.height = font.GetFontHeight();
    d3dFont.track = font.GetSpacing();
    d3dFont.yOffset = font.GetYOffset();
    d3dFont.spaceWidth = font.GetSpaceWidth();
    if (!d3dFont.texture)
        return;
    const float width = float(d3dFont.texture->GetImage().width);
    const float height = float(d3dFont.texture->GetImage().height);
    for (int i = 0; i < font.GetCharCount(); ++i) {
        int code = 0, a = 0, bWidth = 0, c = 0, x = 0, y = 0;
        font.GetCharInfo(i, code, a, bWidth, c, x, y);
        ASSERT(!d3dFont.IsCharSet(code));
        // Spaces have no glyph; FillTextVertices only moves the pen for them by the font's space
        // width.
        ASSERT(code != 32);
        if (d3dFont.IsCharSet(code) || IsSpaceCode(code))
            continue;
        DeviceGlyph& glyph = d3dFont.GetChar(code);
        glyph.A = a;
        glyph.B = bWidth;
        glyph.C = c;
        // Pixels become fractions of the picture: x = 64 and a width of 16 in a picture 256 wide
        // give 0.25 to 0.3125.
        glyph.uLeft = float(x) / width;
        glyph.uRight = float(x + bWidth) / width;
        glyph.vBottom = float(y) / height;
        // Takes in yOffset rows above and below the font height, as the quad in FillTextVertices
        // does: height 20 and offset 2 make 24 rows drawn from -2 to 22, one texture row to one
        // unit.
        glyph.vTop = float(y + 2 * d3dFont.yOffset + d3dFont.height) / height;
    }
}

void RenderDevice::AddFontAlias(std::string newName, std::string oldName)
{
    ASSERT(_fonts.find(newName) == _fonts.end());
    ASSERT(_fonts.find(oldName) != _fonts.end());
    if (_fonts.find(newName) != _fonts.end() || _fonts.find(oldName) == _fonts.end())
        return;
    DeviceFont copy = _fonts[oldName];
    _fonts[newName] = copy;
}

DeviceFont* RenderDevice::FindFont(const std::string& fontName)
{
    auto found = _fonts.find(fontName);
    return found == _fonts.end() ? nullptr : &found->second;
}

OldTexture* RenderDevice::SetFont(const std::string& font_name)
{
    auto found = _fonts.find(font_name);
    ASSERT(_fonts.find(font_name) != _fonts.end());
    if (found == _fonts.end())
        return nullptr;
    // Points into _fonts, so the entry has to stay there while selected. It is set before the
    // texture check: a font without a picture still becomes current for measuring, though null is
    // returned.
    _currentFont = &found->second;
    OldTexture* texture = _currentFont->texture.get();
    if (!texture)
        return nullptr;
    SetTexture(texture);
    // The device's settings for font pictures.
    texture->SetLinearFilter(true);
    return texture;
}

int RenderDevice::GetFontHeight(const std::string& fontName)
{
    auto found = _fonts.find(fontName);
    ASSERT(_fonts.find(fontName) != _fonts.end());
    return found == _fonts.end() ? 0 : found->second.height;
}

int RenderDevice::GetTextWidth(const std::string& fontName, const std::string& text)
{
    auto found = _fonts.find(fontName);
    ASSERT(_fonts.find(fontName) != _fonts.end());
    return found == _fonts.end() ? 0 : MeasureText(text, found->second);
}

int RenderDevice::WholeTextWidth(const std::string& text) const
{
    // As the pen goes, but with no track after the last glyph.
    int width = MeasureText(text, *_currentFont);
    // With a track of 2, a measured 36 becomes 34. A width of 0 is left alone so that an empty
    // text does not come out negative.
    return width > 0 ? width - _currentFont->track : width;
}

// Lays out glyphs from byte index from until the text or the buffer ends, and returns where the
// next call resumes. The pen is passed by reference so that consecutive pieces join up. The buffer
// must hold at least one glyph, or DrawString would never get past it.
unsigned RenderDevice::FillTextVertices(const std::string& text, unsigned from, int& pen)
{
    _glyphCount = 0;
    const DeviceFont& font = *_currentFont;
    int vi = 0;
    unsigned i = from;
    while (i < text.length()) {
        // Reading a character moves i past it, so its start is kept for the case where the glyph
        // no longer fits.
        const unsigned at = i;
        int code = int(utils::Utf8_ReadChar(text, i));
        if (IsSpaceCode(code)) {
            pen += font.spaceWidth + font.track;
            continue;
        }
        // A character the font lacks is skipped and takes up no width.
        if (!font.IsCharSet(code))
            continue;
        // A full buffer ends this piece; the glyph opens the next one.
        if (vi + VERTICES_PER_GLYPH > STRING_BUFFER_SIZE)
            return at;
        const DeviceGlyph& g = font.chars[size_t(font.charOffsets[size_t(code)])];
        float left = float(pen + g.A), right = float(pen + g.A + g.B);
        float bottom = float(-font.yOffset), top = float(font.height + font.yOffset);
        DeviceVertex* v = &_stringBufferData[vi];
        // Two separate triangles, with left top and right bottom repeated, because a triangle list
        // can hold many glyphs in one draw call.
        v[0] = {left, bottom, 0, _color, g.uLeft, g.vBottom};
        v[1] = {right, bottom, 0, _color, g.uRight, g.vBottom};
        v[2] = {left, top, 0, _color, g.uLeft, g.vTop};
        v[3] = {left, top, 0, _color, g.uLeft, g.vTop};
        v[4] = {right, bottom, 0, _color, g.uRight, g.vBottom};
        v[5] = {right, top, 0, _color, g.uRight, g.vTop};
        vi += VERTICES_PER_GLYPH;
        ++_glyphCount;
        pen += g.A + g.B + g.C + font.track;
    }
    return i;
}

// Lays text out from pen 0 without drawing it. The buffer receives one piece at most, while
// _textWidth covers the whole text.
void RenderDevice::BuildTextVertices(const std::string& text)
{
    _glyphCount = 0;
    _textWidth = 0;
    ASSERT(_currentFont != nullptr);
    if (!_currentFont)
        return;
    _textWidth = WholeTextWidth(text);
    int pen = 0;
    FillTextVertices(text, 0, pen);
}

void RenderDevice::NoteDrawnText(const std::string& text)
{
    std::string fontName;
    // The selection is only a pointer, so the name is found by comparing addresses.
    for (const auto& font : _fonts)
        if (&font.second == _currentFont)
            fontName = font.first;
    DrawnShapes::AddText(*_d3dDevice, text, fontName, _textWidth, _currentFont->height, float(_color >> 24) / 255);
}

void RenderDevice::DrawString(FPoint position, const std::string& text, float scale, int align, bool centerVertically)
{
    ASSERT(_currentFont != nullptr);
    if (!_currentFont)
        return;
    // The moves below are meant for the world matrix, so the matrix mode must be MATRIX_WORLD
    // here.
    PushMatrix();
    _d3dDevice->SetVertexShader(TEXT_VERTEX_FORMAT);
    Translate(position._x, position._y, 0);
    if (centerVertically)
        Translate(0, float(-(_currentFont->height / 2)), 0);
    _textWidth = WholeTextWidth(text);
    Scale(scale, scale, 1);
    // Coming after Scale, the shift is scaled too: a width of 100 at scale 2 moves the text back
    // by 200, so its end meets the position. The vertical centring above comes before Scale and
    // stays unscaled.
    if (align == RIGHT)
        Translate(float(-_textWidth), 0, 0);
    else if (align == CENTRE)
        Translate(float(-(_textWidth / 2)), 0, 0);
    // A text longer than the buffer goes in pieces, each drawn before the
    // buffer is filled again; a piece without glyphs has nothing to draw.
    _glyphCount = 0;
    int pen = 0;
    bool noted = false;
    for (unsigned at = 0; at < text.length();) {
        at = FillTextVertices(text, at, pen);
        if (_glyphCount == 0)
            continue;
        // The whole text is noted once, at its first piece with glyphs, however many pieces are
        // drawn.
        if (!noted && DrawnShapes::IsKept())
            NoteDrawnText(text);
        noted = true;
        _d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(_glyphCount * VERTICES_PER_GLYPH / VERTICES_PER_TRIANGLE),
                                    _stringBufferData, sizeof(DeviceVertex));
    }
    PopMatrix();
}

void RenderDevice::DrawString(int x, int y, const std::string& text, float scale, int align, bool centerVertically)
{
    DrawString(FPoint(x, y), text, scale, align, centerVertically);
}

void RenderDevice::DrawString(Point position, const std::string& text, float scale, int align, bool centerVertically)
{
    DrawString(FPoint(position.x, position.y), text, scale, align, centerVertically);
}
