#include "game/widgets/effects/ScreenCopyControl.h"

#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

ScreenCopyControl::ScreenCopyControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    GetRenderDevice().CopyToDynamicTexture(&_copy, nullptr);
    _width = xe->GetIntAttribute("width");
    _height = xe->GetIntAttribute("height");
}

ScreenCopyControl::~ScreenCopyControl() noexcept(false)
{
    // The device keeps the copy for its resets: it must forget it with the control.
    RenderDevice& device = GetRenderDevice();
    device.UnregisterTexture(&_copy);
    device.ReleaseTexture(&_copy);
}

void ScreenCopyControl::Draw()
{
    // A device reset drops the copy; the screen it showed is gone, and a bare
    // white rectangle in its place would be worse than nothing.
    if (_copy.GetDeviceTexture() == nullptr)
        return;
    RenderDevice& device = GetRenderDevice();
    Rect area = device.GetScreenArea();
    float fullWidth = static_cast<float>(area.width + 2 * area.x);
    Point at = GetScreenPos();
    device.SetTexture(&_copy);
    device.DrawRectUV(Rect(at.x, at.y, _width, _height), static_cast<float>(area.x) / fullWidth,
                      static_cast<float>(area.width + area.x) / fullWidth, 1, 0);
    device.EnableTexture(false);
}
