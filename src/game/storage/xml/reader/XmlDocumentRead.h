#pragma once
#include "game/storage/xml/document/XmlDocument.h"

#include <string>

class XmlInText;

// A document read whole from a file or from text in memory. Broken input is
// reported with the name of the file and the line.
class XmlDocumentRead : public XmlDocument {
public:
    explicit XmlDocumentRead(const std::string& fileName);
    XmlDocumentRead(const char* begin, const char* end);

private:
    void Read(ObjectSmartPointer<XmlInText> in);
};
