/*
 * Draws the current mode's title and description at the panel's place. The constructor reads both
 * texts, so a later change of mode does not show on a panel already built; Draw only places and
 * paints them.
 */
#include "game/hiddenobject/clock/InfoPanelControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/levels/ModeLook.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const int INFO_PANEL_CONTROL_CENTRED = 2;

std::string ModeTitle()
{
    const ModeLook* look = CurrentModeLook();
    return look ? GetResourceManager().GetString(look->title) : std::string();
}

} // namespace

// _desc is built from _descFont, so the header must keep the font declared before it. The element
// needs both a descRect and a titlePos child.
InfoPanelControl::InfoPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _titleFont(xe->GetStringAttribute("titleFont")), _descFont(xe->GetStringAttribute("descFont")),
      _desc(GetLevelMode().GetModeDescription(), xe->GetFirstChildElement("descRect")->GetRect(), _descFont, 0, 0),
      _titlePos(xe->GetFirstChildElement("titlePos")->GetPoint())
{
    _desc.SetAlign(TextBlock::ALIGN_CENTRE);
    _title = ModeTitle();
}

void InfoPanelControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point at = GetScreenPos();
    device.PushMatrix();
    // Makes the title point and the description box relative to the panel's position.
    device.Translate(float(at.x), float(at.y), 0);
    device.SetFont(_titleFont);
    device.DrawString(_titlePos, _title, 1, INFO_PANEL_CONTROL_CENTRED, true);
    _desc.Draw(1, 0, 0);
    device.PopMatrix();
}
