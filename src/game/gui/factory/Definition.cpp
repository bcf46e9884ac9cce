#include "game/gui/factory/Definition.h"

#include "game/core/Assert.h"
#include "game/storage/xml/XmlElement.h"

Definition::Definition(ObjectWeakPointer<XmlElement> xe) { ASSERT(xe != NULL); }
