/*
 * Requires an existing element but reads nothing from it here.
 */
#include "game/gui/Definition.h"

#include "game/core/Assert.h"
#include "game/storage/XmlElement.h"

Definition::Definition(ObjectWeakPointer<XmlElement> xe) { ASSERT(xe != NULL); }
