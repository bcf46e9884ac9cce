#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/xml/nodes/XmlDeclaration.h"
#include "game/storage/xml/reader/XmlEqRead.h"
#include "game/storage/xml/reader/XmlSpaceRead.h"

class XmlInText;

// The declaration as read, with its spacing and quotes. Reading it also applies
// the seven-bit rule of the encoding "us-ascii".
class XmlDeclarationRead : public XmlDeclaration {
public:
    explicit XmlDeclarationRead(ObjectWeakPointer<XmlInText> in);

    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    ObjectSmartPointer<XmlSpaceRead> _spaceBeforeVersion;
    ObjectSmartPointer<XmlEqRead> _versionEq;
    char _versionQuote = '"';
    ObjectSmartPointer<XmlSpaceRead> _spaceBeforeEncoding;
    ObjectSmartPointer<XmlEqRead> _encodingEq;
    char _encodingQuote = '"';
    ObjectSmartPointer<XmlSpaceRead> _spaceBeforeEnd;
};
