#include "game/media/fonts/BitmapFont.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/files/Files.h"
#include "game/core/text/String.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/textures/OldTexture.h"
#include "platform/win32/files/FileSystem.h"

#include <cstdio>
#include <memory>

namespace {

const int SPACE = 32;
const int SPACE_WIDTH_DIVISOR = 4;

// Reads the metrics file line by line; every failed check names the file and
// the line, so a broken font is found at once.
class MetricsReader {
public:
    explicit MetricsReader(const std::string& fileName) : _fileName(fileName) {}

    bool Open()
    {
        // Text mode: a table saved with Windows line ends reads as any other.
        _file = win32::OpenFile(_fileName, "rt");
        Check(_file != NULL, "f != NULL");
        return _file != NULL;
    }

    // False after the reader's own failed check (when the reporter goes on).
    bool Close()
    {
        std::FILE* file = _file;
        _file = NULL;
        return Check(std::fclose(file) == 0, "fclose(f) == 0");
    }

    ~MetricsReader()
    {
        if (_file)
            std::fclose(_file);
    }
    MetricsReader(const MetricsReader&) = delete;
    MetricsReader& operator=(const MetricsReader&) = delete;

    std::string& NextLine()
    {
        ++_lineNumber;
        // The line reader's own check (a carriage return that no line feed
        // follows) knows nothing of the file: the report is to say which line.
        FailureContext context(_fileName + ", line " + std::to_string(_lineNumber));
        _line = String::ReadLine(_file);
        return _line;
    }

    bool Check(bool condition, const std::string& expression) const
    {
        ASSERT_TEXT(condition, expression + "\n" + _fileName + ", line " + std::to_string(_lineNumber));
        return condition;
    }

    // A header line: the label, then the number up to the end of the line.
    bool ReadHeader(const char* label, int& value)
    {
        std::string& line = NextLine();
        if (!Check(String::IsHeadCut(line, label),
                   std::string("String::IsHeadCut(\"") + line + "\", \"" + label + "\")"))
            return false;
        return Check(std::sscanf(line.c_str(), "%d", &value) == 1, "a number after \"" + std::string(label) + "\"");
    }

    // One field of a glyph line: the label, the number, ";". Leaves the rest
    // of the line in rest.
    bool ReadField(std::string& rest, const char* label, int& value)
    {
        if (!Check(String::IsHeadCut(rest, label),
                   std::string("String::IsHeadCut(\"") + rest + "\", \"" + label + "\")"))
            return false;
        std::string::size_type semiPos = rest.find(';');
        if (!Check(semiPos != std::string::npos, "semiPos != std::string::npos"))
            return false;
        std::string number = rest.substr(0, semiPos);
        rest.erase(0, semiPos + 1);
        return Check(std::sscanf(number.c_str(), "%d", &value) == 1, "a number after \"" + std::string(label) + "\"");
    }

private:
    std::string _fileName;
    std::FILE* _file = NULL;
    std::string _line;
    int _lineNumber = 0;
};

bool IsPowerOfTwo(int side) { return (side & (side - 1)) == 0; }

// The picture gives its device texture back with its last font (or at once
// when the font fails to load).
void DeleteFontTexture(OldTexture* texture)
{
    texture->Release();
    delete texture;
}

} // namespace

BitmapFont::BitmapFont(const std::string& name, int track, int spaceSize, const std::string& folder)
    : _name(name), _spacing(track)
{
    std::shared_ptr<OldTexture> texture(new OldTexture(), DeleteFontTexture);
    LoadImageFile(texture->GetImage(), folder + name + ".png");
    texture->SetLinearFilter(true);
    const int bitmapWidth = texture->GetImage().width;
    const int bitmapHeight = texture->GetImage().height;
    // Font pictures must have power-of-two sides on every device.
    ASSERT(bitmapWidth > 0);
    ASSERT((bitmapWidth & (bitmapWidth - 1)) == 0);
    ASSERT(bitmapHeight > 0);
    ASSERT((bitmapHeight & (bitmapHeight - 1)) == 0);
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || !IsPowerOfTwo(bitmapWidth) || !IsPowerOfTwo(bitmapHeight))
        return;
    texture->Upload();
    ReadMetrics(folder + name + ".txt", bitmapWidth, bitmapHeight);
    _texture = texture;
    _spaceWidth = spaceSize >= 1 ? spaceSize : _fontHeight / SPACE_WIDTH_DIVISOR;
}

