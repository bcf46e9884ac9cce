#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlOutText;

// The "<?xml ...?>" line; a document built by the program has none.
class XmlDeclaration : public virtual Interface {
public:
    virtual void Write(ObjectWeakPointer<XmlOutText> out);

    void SetPresent();
    void SetEncodingName(const std::string& name);
    const std::string& GetEncodingName() const { return _encodingName; }

protected:
    bool _doesDeclarationPresent = false;
    std::string _encodingName;
};
