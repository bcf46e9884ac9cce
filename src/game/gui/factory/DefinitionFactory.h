#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/factory/CreatorTable.h"

class Definition;
class XmlElement;

// The links of the definition chain: the factory's own names, the template
// and small definitions, then the hidden-object level data.
enum class DefinitionFactoryLink { OWN, DEFINITIONS, GAME_OBJECTS };

using DefinitionCreatorTable = CreatorTable<Definition, ObjectWeakPointer<XmlElement>>;

// Builds the definition the element names; a name no link knows ends the
// program. Game time stands still meanwhile.
ObjectSmartPointer<Definition> CreateDefinition(ObjectWeakPointer<XmlElement> xe);

// The template definitions and the small definitions; empty for other names.
ObjectSmartPointer<Definition> DefinitionFactory(ObjectWeakPointer<XmlElement> xe);

// Where each library enters its definition classes.
DefinitionCreatorTable& GetDefinitionTable(DefinitionFactoryLink link);

template <class T>
ObjectSmartPointer<Definition> MakeDefinition(ObjectWeakPointer<XmlElement> xe)
{
    return ObjectSmartPointer<Definition>(new T(xe));
}
