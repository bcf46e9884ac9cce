/*
 * Reads one element by recursive descent and writes it back in the form it had. The constructor
 * takes the start tag and, unless that ends in "/>", calls ReadContent, which builds a child for
 * each comment, nested element or text until it meets an end tag. The constructor then takes that
 * end tag and compares the names. Every step moves the one reading position held by XmlInText, so
 * the calls must keep the order of the grammar.
 */
#include "game/storage/XmlElementRead.h"

#include "game/storage/XmlAttributeRead.h"
#include "game/storage/XmlComment.h"
#include "game/storage/XmlInText.h"
#include "game/storage/XmlOutText.h"
#include "game/storage/XmlTextRead.h"

XmlElementRead::XmlElementRead(ObjectWeakPointer<XmlInText> inPointer, int depth)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    // Depth grows by one with each nested element, so this bounds the recursion between the
    // constructor and ReadContent.
    XML_READ_CHECK(in, depth < in->MAX_DEPTH);
    in->Skip('<');
    SetName(in->ReadName());
    ReadNames readNames;
    while (in->GetCurrent() != '>' && in->GetCurrent() != '/') {
        // One blank, by far the most usual space, is kept as no space object at all.
        std::size_t spaceBegin = in->GetPosition();
        ObjectSmartPointer<XmlSpaceRead> space;
        bool isSingleBlank = in->GetCurrent() == ' ' && !in->IsSpaceByte(in->GetNext());
        if (isSingleBlank)
            in->Advance();
        else
            space = ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(inPointer));
        // White space before the end of the tag belongs to no attribute: in "<a b="1" />" the
        // second blank is kept here.
        if (in->GetCurrent() == '>' || in->GetCurrent() == '/') {
            _spaceBeforeClose = isSingleBlank ? ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(' ')) : space;
            break;
        }
        // The attribute gets the start of its leading space so that it can keep its whole source
        // text when the form is unusual.
        AddReadAttribute(ObjectSmartPointer<XmlAttribute>(new XmlAttributeRead(inPointer, spaceBegin, isSingleBlank)), *in, readNames);
    }
    if (in->GetCurrent() == '/') {
        _isEmptyElement = true;
        in->Skip('/');
        in->Skip('>');
        return;
    }
    in->Skip('>');
    ReadContent(inPointer, depth);
    in->Skip("</");
    std::string endName = in->ReadName();
    // For "<a><b></a>" the failure comes while reading b, which meets the end tag first.
    if (endName != NameRef()) {
        in->Fail("Error",
                 "\xC8\xEC\xFF\x20\xE7\xE0\xEA\xF0\xFB\xE2\xE0\xFE\xF9\xE5\xE3\xEE\x20\xF2\xE5\xE3\xE0\x20" + endName +
                     "\n" +
                     "\xED\xE5\x20\xF1\xEE\xEE\xF2\xE2\xE5\xF2\xF1\xF2\xE2\xF3\xE5\xF2\x20\xE8\xEC\xE5\xED\xE8\x20\xEE\xF2"
                     "\xEA\xF0\xFB\xE2\xE0\xFE\xF9\xE5\xE3\xEE\x20\xF2\xE5\xE3\xE0\x20" +
                     NameRef(),
                 __FILE__, __LINE__);
    }
    if (in->IsSpace())
        _endTagSpace = ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(inPointer));
    in->Skip('>');
}

void XmlElementRead::ReadContent(ObjectWeakPointer<XmlInText> inPointer, int depth)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    for (;;) {
        if (in->GetCurrent() == '<') {
            char next = in->GetNext();
            // The position stays on the "</", which the constructor skips.
            if (next == '/')
                return;
            if (next == '!')
                AddChildNode(ObjectSmartPointer<XmlNode>(new XmlComment(inPointer)));
            else
                AddChildNode(ObjectSmartPointer<XmlNode>(new XmlElementRead(inPointer, depth + 1)));
        } else if (!in->IsChar()) {
            XML_READ_CHECK(in, false);
        } else {
            AddChildNode(ObjectSmartPointer<XmlNode>(new XmlTextRead(inPointer)));
        }
    }
}

void XmlElementRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    XmlOutText* text = XmlUtil::Raw(out);
    text->PutChar('<');
    text->PutString(GetName());
    WriteAttributes(out);
    if (_spaceBeforeClose != NULL)
        _spaceBeforeClose->Write(out);
    // An element read as "<a></a>" keeps its end tag even without children.
    if (_isEmptyElement && !HasChildren()) {
        text->PutString("/>");
    } else {
        text->PutChar('>');
        WriteChildren(out);
        text->PutString("</");
        text->PutString(NameRef());
        if (_endTagSpace != NULL)
            _endTagSpace->Write(out);
        text->PutChar('>');
    }
    Visit();
}
