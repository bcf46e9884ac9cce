/*
 * Builds text styles that stay fixed once handed out. One constructor derives the line height from
 * the font, the other takes finished values, and the With methods use them to make a copy that
 * differs in one property.
 */
#include "game/gui/text/TextFormat.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"

// A font 17 high with a heightScale of 1.2 gives 20.4, truncated to a line height of 20. The
// maximum width starts at 0, no limit.
TextFormat::TextFormat(const std::string& fontName, float fontScale, float heightScale, const std::string& align)
    : _fontName(fontName), _fontScale(fontScale),
      _lineHeight(static_cast<int>(float(GetRenderDevice().GetFontHeight(fontName)) * heightScale)), _dy(0),
      _align(align)
{
    // Checked only here: the other constructor, as the With methods use it, receives an alignment
    // copied from an existing format.
    ASSERT(align == "left" || align == "center" || align == "right");
}

TextFormat::TextFormat(const std::string& fontName, float fontScale, int lineHeight, int dy, const std::string& align,
                       int maxWidth)
    : _fontName(fontName), _fontScale(fontScale), _lineHeight(lineHeight), _dy(dy), _align(align), _maxWidth(maxWidth)
{
}

ObjectSmartPointer<TextFormat> TextFormat::WithFontName(const std::string& newFontName) const
{
    ASSERT_TEXT(GetRenderDevice().HasFont(newFontName), "Render::device.DoesFontExist(newFontName)");
    return ObjectSmartPointer<TextFormat>(new TextFormat(newFontName, _fontScale, _lineHeight, _dy, _align, _maxWidth));
}

ObjectSmartPointer<TextFormat> TextFormat::WithFontScale(float fontScale) const
{
    return ObjectSmartPointer<TextFormat>(new TextFormat(_fontName, fontScale, _lineHeight, _dy, _align, _maxWidth));
}

ObjectSmartPointer<TextFormat> TextFormat::WithDy(int dy) const
{
    return ObjectSmartPointer<TextFormat>(new TextFormat(_fontName, _fontScale, _lineHeight, dy, _align, _maxWidth));
}

ObjectSmartPointer<TextFormat> TextFormat::WithHeightScale(float heightScale) const
{
    ASSERT(_dy == 0);
    ObjectSmartPointer<TextFormat> format(new TextFormat(_fontName, _fontScale, heightScale, _align));
    // The measuring constructor knows no maximum width, so it is carried over by hand, before the
    // new format is shared.
    format->_maxWidth = _maxWidth;
    return format;
}

ObjectSmartPointer<TextFormat> TextFormat::WithMaxWidth(int maxWidth) const
{
    return ObjectSmartPointer<TextFormat>(new TextFormat(_fontName, _fontScale, _lineHeight, _dy, _align, maxWidth));
}
