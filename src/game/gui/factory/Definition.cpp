/*
 * Checks that a definition is given an element, and stores nothing from it.
 */
#include "game/gui/factory/Definition.h"

#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

Definition::Definition(ObjectWeakPointer<XmlElement> xe) { ASSERT(xe != NULL); }
