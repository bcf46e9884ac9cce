#pragma once
#include "game/hiddenobject/field/FieldParts.h"

#include <memory>

// The parts of a level as the program plays it: the level file's items,
// groups and targets (ISpyItems, ISpyGroups, ISpyTargets) and the penalty
// fish and bubbles (PenaltyLayer) at the level script's speeds.
class ProgramFieldParts : public FieldParts {
public:
    std::unique_ptr<FieldLevel> BuildLevel(ObjectWeakPointer<XmlElement> level,
                                           ObjectWeakPointer<XmlElement> itemCommon) override;
    std::unique_ptr<FieldPenaltyLayer> MakePenaltyLayer() override;
};

// Installs the program's parts for every field made from now on (SetFieldParts).
void InstallProgramFieldParts();
