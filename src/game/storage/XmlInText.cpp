/*
 * Holds a whole XML source in memory and serves it to the reading constructors through one
 * position, _pos. Both constructors load the text and normalize its line ends before anything is
 * read. Skip and ReadName then move the position forward, while Fail reports a problem with its
 * line number and ends the read by throwing Abandoned.
 */
#include "game/storage/XmlInText.h"

#include "game/core/FailureReport.h"
#include "game/core/FileWrapper.h"
#include "game/core/Int.h"
#include "game/core/ObjectSmartPointer.h"

#include <algorithm>
#include <cstdio>

XmlInText::XmlInText(const std::string& fileName) : _sourceName(fileName)
{
    ObjectSmartPointer<FileWrapper> file(new FileWrapper(fileName, "rb"));
    file->Seek(0, SEEK_END);
    long size = file->Tell();
    file->Seek(0, SEEK_SET);
    _text.resize(static_cast<std::size_t>(size));
    if (!_text.empty())
        file->Read(_text);
    NormalizeLineEnds();
}

XmlInText::XmlInText(const char* begin, const char* end) : _text(begin, end) { NormalizeLineEnds(); }

void XmlInText::NormalizeLineEnds()
{
    // CR LF and a lone CR both become LF.
    std::vector<char>::iterator to = _text.begin();
    bool afterReturn = false;
    // Rewrites the text in place; this works because the write position never passes the read
    // position.
    for (std::vector<char>::iterator from = _text.begin(); from != _text.end(); ++from) {
        char c = *from;
        if (c == '\r') {
            *to++ = '\n';
            afterReturn = true;
            continue;
        }
        // The CR has already put out a line feed, so one LF after it is dropped: "a\r\n\nb"
        // becomes "a\n\nb".
        if (c == '\n' && afterReturn) {
            afterReturn = false;
            continue;
        }
        afterReturn = false;
        *to++ = c;
    }
    _text.erase(to, _text.end());
    _pos = 0;
    _isSevenBitEncoding = false;
}

void XmlInText::Skip(char c)
{
    XML_READ_CHECK(this, GetCurrent() == c);
    Advance();
}

void XmlInText::Skip(const char* literal)
{
    for (; *literal != 0; ++literal)
        Skip(*literal);
}

// The digit's value, such as 12 for 'c' or 'C'; the position stays, so the caller has to advance.
int XmlInText::GetHexValue() const
{
    char c = GetCurrent();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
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
    XML_READ_CHECK(this, IsFirstNameLetter());
    std::size_t begin = _pos;
    // The position is still on the first letter, so IsSecondNameLetter must accept that one too.
    while (IsSecondNameLetter())
        Advance();
    return GetString(begin, _pos);
}

void XmlInText::SetSevenBitEncoding()
{
    XML_READ_CHECK(this, !_isSevenBitEncoding);
    _isSevenBitEncoding = true;
    std::size_t saved = _pos;
    // Checks the text from its start, not just the part ahead. Using _pos itself as the index
    // makes a failure report the line of the offending byte.
    for (_pos = 0; _pos < _text.size(); ++_pos) {
        // Bytes from 128 up turn negative here: 0xE9 becomes -23 and fails.
        signed char c = static_cast<signed char>(_text[_pos]);
        XML_READ_CHECK(this, 0 <= c && c <= 127);
    }
    _pos = saved;
}

void XmlInText::Fail(const char* title, const std::string& text, const char* file, int line) const
{
    std::size_t at = std::min(_pos, _text.size());
    int lineNumber = 1 + static_cast<int>(std::count(_text.begin(), _text.begin() + static_cast<long>(at), '\n'));
    std::string where = _sourceName.empty() ? std::string("XML text") : "file " + _sourceName;
    ReportAssertionFailure(FailureReport{title, text + "\nin " + where + ", line " + IntToString(lineNumber), file, line});
    throw Abandoned();
}
