/*
 * Renders a block of text into a transparent texture. Layout walks the XML and turns each group
 * into measured lines, whose widest width and summed heights give the picture's size; the lines
 * are then drawn from the top down, glyph by glyph. The picture is built in the shared image
 * buffer and each font's glyphs are read into the scratch buffer, so neither may be used for other
 * images until the upload is done. Lines pile up across layouts unless they are cleared first.
 */
#include "game/movies/resources/MovieEditorTextResource.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/core/geometry/Math.h"
#include "game/core/text/utils.hpp"
#include "game/media/fonts/DeviceFont.h"
#include "game/media/images/Image.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/textures/OldTexture.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/render/RenderDevice.h"
#include "game/gui/text/TextCuter.h"
#include "game/movies/resources/SplitString.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const FONT_NOT_LOADED = "Font not loaded: ";
const char* const TEXT_ELEMENT = "text";
const char* const FORMATTED_TEXT = "formatedText";
const char* const STRING_LINE = "string";
const char* const NEW_LINE = "\n";
// Columns of room on either side of the widest line, for glyphs whose
// bearings reach past their advance.
const int SIDE_MARGIN = 5;
// CopyGlyphPicture copies locked rows at this size, so a font's device texture has to hold four
// bytes a pixel.
const int MOVIE_EDITOR_TEXT_RESOURCE_PIXEL_BYTES = 4;

// The font's glyph picture, read back from its device texture into the
// scratch buffer that glyph copies blend from. False when the font has none.
bool CopyGlyphPicture(const DeviceFont& font, Image& source)
{
    OldTexture* texture = font.texture.get();
    if (texture == nullptr || texture->GetDeviceTexture() == nullptr)
        return false;
    source = Image();
    source.width = texture->GetImage().width;
    source.height = texture->GetImage().height;
    source.components = MOVIE_EDITOR_TEXT_RESOURCE_PIXEL_BYTES;
    source.alphaChannel = true;
    std::size_t bytes = std::size_t(source.width) * std::size_t(source.height) * MOVIE_EDITOR_TEXT_RESOURCE_PIXEL_BYTES;
    ASSERT(bytes <= ImageBuffer::SIZE);
    // The size is settled before the texture is locked, so this way out has nothing to unlock.
    if (bytes > ImageBuffer::SIZE)
        return false;
    // The device may pad its rows, so Pitch can exceed width * 4; the rows are therefore copied
    // one at a time into a tightly packed picture.
    d3d8::D3DLOCKED_RECT locked{};
    if (texture->GetDeviceTexture()->LockRect(0, &locked, NULL, d3d8::D3DLOCK_READONLY) != d3d8::D3D_OK)
        return false;
    // Rows lie in the device texture as they came from the decode buffer: bottom row first.
    for (int row = 0; row < source.height; ++row)
        std::memcpy(ImageBuffer::ScratchData() +
                        std::size_t(row) * source.width * MOVIE_EDITOR_TEXT_RESOURCE_PIXEL_BYTES,
                    static_cast<const unsigned char*>(locked.pBits) + std::size_t(row) * locked.Pitch,
                    std::size_t(source.width) * MOVIE_EDITOR_TEXT_RESOURCE_PIXEL_BYTES);
    texture->GetDeviceTexture()->UnlockRect(0);
    return true;
}

} // namespace

MovieEditorTextResource::MovieEditorTextResource(ObjectWeakPointer<XmlElement> block) : _element(new XmlElement(block))
{
}

void MovieEditorTextResource::Layout(ObjectWeakPointer<XmlElement> element, int width)
{
    // A height factor for the whole block, multiplied with each group's own in AddGroup.
    const float outer = element->GetFloatAttributeOrDef("height", 1.0f);
    _width = 0;
    _height = 0;
    // When a "text" child exists, only the first one is laid out and its siblings are ignored;
    // otherwise every child is a group of its own.
    ObjectWeakPointer<XmlElement> text = element->GetFirstChildElement(TEXT_ELEMENT);
    if (text != NULL) {
        AddGroup(text, true, outer, width);
    } else {
        for (ObjectWeakPointer<XmlElement> group = element->GetFirstChildElement(); group != NULL;
             group = group->GetNextElement())
            AddGroup(group, false, outer, width);
    }
    // Each line is rounded before it is added, exactly as CreateTexture rounds its steps, so the
    // drawn lines don't drift from the summed height.
    for (const Line& line : _lines)
        _height += Math::round(float(line.lineHeight) * line.scale);
}

void MovieEditorTextResource::AddGroup(ObjectWeakPointer<XmlElement> group, bool formA, float outerHeight,
                                       int layoutWidth)
{
    RenderDevice& device = GetRenderDevice();
    std::string font = group->GetStringAttributeOrDef("font", "");
    // A missing font costs only this group: it adds no lines, and the other groups are still laid
    // out.
    if (!device.HasFont(font)) {
        REPORT_ERROR(FONT_NOT_LOADED + font);
        return;
    }
    const float scale = group->GetFloatAttributeOrDef("scale", 1.0f);
    const float height = group->GetFloatAttributeOrDef("height", 1.0f);

    std::vector<std::string> pieces;
    // Only formatted text is wrapped to layoutWidth. The plain form breaks just at newlines, and a
    // "string" is one line however long; an empty "string" still adds a line, which serves as
    // vertical space.
    if (formA) {
        SplitString(group->GetStringAttributeOrDef(TEXT_ELEMENT, ""), NEW_LINE, pieces);
    } else if (group->NameRef() == FORMATTED_TEXT) {
        TextCuter::CutText(layoutWidth, font, group->GetStringAttribute(TEXT_ELEMENT), pieces);
    } else if (group->NameRef() == STRING_LINE) {
        pieces.push_back(group->GetFirstChildNode() != NULL ? group->GetText() : std::string());
    } else {
        ASSERT_TEXT(false, "the text block holds <" + group->NameRef() + ">, neither <" + FORMATTED_TEXT + "> nor <" +
                               STRING_LINE + ">");
        return;
    }

    // A font height of 20 with a group factor of 1.5 and a block factor of 1.2 gives 36. Scale is
    // left out here, as it is applied where line heights are summed or stepped.
    const int lineHeight = Math::round(float(device.GetFontHeight(font)) * height * outerHeight);
    for (const std::string& piece : pieces) {
        float w = float(device.GetTextWidth(font, piece)) * scale;
        if (w > float(_width))
            _width = Math::round(w);
        _lines.push_back(Line{piece, font, lineHeight, scale});
    }
}

