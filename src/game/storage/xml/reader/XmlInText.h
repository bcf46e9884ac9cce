#pragma once
#include "game/core/objects/Interface.h"

#include <cstddef>
#include <string>
#include <vector>

// The reader's cursor over the whole input, line ends already turned into LF.
// Its checks name the input and the line, so that a broken file can be found.
class XmlInText : public virtual Interface {
public:
    // Returned at the end of the text; the normalised text holds no CR.
    static constexpr char END = 13;

    // The largest file read: far above any document of the program's own.
    static constexpr long MAX_FILE_SIZE = 64L * 1024 * 1024;

    explicit XmlInText(const std::string& fileName);
    // Text composed in memory, from begin to one past the last byte.
    XmlInText(const char* begin, const char* end);

    char GetCurrent() const { return _pos < _text.size() ? _text[_pos] : END; }
    // One byte of look-ahead.
    char GetNext() const { return _pos + 1 < _text.size() ? _text[_pos + 1] : END; }
    void Advance()
    {
        if (_pos < _text.size())
            ++_pos;
    }
    void Skip(char c);
    // The literal as a whole is named when one of its bytes does not match.
    void Skip(const char* literal);

    bool IsSpace() const { return IsSpaceByte(GetCurrent()); }
    static bool IsSpaceByte(char c) { return c == '\t' || c == '\n' || c == ' '; }
    bool IsQuote() const
    {
        char c = GetCurrent();
        return c == '"' || c == '\'';
    }
    bool IsFirstNameLetter() const
    {
        signed char c = static_cast<signed char>(GetCurrent());
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    }
    bool IsSecondNameLetter() const
    {
        signed char c = static_cast<signed char>(GetCurrent());
        return IsFirstNameLetter() || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
    bool IsFirstEncodingLetter() const
    {
        signed char c = static_cast<signed char>(GetCurrent());
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    bool IsEncodingLetter() const
    {
        signed char c = static_cast<signed char>(GetCurrent());
        return IsFirstEncodingLetter() || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
    }
    bool IsHex() const
    {
        char c = GetCurrent();
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    bool IsDec() const
    {
        char c = GetCurrent();
        return c >= '0' && c <= '9';
    }
    bool IsChar() const
    {
        signed char c = static_cast<signed char>(GetCurrent());
        return c < 0 || c >= 32 || c == '\t' || c == '\n';
    }

    int GetHexValue() const;
    int GetDecValue() const;

    std::size_t GetPosition() const { return _pos; }
    std::string GetString(std::size_t begin, std::size_t end) const;
    const char* GetData(std::size_t position) const { return _text.data() + position; }
    std::string ReadName();

    // Every byte of the text must be 0-127.
    void SetSevenBitEncoding();

    // Reports a failed check, naming the input, the line of the cursor and the
    // elements open there. It does not return: when the reporter does (an
    // exception is already on its way), reading is abandoned with
    // XmlInText::Abandoned.
    // A check's own text, when given, follows the place.
    [[noreturn]] void Fail(const char* title, const std::string& text, const char* file, int line,
                           const char* check = nullptr) const;
    // Reports input that breaks the syntax: what stands at the cursor, what
    // was expected there, then the check that found it.
    [[noreturn]] void FailExpecting(const std::string& expected, const char* check, const char* file, int line) const;

    // What stands at the cursor, for a message: "'<'", "a line feed", "the end of the text".
    std::string DescribeCurrent() const;
    // The elements being read, so that a failure can say where it is: the
    // name starts at nameBegin and runs nameLength bytes.
    void OpenElement(std::size_t nameBegin, std::size_t nameLength)
    {
        _openElements.push_back({nameBegin, nameLength});
    }
    void CloseElement() { _openElements.pop_back(); }
    // What may stand inside the open element: "text, a tag or the end tag </a>".
    std::string ContentExpected() const;
    const std::string& GetSourceName() const { return _sourceName; }
    // The line, from 1, of a position in the text.
    int LineAt(std::size_t position) const;

    struct Abandoned {};

    // Nesting of elements the reader accepts; deeper input would exhaust the stack.
    static constexpr int MAX_DEPTH = 1000;

private:
    void NormalizeLineEnds();

    struct OpenName {
        std::size_t begin;
        std::size_t length;
    };

    std::string Where() const;

    std::string _sourceName;
    std::vector<OpenName> _openElements;
    std::vector<char> _text;
    std::size_t _pos = 0;
    mutable std::size_t _linesCountedTo = 0;
    mutable int _linesBefore = 0;
    bool _isSevenBitEncoding = false;
};

// A check of the reader: the failure names the input and its line.
#define XML_READ_CHECK(in, expression)                                                                                 \
    do {                                                                                                               \
        if (!(expression))                                                                                             \
            (in)->Fail("Assertion failed", #expression, __FILE__, __LINE__);                                           \
    } while (0)

// A check of the input's syntax: the failure says what was found and what
// was expected (a text such as "'>'" or "a name"), then the check.
#define XML_READ_EXPECT(in, expression, expected)                                                                      \
    do {                                                                                                               \
        if (!(expression))                                                                                             \
            (in)->FailExpecting((expected), #expression, __FILE__, __LINE__);                                          \
    } while (0)
