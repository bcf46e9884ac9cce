#include "game/hiddenobject/field/IFieldLevel.h"

namespace {

IFieldParts* installedParts = nullptr;

} // namespace

IFieldParts* GetFieldParts() { return installedParts; }

void SetFieldParts(IFieldParts* parts) { installedParts = parts; }
