/*
 * Starts one named effect while the control is being built, at its own position in the parent's
 * coordinates.
 */
#include "game/widgets/effects/ShowEffectControl.h"

#include "game/storage/xml/nodes/XmlElement.h"

ShowEffectControl::ShowEffectControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ParentFrameEffectControl(parent, xe)
{
    AddEffectAt(xe->GetStringAttribute("effect"), static_cast<float>(_position.x), static_cast<float>(_position.y));
}
