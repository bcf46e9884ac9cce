/*
 * Turns a saved layout element into a plant: the base class is built from the template that item
 * names, "Fern" giving "FernControlTemplate", and the saved place and mirroring are set
 * afterwards.
 */
#include "game/tank/plants/InsertWaterPlantControl.h"

#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

ObjectSmartPointer<XmlElement> ItemTemplate(ObjectWeakPointer<XmlElement> xe)
{
    return TemplateLib::TryGetTemplate(xe->GetStringAttribute("item") + "ControlTemplate", true);
}

} // namespace

InsertWaterPlantControl::InsertWaterPlantControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ExtendedWaterPlantControl(parent, ItemTemplate(xe))
{
    PlaceAt(Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y")));
    SetMirrored(xe->GetBoolAttributeOrDef("mirror", false));
}