void BitmapFont::ReadMetrics(const std::string& fileName, int bitmapWidth, int bitmapHeight)
{
    MetricsReader reader(fileName);
    if (!reader.Open())
        return;
    int ascent = 0, descent = 0, height = 0, xOffset = 0, yOffset = 0, numChars = 0;
    bool read = reader.ReadHeader("ascent = ", ascent) &&
                reader.Check(0 < ascent && ascent <= bitmapHeight, "0 < value && value <= bitmapHeight") &&
                reader.ReadHeader("descent = ", descent) &&
                reader.Check(0 <= descent && descent < bitmapHeight, "0 <= value && value < bitmapHeight") &&
                reader.ReadHeader("height = ", height) &&
                reader.Check(0 < height && height <= bitmapHeight, "0 < value && value <= bitmapHeight") &&
                reader.ReadHeader("xOffset = ", xOffset) &&
                reader.Check(0 <= xOffset && xOffset < bitmapWidth, "0 <= value && value < bitmapWidth") &&
                reader.ReadHeader("yOffset = ", yOffset) &&
                reader.Check(0 <= yOffset && yOffset < bitmapHeight, "0 <= value && value < bitmapHeight") &&
                reader.ReadHeader("numChars = ", numChars) && reader.Check(numChars > 0, "value > 0");
    if (!read)
        return;
    _fontHeight = height;
    _yOffset = yOffset;
    if (!reader.Check(_fontHeight == ascent + descent + 2 * _yOffset, "_fontHeight == ascent + descent + 2 * _yOffset"))
        return;
    charInfo.reserve(static_cast<size_t>(numChars));

    const std::string inWidth = "-bitmapWidth < value && value < bitmapWidth";
    for (int n = 0; n < numChars; ++n) {
        std::string rest = reader.NextLine();
        CharInfo glyph{};
        int a = 0, b = 0, c = 0, x = 0, y = 0;
        bool ok = reader.ReadField(rest, "char = ", glyph.code) && reader.Check(glyph.code >= 0, "value >= 0") &&
                  reader.Check(glyph.code != SPACE, "value != 32") && reader.ReadField(rest, " A = ", a) &&
                  reader.Check(-bitmapWidth < a && a < bitmapWidth, inWidth) && reader.ReadField(rest, " B = ", b) &&
                  reader.Check(0 < b && b < bitmapWidth, "0 < value && value < bitmapWidth") &&
                  reader.ReadField(rest, " C = ", c) && reader.Check(-bitmapWidth < c && c < bitmapWidth, inWidth) &&
                  reader.ReadField(rest, " x = ", x) && reader.Check(-bitmapWidth < x && x < bitmapWidth, inWidth) &&
                  reader.ReadField(rest, " y = ", y) &&
                  reader.Check(0 < y && y < bitmapHeight, "0 < value && value < bitmapHeight") &&
                  reader.Check(rest == " ", "\"" + rest + "\" == \" \"");
        if (!ok)
            return;
        glyph.a = a - xOffset;
        glyph.bWidth = b + 2 * xOffset;
        glyph.c = c - xOffset;
        glyph.x = x;
        // The file counts from the picture's top; pictures are kept bottom row first.
        glyph.y = bitmapHeight - 2 * _yOffset - y - descent - 1;
        // A cell outside the picture would be drawn from texels that are not the glyph's.
        bool inside = reader.Check(glyph.x >= 0, "i->x >= 0") &&
                      reader.Check(glyph.x + glyph.bWidth <= bitmapWidth, "i->x + i->bWidth <= bitmapWidth") &&
                      reader.Check(glyph.y >= 0, "i->y >= 0") &&
                      reader.Check(glyph.y + _fontHeight <= bitmapHeight, "i->y + _fontHeight <= bitmapHeight");
        if (!inside)
            return;
        charInfo.push_back(glyph);
    }
    std::string& last = reader.NextLine();
    if (!reader.Check(last.empty(), "\"" + last + "\" == \"\""))
        return;
    if (!reader.Close())
        return;
    _fontHeight -= 2 * _yOffset;
}

void BitmapFont::GetCharInfo(int index, int& code, int& a, int& bWidth, int& c, int& x, int& y) const
{
    ASSERT(index >= 0);
    ASSERT(index < (int)charInfo.size());
    if (index < 0 || index >= static_cast<int>(charInfo.size()))
        return;
    const CharInfo& info = charInfo[static_cast<size_t>(index)];
    code = info.code;
    a = info.a;
    bWidth = info.bWidth;
    c = info.c;
    x = info.x;
    y = info.y;
}
