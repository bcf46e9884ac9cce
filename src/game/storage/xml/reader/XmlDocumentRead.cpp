/*
 * Builds a document by running the part readers one after another over a single shared cursor,
 * from a file or from memory. Each reader starts where the one before it stopped, so their order
 * is the order of the text.
 */
#include "game/storage/xml/reader/XmlDocumentRead.h"

#include "game/storage/xml/document/XmlArena.h"
#include "game/storage/xml/reader/XmlDeclarationRead.h"
#include "game/storage/xml/reader/XmlElementRead.h"
#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/reader/XmlMiscRead.h"

XmlDocumentRead::XmlDocumentRead(const std::string& fileName)
{
    Read(ObjectSmartPointer<XmlInText>(new XmlInText(fileName)));
}

XmlDocumentRead::XmlDocumentRead(const char* begin, const char* end)
{
    Read(ObjectSmartPointer<XmlInText>(new XmlInText(begin, end)));
}

void XmlDocumentRead::Read(ObjectSmartPointer<XmlInText> in)
{
    ObjectWeakPointer<XmlInText> cursor(in);
    XmlArena::Scope arena;
    try {
        // Has to come first: a declaration is recognised only at position 0.
        _declaration = ObjectSmartPointer<XmlDeclaration>(new XmlDeclarationRead(cursor));
        _prolog = ObjectSmartPointer<XmlMisc>(new XmlMiscRead(cursor));
        _root = ObjectSmartPointer<XmlElement>(new XmlElementRead(cursor));
        _epilog = ObjectSmartPointer<XmlMisc>(new XmlMiscRead(cursor));
        // Whatever XmlMiscRead leaves unread after the root is reported here.
        XML_READ_EXPECT(in, in->GetCurrent() == in->END, "the end of the text after the root element");
    } catch (const XmlInText::Abandoned&) {
        // The reporter let the failure pass (another exception is on its way):
        // the document stays without a root.
        _root = ObjectSmartPointer<XmlElement>();
    }
}
