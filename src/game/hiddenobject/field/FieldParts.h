#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/hiddenobject/field/FieldLevel.h"
#include "game/hiddenobject/field/FieldPenaltyLayer.h"

#include <memory>

class XmlElement;

// What builds a level's items, groups and targets and the penalty layer. The
// program installs the real parts; tests install doubles.
class FieldParts {
public:
    virtual ~FieldParts() = default;
    // From the level file's root element "level" and the settings' "itemCommon".
    virtual std::unique_ptr<FieldLevel> BuildLevel(ObjectWeakPointer<XmlElement> level,
                                                   ObjectWeakPointer<XmlElement> itemCommon) = 0;
    virtual std::unique_ptr<FieldPenaltyLayer> MakePenaltyLayer() = 0;
};

// The parts in force; nullptr until installed (a field made then is an error).
FieldParts* GetFieldParts();
// Not owned; they must outlive the fields made with them.
void SetFieldParts(FieldParts* parts);
