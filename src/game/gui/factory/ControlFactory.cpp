/*
 * Turns XML elements into controls by looking up the element name in a chain of tables, one per
 * link. The tables are built on first use with the rows listed here, and further rows come in
 * through GetControlTable. CreateControl asks the links in order and takes the first control it
 * gets. A name that gives no control is treated as a definition: its element is wrapped in a
 * DefinitionContainerControl, whose constructor passes it to the definition factory.
 */
#include "game/gui/factory/ControlFactory.h"

#include "game/core/failure/Assert.h"
#include "game/core/time/TimePauser.h"
#include "game/gui/buttons/ButtonDownControl.h"
#include "game/gui/text/CreditsControl.h"
#include "game/gui/factory/DefinitionContainerControl.h"
#include "game/gui/text/DescriptionControl.h"
#include "game/gui/text/DynamicTextControl.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/gui/buttons/MessageButtonDownControl.h"
#include "game/gui/tree/CatchClickControl.h"
#include "game/gui/tree/InvisibleControl.h"
#include "game/gui/tree/MouseHandledSensorControl.h"
#include "game/gui/tree/MouseMovingListenControl.h"
#include "game/gui/tree/PositionControl.h"
#include "game/gui/tree/TimedMessageControl.h"
#include "game/gui/text/ToolTipControl.h"
#include "game/gui/motion/ZoomAndMoveControl.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// The order decides which link wins when two tables hold the same name. It must also list every
// value of the enum, because its length sizes the table array that the enum values index; a value
// left out here would let an index run past the end.
const ControlFactoryLink CHAIN[] = {ControlFactoryLink::OWN,    ControlFactoryLink::COMMON, ControlFactoryLink::WIDGET,
                                    ControlFactoryLink::SCREEN, ControlFactoryLink::GAME,   ControlFactoryLink::SCENE};
const int LINK_COUNT = sizeof(CHAIN) / sizeof(CHAIN[0]);

// Must run only once: the tables are static, so a second run would add the same names again and
// trip the duplicate check in Add.
ControlCreatorTable* MakeTables()
{
    static ControlCreatorTable tables[LINK_COUNT];
    tables[int(ControlFactoryLink::OWN)].Add("DefinitionContainerControl", &MakeControl<DefinitionContainerControl>);
    tables[int(ControlFactoryLink::OWN)].Add("DynamicTextControl", &MakeControl<DynamicTextControl>);
    tables[int(ControlFactoryLink::OWN)].Add("DescriptionControl", &MakeControl<DescriptionControl>);
    tables[int(ControlFactoryLink::OWN)].Add("CreditsControl", &MakeControl<CreditsControl>);
    tables[int(ControlFactoryLink::OWN)].Add("ButtonDownControl", &MakeControl<ButtonDownControl>);
    tables[int(ControlFactoryLink::OWN)].Add("MessageButtonDownControl", &MakeControl<MessageButtonDownControl>);
    tables[int(ControlFactoryLink::OWN)].Add("PositionControl", &MakeControl<PositionControl>);
    tables[int(ControlFactoryLink::OWN)].Add("TimedMessageControl", &MakeControl<TimedMessageControl>);
    tables[int(ControlFactoryLink::OWN)].Add("InvisibleControl", &MakeControl<InvisibleControl>);
    tables[int(ControlFactoryLink::OWN)].Add("CatchClickControl", &MakeControl<CatchClickControl>);
    tables[int(ControlFactoryLink::OWN)].Add("MouseHandledSensorControl", &MakeControl<MouseHandledSensorControl>);
    tables[int(ControlFactoryLink::OWN)].Add("MouseMovingListenControl", &MakeControl<MouseMovingListenControl>);
    tables[int(ControlFactoryLink::OWN)].Add("ToolTipControl", &MakeControl<ToolTipControl>);
    tables[int(ControlFactoryLink::COMMON)].Add("FixedChildrenListControl", &MakeControl<FixedChildrenListControl>);
    tables[int(ControlFactoryLink::SCENE)].Add("ZoomAndMoveControl", &MakeControl<ZoomAndMoveControl>);
    return tables;
}

// The element, untouched, inside an invisible holder at the parent's origin.
ObjectSmartPointer<XmlElement> WrapIntoDefinitionContainer(ObjectWeakPointer<XmlElement> xe)
{
    // A Template element, for example, ends up as DefinitionContainerControl with a position of 0,
    // 0 and a "children" element holding the Template, which is the shape the container's
    // constructor reads.
    ObjectSmartPointer<XmlElement> wrapper(new XmlElement("DefinitionContainerControl"));
    ObjectSmartPointer<XmlElement> position(new XmlElement("position"));
    position->SetAttribute("x", "0");
    position->SetAttribute("y", "0");
    wrapper->AddChildNode(position);
    ObjectSmartPointer<XmlElement> children(new XmlElement("children"));
    // The list gets a new element made from xe, so xe itself is not handed over to the wrapper.
    children->AddChildNode(ObjectSmartPointer<XmlElement>(new XmlElement(xe)));
    wrapper->AddChildNode(children);
    return wrapper;
}

} // namespace

ControlCreatorTable& GetControlTable(ControlFactoryLink link)
{
    // Building on first use lets a library add its rows at any time, even during static
    // initialisation, without depending on the order in which source files are initialised.
    static ControlCreatorTable* tables = MakeTables();
    return tables[int(link)];
}

// Only looks names up and builds nothing. False does not mean that a definition of that name
// exists.
bool IsControlName(const std::string& name)
{
    for (ControlFactoryLink link : CHAIN)
        if (GetControlTable(link).Has(name))
            return true;
    return false;
}

ObjectSmartPointer<Control> CreateFromLink(ControlFactoryLink link, ObjectWeakPointer<Control> parent,
                                           ObjectWeakPointer<XmlElement> xe)
{
    // The element must not be null here; CreateControl checks that before it asks the links.
    return GetControlTable(link).Create(xe->NameRef(), parent, xe);
}

ObjectSmartPointer<Control> CreateControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
{
    // Lives until the function returns, so the constructors run below are covered as well.
    TimePauser pause;
    ASSERT(xe != NULL);
    if (xe == NULL)
        return ObjectSmartPointer<Control>();
    for (ControlFactoryLink link : CHAIN) {
        // An empty result means either that the link lacks the name or that its creator returned
        // nothing; in both cases the next link is asked.
        ObjectSmartPointer<Control> control = CreateFromLink(link, parent, xe);
        if (control != NULL)
            return control;
    }
    ObjectSmartPointer<XmlElement> wrapper = WrapIntoDefinitionContainer(xe);
    // A misspelt control name also gets this far. It fails only inside the container, when
    // CreateDefinition finds no link that knows the name.
    return ObjectSmartPointer<Control>(new DefinitionContainerControl(parent, wrapper));
}
