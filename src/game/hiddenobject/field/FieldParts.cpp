/*
 * Keeps one unowned pointer to the installed parts, null until set.
 */
#include "game/hiddenobject/field/FieldParts.h"

namespace {

FieldParts* installedParts = nullptr;

} // namespace

FieldParts* GetFieldParts() { return installedParts; }

void SetFieldParts(FieldParts* parts) { installedParts = parts; }
