/*
 * Holds the whole input in memory and moves one cursor over it for the part readers. Both
 * constructors normalise line ends before the first read, so positions and line numbers refer to
 * the normalised text. Checks that fail end in Fail, which adds the place to the message, passes
 * it to the reporter and throws if that returns.
 */
#include "game/storage/xml/reader/XmlInText.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureReport.h"
#include "game/core/files/FileWrapper.h"
#include "game/core/text/Int.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include <algorithm>
#include <cstdio>
#include <string>

XmlInText::XmlInText(const std::string& fileName) : _sourceName(fileName)
{
    ObjectSmartPointer<FileWrapper> file(new FileWrapper(fileName, "rb"));
    file->Seek(0, SEEK_END);
    long size = file->Tell();
    file->Seek(0, SEEK_SET);
    // A file this big is none of ours (a store replaced by something else):
    // reading it whole would take the memory and minutes, then fail anyway.
    if (size > MAX_FILE_SIZE) {
        REPORT_ERROR("The file " + fileName + " is too big to be read as XML: " + std::to_string(size) +
                     " bytes, more than " + std::to_string(MAX_FILE_SIZE));
        // If the report returns, the input is left as empty text.
        size = 0;
    }
    _text.resize(static_cast<std::size_t>(size));
    if (!_text.empty())
        file->Read(_text);
    NormalizeLineEnds();
}

XmlInText::XmlInText(const char* begin, const char* end) : _text(begin, end) { NormalizeLineEnds(); }

// Compacts the text in place; the write position never passes the read position. "a\r\n\rb"
// becomes "a\n\nb": the LF after the first CR is dropped, and the second CR gives a line feed of
// its own.
void XmlInText::NormalizeLineEnds()
{
    // CR LF and a lone CR both become LF.
    std::vector<char>::iterator to = _text.begin();
    bool afterReturn = false;
    for (std::vector<char>::iterator from = _text.begin(); from != _text.end(); ++from) {
        char c = *from;
        if (c == '\r') {
            *to++ = '\n';
            afterReturn = true;
            continue;
        }
        if (c == '\n' && afterReturn) {
            afterReturn = false;
            continue;
        }
        afterReturn = false;
        *to++ = c;
    }
    _text.erase(to, _text.end());
    _pos = 0;
    _linesCountedTo = 0;
    _linesBefore = 0;
    _isSevenBitEncoding = false;
}

void XmlInText::Skip(char c)
{
    XML_READ_EXPECT(this, GetCurrent() == c, std::string("'") + c + "'");
    Advance();
}

// Bytes that match are consumed before a later one fails, so the message describes the first byte
// that differs, not the start of the literal.
void XmlInText::Skip(const char* literal)
{
    for (const char* at = literal; *at != 0; ++at) {
        char c = *at;
        XML_READ_EXPECT(this, GetCurrent() == c, std::string("\"") + literal + "\"");
        Advance();
    }
}

int XmlInText::GetHexValue() const
{
    char c = GetCurrent();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Callers test IsHex first; Fail does not return, so no value is needed here.
    XML_READ_CHECK(this, false);
}

int XmlInText::GetDecValue() const
{
    char c = GetCurrent();
    if (c >= '0' && c <= '9')
        return c - '0';
    XML_READ_CHECK(this, false);
}

std::string XmlInText::GetString(std::size_t begin, std::size_t end) const
{
    if (!(begin <= end))
        Fail("Assertion failed", "begin.Get() <= end.Get()", __FILE__, __LINE__);
    return std::string(_text.data() + begin, _text.data() + end);
}

std::string XmlInText::ReadName()
{
    XML_READ_EXPECT(this, IsFirstNameLetter(), "a name (a letter, '_' or ':' first)");
    std::size_t begin = _pos;
    while (IsSecondNameLetter())
        Advance();
    return GetString(begin, _pos);
}

void XmlInText::SetSevenBitEncoding()
{
    XML_READ_CHECK(this, !_isSevenBitEncoding);
    _isSevenBitEncoding = true;
    std::size_t saved = _pos;
    // The cursor itself runs over the text, so that a failure names the offending byte and its
    // line; it is put back afterwards.
    for (_pos = 0; _pos < _text.size(); ++_pos) {
        // As a signed char a byte from 128 up is negative, which the first comparison catches.
        signed char c = static_cast<signed char>(_text[_pos]);
        XML_READ_EXPECT(this, 0 <= c && c <= 127, "a byte of 0-127 (the declared encoding is US-ASCII)");
    }
    _pos = saved;
}

int XmlInText::LineAt(std::size_t position) const
{
    // Elements ask in the order they are read: counting on from the last
    // answer keeps a whole file linear.
    std::size_t at = std::min(position, _text.size());
    // A position before the last answer cannot be counted on from, so counting restarts. In
    // "a\nb\nc" position 4 has two line feeds before it and gives 3; asking for position 2 next
    // recounts and gives 2.
    if (at < _linesCountedTo) {
        _linesCountedTo = 0;
        _linesBefore = 0;
    }
    _linesBefore += static_cast<int>(
        std::count(_text.begin() + static_cast<long>(_linesCountedTo), _text.begin() + static_cast<long>(at), '\n'));
    _linesCountedTo = at;
    return 1 + _linesBefore;
}

std::string XmlInText::Where() const
{
    std::string where = _sourceName.empty() ? std::string("XML text") : "file " + _sourceName;
    where = "\nin " + where + ", line " + IntToString(LineAt(_pos));
    // The innermost open element is the one an unclosed tag leaves open.
    if (!_openElements.empty()) {
        // Only positions are stored, so the name is cut from the text, which must not change while
        // elements are open.
        const OpenName& open = _openElements.back();
        where += "\ninside <" + std::string(_text.data() + open.begin, open.length) + ">, opened on line " +
                 IntToString(LineAt(open.begin));
    }
    return where;
}

std::string XmlInText::ContentExpected() const
{
    if (_openElements.empty())
        return "text or a tag";
    const OpenName& open = _openElements.back();
    return "text, a tag or the end tag </" + std::string(_text.data() + open.begin, open.length) + ">";
}

std::string XmlInText::DescribeCurrent() const
{
    if (_pos >= _text.size())
        return "the end of the text";
    char c = _text[_pos];
    if (c == '\n')
        return "a line feed";
    if (c == '\t')
        return "a tab";
    if (c == ' ')
        return "a blank";
    // Bytes from 128 up are negative here and fall through to the hexadecimal form, as do 127 and
    // the control bytes: 0xC3 splits into 12 and 3 and gives "C3".
    signed char s = static_cast<signed char>(c);
    if (s > ' ' && s < 127)
        return std::string("'") + c + "'";
    static const char HEX[] = "0123456789ABCDEF";
    unsigned char u = static_cast<unsigned char>(c);
    return std::string("the byte 0x") + HEX[u >> 4] + HEX[u & 15];
}

void XmlInText::Fail(const char* title, const std::string& text, const char* file, int line, const char* check) const
{
    std::string checkLine = check != nullptr ? std::string("\ncheck: ") + check : std::string();
    ReportAssertionFailure(FailureReport{title, text + Where() + checkLine, file, line});
    // XmlDocumentRead::Read catches this once the nested constructors have unwound.
    throw Abandoned();
}

void XmlInText::FailExpecting(const std::string& expected, const char* check, const char* file, int line) const
{
    // Describes the byte at the cursor, so a check must run before the cursor moves on.
    Fail("Error", "found " + DescribeCurrent() + " where " + expected + " was expected", file, line, check);
}
