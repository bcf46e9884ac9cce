#include "game/storage/xml/document/XmlOutText.h"

#include "game/core/files/FileFailureText.h"
#include "game/core/files/FileWrapper.h"
#include "game/storage/xml/document/XmlDocument.h"

XmlOutText::XmlOutText(const std::string& fileName) : _fileName(fileName)
{
    // Binary: the writer makes its own CR LF line ends.
    _file = ObjectSmartPointer<FileWrapper>(new FileWrapper(fileName, "wb"));
    // Room for a full buffer and the tabs of the line that fills it.
    _buffer.reserve(2 * FLUSH_SIZE);
}

void XmlOutText::FlushBuffer()
{
    // After a short write the file gets nothing more; the text is still
    // counted, so that the report at the close says how much was to be written.
    if (_file != NULL && _written == _flushed)
        _written += _file->WriteSome(_buffer.data(), _buffer.size());
    _flushed += _buffer.size();
    _buffer.clear();
}

XmlOutText::~XmlOutText() noexcept(false) { Close(); }

void XmlOutText::Close()
{
    ASSERT(_tabNumber == 0);
    ASSERT(!_isInComment);
    if (_file == NULL)
        return;
    // Taken out first: whatever happens below, the file is closed once.
    ObjectSmartPointer<FileWrapper> file = _file;
    _file = ObjectSmartPointer<FileWrapper>();
    if (XmlDocument::SaveStepFails(XmlDocument::SAVE_WRITE_NEW)) {
        // As a full disk would: part of the text, then the short-write report.
        std::vector<char> part(_buffer.begin(), _buffer.begin() + static_cast<long>(_buffer.size() / 2));
        if (!part.empty())
            file->Write(part);
        file = ObjectSmartPointer<FileWrapper>();
        REPORT_ERROR(FileFailureText::Writing(_fileName, _flushed + _buffer.size(), _written + part.size(), 0));
        return;
    }
    _file = file;
    FlushBuffer();
    _file = ObjectSmartPointer<FileWrapper>();
    if (_written != _flushed)
        REPORT_ERROR(file->DescribeShortWrite(_flushed, _written));
}

void XmlOutText::PutEscaped(std::string_view value, bool isAttributeValue)
{
    for (char c : value) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 && (isAttributeValue || (c != '\t' && c != '\n')))
            PutData(XmlUtil::CharReference(c));
        else if (c == '<')
            PutData("&lt;");
        else if (c == '>')
            PutData("&gt;");
        else if (c == '&')
            PutData("&amp;");
        else if (c == '"' && isAttributeValue)
            PutData("&quot;");
        else
            PutDataChar(c);
    }
}

void XmlOutText::IncreaseTab()
{
    ASSERT(_tabNumber >= 0);
    ++_tabNumber;
    ASSERT(_tabNumber > 0);
}

void XmlOutText::DecreaseTab()
{
    ASSERT(_tabNumber > 0);
    --_tabNumber;
    ASSERT(_tabNumber >= 0);
}

void XmlOutText::BeginComment()
{
    ASSERT(!_isInComment);
    _isInComment = true;
}

void XmlOutText::EndComment()
{
    ASSERT(_isInComment);
    _isInComment = false;
}

void XmlOutText::SetDeclaration()
{
    ASSERT(_declaration == "");
    // First: nothing has gone to the file yet.
    ASSERT(_flushed == 0);
    _declaration.assign(_buffer.begin(), _buffer.end());
    ASSERT(_declaration != "");
}