ObjectSmartPointer<RectangleTexture> MovieEditorTextResource::CreateTexture(int width, int align)
{
    // Layout resets the size but appends to the lines, so a second call without this would render
    // the old lines again.
    _lines.clear();
    Layout(_element, width);

    ObjectSmartPointer<RectangleTexture> texture(new RectangleTexture());
    RectangleTexture& picture = *texture.operator->();
    const Color transparent(0, 0, 0, 0);
    if (_lines.empty() || _height <= 0) {
        // Nothing to show still makes a picture, never one of no rows.
        ImageBuffer::Fill(picture, 1, 1, transparent);
    } else {
        ImageBuffer::Fill(picture, _width + 2 * SIDE_MARGIN, _height, transparent);
        // Row 0 is the bottom of the picture, so drawing starts at the top row and y falls from
        // line to line.
        int y = _height - 1;
        // An anchor, not yet a starting column: for a widest line of 200 it is 105 when centred,
        // 205 when right-aligned and 5 otherwise. DrawLine moves it left by the line's own width.
        int x = align == ALIGN_CENTER  ? _width / 2 + SIDE_MARGIN
                : align == ALIGN_RIGHT ? _width + SIDE_MARGIN
                                       : SIDE_MARGIN;
        for (std::size_t i = 0; i < _lines.size(); ++i) {
            const Line& line = _lines[i];
            SelectFont(line.font);
            // Only the first line's yOffset counts, and it shifts all lines alike because y
            // carries on. With line heights 30 and 20 and a yOffset of -5, y goes from 49 to 24,
            // then to 4.
            if (i == 0)
                y -= Math::round(float(line.lineHeight) * line.scale) + (_currentFont ? _currentFont->yOffset : 0);
            DrawLine(line.text, x, y, align, picture);
            if (i + 1 < _lines.size())
                y -= Math::round(float(_lines[i + 1].lineHeight) * _lines[i + 1].scale);
        }
    }
    // Taken before the expansion, which changes the image's size; SetSizes needs both the drawn
    // size and the stored one.
    int pictureWidth = texture->GetImage().width;
    int pictureHeight = texture->GetImage().height;
    Image::ExpandToPow2(texture->GetImage());
    texture->SetSizes(pictureWidth, pictureHeight, texture->GetImage().width, texture->GetImage().height);
    texture->Upload();
    return texture;
}

void MovieEditorTextResource::SelectFont(const std::string& fontName)
{
    _currentFontName = fontName;
    // May be null, in which case DrawLine draws nothing and the line's room stays blank.
    _currentFont = GetRenderDevice().FindFont(fontName);
}

void MovieEditorTextResource::DrawLine(const std::string& text, int x, int y, int align, RectangleTexture& target)
{
    if (_currentFont == nullptr)
        return;
    const DeviceFont& font = *_currentFont;
    if (align == ALIGN_CENTER)
        x -= MeasureText(text, font) / 2;
    else if (align == ALIGN_RIGHT)
        x -= MeasureText(text, font);
    Image source;
    // The scratch buffer holds the line's font picture for this line's glyphs.
    if (!CopyGlyphPicture(font, source))
        return;
    const float bitmapWidth = float(source.width);
    const float bitmapHeight = float(source.height);
    for (unsigned i = 0; i < text.length();) {
        // Utf8_ReadChar moves i past the whole character, which is why the loop header has no
        // increment.
        int code = int(utils::Utf8_ReadChar(text, i));
        if (IsSpaceCode(code)) {
            x += font.spaceWidth + font.track;
            continue;
        }
        // As the measure does: a character the font lacks takes no room.
        if (!font.IsCharSet(code))
            continue;
        // The character code indexes charOffsets directly, so the IsCharSet test has to come
        // before this lookup.
        const DeviceGlyph& glyph = font.chars[std::size_t(font.charOffsets[std::size_t(code)])];
        // Glyph edges are stored as fractions of the font picture: in one 256 wide, uLeft 0.25 and
        // uRight 0.3125 give columns 64 to 80. Top is the larger row number, because rows run from
        // the bottom up.
        int left = Math::round(bitmapWidth * glyph.uLeft);
        int bottom = Math::round(bitmapHeight * glyph.vBottom);
        int right = Math::round(bitmapWidth * glyph.uRight);
        int top = Math::round(bitmapHeight * glyph.vTop);
        ImageBuffer::BlendImage(source, target, left, bottom, right - left, top - bottom, x + glyph.A, y);
        // With A 1, B 8, C 1 and a track of 2, the glyph was drawn one column past x and the next
        // one starts 12 columns on.
        x += glyph.A + glyph.B + glyph.C + font.track;
    }
}
