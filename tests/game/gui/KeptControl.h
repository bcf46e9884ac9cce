#pragma once
#include "game/gui/factory/ControlFactory.h"

#include <string>

// The control last built through a name that RegisterKept entered: tests
// reach a control inside a root container through it.
inline ObjectWeakPointer<Control>& LastKept()
{
    static ObjectWeakPointer<Control> kept;
    return kept;
}

template <class T>
ObjectSmartPointer<Control> MakeKept(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
{
    ObjectSmartPointer<Control> control(new T(parent, xe));
    LastKept() = control;
    return control;
}

// Enters the class under a name of the test's own in the factory's last link.
template <class T>
void RegisterKept(const std::string& name)
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
    if (!table.Has(name))
        table.Add(name, &MakeKept<T>);
}
