/*
 * Reads a control's offset from its element and finds its screen position by adding up the offsets
 * along the parent chain.
 */
#include "game/gui/tree/Control.h"

#include "game/storage/xml/nodes/XmlElement.h"

Control::Control(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : Definition(xe), _parent(parent)
{
    if (xe == NULL)
        return;
    ObjectWeakPointer<XmlElement> position = xe->GetFirstChildElement("position");
    if (position != NULL)
        _position = position->GetPoint();
}

Point Control::GetScreenPos()
{
    // The top control has no parent, so the climb ends here.
    if (_parent == NULL)
        return _position;
    return _parent->GetScreenPos() + _position;
}
