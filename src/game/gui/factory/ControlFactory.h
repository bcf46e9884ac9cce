#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/factory/CreatorTable.h"

#include <string>

class Control;
class XmlElement;

// The factory's own table and the further links, asked in this order.
enum class ControlFactoryLink { OWN, COMMON, WIDGET, SCREEN, GAME, SCENE };

using ControlCreatorTable = CreatorTable<Control, ObjectWeakPointer<Control>, ObjectWeakPointer<XmlElement>>;

// Builds the control the element names, with the element as its description;
// an element that names no control class becomes an invisible holder of the
// definition it names. Game time stands still meanwhile.
ObjectSmartPointer<Control> CreateControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

// Whether a link of the chain makes a control of that element name; any
// other name becomes a holder of a definition.
bool IsControlName(const std::string& name);

// One link of the chain: empty for a name it does not know.
ObjectSmartPointer<Control> CreateFromLink(ControlFactoryLink link, ObjectWeakPointer<Control> parent,
                                           ObjectWeakPointer<XmlElement> xe);

// Where each library enters its control classes.
ControlCreatorTable& GetControlTable(ControlFactoryLink link);

template <class T>
ObjectSmartPointer<Control> MakeControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
{
    return ObjectSmartPointer<Control>(new T(parent, xe));
}
