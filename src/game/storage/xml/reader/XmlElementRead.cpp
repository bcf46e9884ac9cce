/*
 * Reads an element with its attributes and content by recursive descent and writes it back with
 * its tags spaced as before. The constructor handles the tags and leaves what lies between them to
 * ReadContent, which builds child elements through the same constructor, one level deeper. Each
 * element remembers its line and an index into a name table shared by all elements read, from
 * which Place makes its message.
 */
#include "game/storage/xml/reader/XmlElementRead.h"

#include "game/storage/xml/reader/XmlAttributeRead.h"
#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/reader/XmlPlacedElement.h"
#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/reader/XmlTextRead.h"

#include <string>
#include <vector>

namespace {

// The names of the inputs elements were read from; 0 stands for text read
// from memory and for a name past the table's reach.
std::vector<std::string>& SourceNames()
{
    // Slot 0 is filled from the start, so a real name gets an index of 1 or more.
    static std::vector<std::string> names(1);
    return names;
}

std::uint16_t SourceIndex(const std::string& name)
{
    if (name.empty())
        return 0;
    std::vector<std::string>& names = SourceNames();
    // The last input is asked for again by every element of one document.
    for (std::size_t i = names.size(); i-- > 1;) {
        if (names[i] == name)
            return static_cast<std::uint16_t>(i);
    }
    // The index must fit 16 bits: the last name stored gets 65535, and later ones share 0.
    if (names.size() > UINT16_MAX)
        return 0;
    names.push_back(name);
    return static_cast<std::uint16_t>(names.size() - 1);
}

} // namespace

std::string XmlElementRead::PlaceOf(std::uint16_t source, std::int32_t line)
{
    std::string name = source == 0 ? std::string("XML text") : "file " + SourceNames()[source];
    return "\nin " + name + ", line " + std::to_string(line);
}

std::string XmlElementRead::Place() const { return PlaceOf(_source, _line); }

ObjectSmartPointer<XmlNode> XmlElementRead::Clone()
{
    return ObjectSmartPointer<XmlNode>(
        new XmlPlacedElement(ObjectWeakPointer<XmlElement>(static_cast<XmlElement*>(this)), _source, _line));
}

XmlElementRead::XmlElementRead(ObjectWeakPointer<XmlInText> inPointer, int depth)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    // The outermost element has depth 0, so 1000 levels pass and the next is refused before its
    // recursion goes on.
    if (depth >= in->MAX_DEPTH)
        in->Fail("Error", "more than " + std::to_string(in->MAX_DEPTH) + " elements nested in one another", __FILE__,
                 __LINE__, "depth < in->MAX_DEPTH");
    in->Skip('<');
    std::size_t nameBegin = in->GetPosition();
    SetName(in->ReadName());
    // Registered by position so that failure messages can name it. Both normal ways out of this
    // constructor must call CloseElement, or the parent's messages would name this element.
    in->OpenElement(nameBegin, NameRef().size());
    _source = SourceIndex(in->GetSourceName());
    _line = in->LineAt(nameBegin);
    ReadNames readNames;
    while (in->GetCurrent() != '>' && in->GetCurrent() != '/') {
        // END is neither '>' nor '/', so the loop condition alone would not stop at the end of the
        // text.
        XML_READ_EXPECT(in, in->GetCurrent() != in->END, "'>' to close the start tag <" + NameRef() + ">");
        // One blank, by far the most usual space, is kept as no space object at all.
        std::size_t spaceBegin = in->GetPosition();
        ObjectSmartPointer<XmlSpaceRead> space;
        bool isSingleBlank = in->GetCurrent() == ' ' && !in->IsSpaceByte(in->GetNext());
        if (isSingleBlank)
            in->Advance();
        else
            space = ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(inPointer));
        XML_READ_EXPECT(in, in->GetCurrent() != in->END, "'>' to close the start tag <" + NameRef() + ">");
        if (in->GetCurrent() == '>' || in->GetCurrent() == '/') {
            // The blank was skipped without an object above; here no attribute follows to imply
            // it, so one is made.
            _spaceBeforeClose = isSingleBlank ? ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(' ')) : space;
            break;
        }
        // Gets spaceBegin rather than the space object, since an attribute in unusual form keeps
        // its white space within its own text.
        AddReadAttribute(ObjectSmartPointer<XmlAttribute>(new XmlAttributeRead(inPointer, spaceBegin, isSingleBlank)),
                         *in, readNames);
    }
    if (in->GetCurrent() == '/') {
        _isEmptyElement = true;
        in->Skip('/');
        in->Skip('>');
        in->CloseElement();
        return;
    }
    in->Skip('>');
    ReadContent(inPointer, depth);
    in->Skip("</");
    std::string endName = in->ReadName();
    if (endName != NameRef()) {
        in->Fail("Error", "found the end tag </" + endName + "> where </" + NameRef() + "> was expected", __FILE__,
                 __LINE__);
    }
    if (in->IsSpace())
        _endTagSpace = ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(inPointer));
    in->Skip('>');
    in->CloseElement();
}

void XmlElementRead::ReadContent(ObjectWeakPointer<XmlInText> inPointer, int depth)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    for (;;) {
        if (in->GetCurrent() == '<') {
            char next = in->GetNext();
            if (next == '/')
                return;
            // With any other byte after '<' an element is tried, so "<?" fails in its ReadName.
            if (next == '!')
                AddChildNode(ObjectSmartPointer<XmlNode>(new XmlComment(inPointer)));
            else
                AddChildNode(ObjectSmartPointer<XmlNode>(new XmlElementRead(inPointer, depth + 1)));
        } else if (!in->IsChar()) {
            // Reached at the end of the text or at a control byte; the check always fails, so the
            // loop cannot spin here.
            XML_READ_EXPECT(in, false, in->ContentExpected());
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
    // An element read as <a/> that has gained children needs both tags; one read as <a></a> keeps
    // them even when empty.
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
