/*
 * Turns XML elements into definitions through the same kind of table chain that the control
 * factory uses. The tables are filled on first use, and GetDefinitionTable opens them for more
 * rows. CreateDefinition asks the links in order and treats an unknown name as a failure, since no
 * further fallback follows, while DefinitionFactory asks a single link and answers an unknown name
 * with an empty pointer.
 */
#include "game/gui/factory/DefinitionFactory.h"

#include "game/core/failure/Assert.h"
#include "game/core/time/TimePauser.h"
#include "game/gui/factory/SmallDefinitions.h"
#include "game/gui/templates/AbstractTemplateCollection.h"
#include "game/gui/templates/FinalTemplateCollection.h"
#include "game/gui/templates/Template.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Must list every value of the enum: the length sizes the table array, and the enum values are its
// indexes.
const DefinitionFactoryLink DEFINITION_FACTORY_CHAIN[] = {
    DefinitionFactoryLink::OWN, DefinitionFactoryLink::DEFINITIONS, DefinitionFactoryLink::GAME_OBJECTS};
const int DEFINITION_FACTORY_LINK_COUNT = sizeof(DEFINITION_FACTORY_CHAIN) / sizeof(DEFINITION_FACTORY_CHAIN[0]);

// The constants outlive the definition, so the definition itself keeps nothing.
ObjectSmartPointer<Definition> MakeGameplayConst(ObjectWeakPointer<XmlElement> xe)
{
    // Loading happens at creation, so the constants are in place before the next sibling
    // definition is built. The plain Definition returned only tells the chain that the name was
    // handled.
    GameplayConst::LoadFromDefinition(xe);
    return ObjectSmartPointer<Definition>(new Definition(xe));
}

// Run once, by GetDefinitionTable; a second run would trip the duplicate check. GAME_OBJECTS gets
// no rows here and is filled through GetDefinitionTable.
DefinitionCreatorTable* DefinitionFactoryMakeTables()
{
    static DefinitionCreatorTable tables[DEFINITION_FACTORY_LINK_COUNT];
    DefinitionCreatorTable& own = tables[int(DefinitionFactoryLink::OWN)];
    own.Add("PlayerTimeLogger", &MakeDefinition<PlayerTimeLogger>);
    own.Add("GameplayConst", &MakeGameplayConst);
    DefinitionCreatorTable& definitions = tables[int(DefinitionFactoryLink::DEFINITIONS)];
    definitions.Add("Template", &MakeDefinition<Template>);
    definitions.Add("AbstractTemplateCollection", &MakeDefinition<AbstractTemplateCollection>);
    definitions.Add("FinalTemplateCollection", &MakeDefinition<FinalTemplateCollection>);
    definitions.Add("CreationMessageDefinition", &MakeDefinition<CreationMessageDefinition>);
    definitions.Add("PlaySampleDefinition", &MakeDefinition<PlaySampleDefinition>);
    definitions.Add("UndefVariableDefinition", &MakeDefinition<UndefVariableDefinition>);
    definitions.Add("DefUndefVariableDefinition", &MakeDefinition<DefUndefVariableDefinition>);
    return tables;
}

} // namespace

DefinitionCreatorTable& GetDefinitionTable(DefinitionFactoryLink link)
{
    static DefinitionCreatorTable* tables = DefinitionFactoryMakeTables();
    return tables[int(link)];
}

ObjectSmartPointer<Definition> DefinitionFactory(ObjectWeakPointer<XmlElement> xe)
{
    // Names of the other links, such as "GameplayConst", come back empty here. The element must
    // not be null.
    return GetDefinitionTable(DefinitionFactoryLink::DEFINITIONS).Create(xe->NameRef(), xe);
}

ObjectSmartPointer<Definition> CreateDefinition(ObjectWeakPointer<XmlElement> xe)
{
    TimePauser pause;
    ASSERT(xe != NULL);
    if (xe == NULL)
        return ObjectSmartPointer<Definition>();
    for (DefinitionFactoryLink link : DEFINITION_FACTORY_CHAIN) {
        ObjectSmartPointer<Definition> definition = GetDefinitionTable(link).Create(xe->NameRef(), xe);
        if (definition != NULL)
            return definition;
    }
    // Reached by a misspelt control name too, because CreateControl wraps whatever it does not
    // know as a definition.
    ASSERT_TEXT(false, "No control or definition is named \"" + xe->NameRef() + "\"");
    return ObjectSmartPointer<Definition>();
}
