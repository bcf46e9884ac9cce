#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/xml/nodes/XmlUtil.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class FileWrapper;

// The writer of one XML file. The text collects in a buffer of a fixed size
// that goes to the file whenever it fills, and the rest when the writer is
// closed or released: a large document needs no memory of its size, and a
// fresh process no new pages for it. Every "<" that directly
// follows the ">" of a tag starts a new line indented by the current depth;
// nothing else breaks lines. Line feeds reach the file as CR LF.
class XmlOutText : public virtual Interface {
public:
    // Creates or empties the file at once.
    explicit XmlOutText(const std::string& fileName);
    // Writes the text and closes the file, unless Close did so already.
    ~XmlOutText() noexcept(false) override;
    void Close();

    // A byte of mark-up.
    void PutChar(char c) { Put(c, false); }
    void PutString(const std::string& text) { PutBytes(text.data(), text.size()); }
    void PutBytes(const char* data, std::size_t size) { Put(data, size, false); }
    // A byte of text content: a ">" in a text is not the end of a tag, so the
    // tag after it stays on the text's line.
    void PutDataChar(char c) { Put(c, true); }
    void PutData(const std::string& text) { PutData(text.data(), text.size()); }
    void PutData(const char* data, std::size_t size) { Put(data, size, true); }
    // A value with references for what may not stand as it is: "<", ">", "&"
    // and control bytes; in an attribute value also tab, line feed and '"'.
    void PutEscaped(std::string_view value, bool isAttributeValue);

    void IncreaseTab();
    void DecreaseTab();
    void BeginComment();
    void EndComment();
    // Records everything written so far as the declaration: at most once, and first.
    void SetDeclaration();

private:
    void Put(char c, bool isData)
    {
        ASSERT(XmlUtil::IsChar(c));
        if (c == '<' && _lastChar == '>' && !_isInComment && !_lastCharIsData) {
            Append('\n');
            _buffer.insert(_buffer.end(), static_cast<size_t>(_tabNumber), '\t');
        }
        Append(c);
        _lastChar = c;
        _lastCharIsData = isData;
    }
    void Put(const char* data, std::size_t size, bool isData)
    {
        for (std::size_t i = 0; i < size; ++i)
            Put(data[i], isData);
    }
    void Append(char c)
    {
        if (c == '\n')
            _buffer.push_back('\r');
        _buffer.push_back(c);
        if (_buffer.size() >= FLUSH_SIZE)
            FlushBuffer();
    }
    // Hands the buffer to the file and starts it again.
    void FlushBuffer();

    // The buffer's size before it goes to the file: a few pages, used again and again.
    static constexpr std::size_t FLUSH_SIZE = 64 * 1024;

    std::string _fileName;
    ObjectSmartPointer<FileWrapper> _file;
    std::vector<char> _buffer;
    // Bytes that have left the buffer, and those of them the file took.
    std::size_t _flushed = 0;
    std::size_t _written = 0;
    char _lastChar = 0;
    bool _lastCharIsData = false;
    int _tabNumber = 0;
    bool _isInComment = false;
    std::string _declaration;
};
