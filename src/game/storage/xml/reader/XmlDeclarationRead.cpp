/*
 * Reads the optional declaration at the start of the text into its parts and writes it back from
 * them. The constructor keeps spaces, "=" signs and quotes in members that stay null or at their
 * default where the input had none, and Write walks them in the same order. Whatever was read, the
 * constructor ends by testing the encoding name, which may switch the input to its seven-bit
 * check.
 */
#include "game/storage/xml/reader/XmlDeclarationRead.h"

#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/document/XmlOutText.h"

XmlDeclarationRead::XmlDeclarationRead(ObjectWeakPointer<XmlInText> inPointer)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    // Without "<?" at position 0 nothing is consumed; with it the rest must follow, so "<?abc"
    // fails in Skip.
    if (in->GetPosition() == 0 && in->GetCurrent() == '<' && in->GetNext() == '?') {
        SetPresent();
        in->Skip("<?xml");
        _spaceBeforeVersion = ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(inPointer));
        in->Skip("version");
        _versionEq = ObjectSmartPointer<XmlEqRead>(new XmlEqRead(inPointer));
        XML_READ_EXPECT(in, in->IsQuote(), "a quote (\" or ') to open the version");
        _versionQuote = in->GetCurrent();
        in->Advance();
        in->Skip("1.0");
        XML_READ_EXPECT(in, in->GetCurrent() == _versionQuote,
                        std::string("the closing quote ") + _versionQuote + " of the version");
        in->Advance();
        if (in->GetCurrent() != '?') {
            // The space is read before it is known what it precedes: the next byte, '?' or the
            // start of "encoding", decides which member takes it.
            ObjectSmartPointer<XmlSpaceRead> space(new XmlSpaceRead(inPointer));
            if (in->GetCurrent() == '?') {
                _spaceBeforeEnd = space;
            } else {
                _spaceBeforeEncoding = space;
                in->Skip("encoding");
                _encodingEq = ObjectSmartPointer<XmlEqRead>(new XmlEqRead(inPointer));
                XML_READ_EXPECT(in, in->IsQuote(), "a quote (\" or ') to open the encoding");
                _encodingQuote = in->GetCurrent();
                in->Advance();
                XML_READ_EXPECT(in, in->IsFirstEncodingLetter(), "an encoding name (a letter first)");
                std::size_t begin = in->GetPosition();
                while (in->IsEncodingLetter())
                    in->Advance();
                XML_READ_EXPECT(in, in->GetCurrent() == _encodingQuote,
                                std::string("the closing quote ") + _encodingQuote + " of the encoding");
                std::string name = in->GetString(begin, in->GetPosition());
                in->Advance();
                SetEncodingName(name);
                if (in->IsSpace())
                    _spaceBeforeEnd = ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(inPointer));
            }
        }
        in->Skip("?>");
    }
    // Only a copy is lowered, so "US-ASCII" matches and is still written in its own case.
    std::string lowered = _encodingName;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (lowered == "us-ascii")
        in->SetSevenBitEncoding();
}

void XmlDeclarationRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    if (!_doesDeclarationPresent)
        return;
    XmlOutText* text = XmlUtil::Raw(out);
    text->PutString("<?xml");
    _spaceBeforeVersion->Write(out);
    text->PutString("version");
    _versionEq->Write(out);
    text->PutChar(_versionQuote);
    text->PutString("1.0");
    text->PutChar(_versionQuote);
    // Guards the two pointers below, which the constructor sets only when it reads an encoding.
    if (_encodingName != "") {
        _spaceBeforeEncoding->Write(out);
        text->PutString("encoding");
        _encodingEq->Write(out);
        text->PutChar(_encodingQuote);
        text->PutString(_encodingName);
        text->PutChar(_encodingQuote);
    }
    if (_spaceBeforeEnd != NULL)
        _spaceBeforeEnd->Write(out);
    text->PutString("?>");
    text->SetDeclaration();
}
