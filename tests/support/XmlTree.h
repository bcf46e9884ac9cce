/*
 * Takes XML from text to a parsed document and from a document or bare element back to the bytes
 * written, so that tests can compare the two.
 */
#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/document/XmlDocument.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/nodes/XmlText.h"
#include "support/TempDir.h"
#include "support/XmlDescribe.h"

#include <string>

// The reader gets the range from first byte to one past the last, without the terminating null.
inline ObjectSmartPointer<XmlDocumentRead> ReadText(const std::string& text)
{
    return ObjectSmartPointer<XmlDocumentRead>(new XmlDocumentRead(text.data(), text.data() + text.size()));
}

// The bytes the writer puts on disk for the document.
inline std::string WrittenText(ObjectWeakPointer<XmlDocument> document)
{
    TempDir dir;
    std::string file = dir.File("out.xml");
    {
        ObjectSmartPointer<XmlOutText> out(new XmlOutText(file));
        document->Write(ObjectWeakPointer<XmlOutText>(out));
        // Closed before the file is read back, so that the read sees the whole output.
        out->Close();
    }
    return TempDir::Read(file);
}

inline std::string WrittenText(ObjectSmartPointer<XmlElement> root)
{
    // The writer works on documents, so the element becomes the root of one.
    ObjectSmartPointer<XmlDocument> document(new XmlDocument(root));
    return WrittenText(ObjectWeakPointer<XmlDocument>(document));
}
