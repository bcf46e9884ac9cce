#include "game/controls/animation/LoTexture.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const float HALF = 0.5f;
const Vector3 SCREEN_NORMAL(0, 0, 1);

} // namespace

LoTexture::LoTexture(ObjectWeakPointer<XmlElement> xe)
{
    const std::string name = xe->GetStringAttribute("texture");
    _texture = _ownPicture.Keep(name, GetResourceManager().GetRectangleTexture(name));
    if (_texture == NULL)
        return;
    // Set on the picture itself: a shared resource picture filters linearly for
    // all its users from now on.
    _texture->SetLinearFilter(true);
    x = float(_texture->GetOrigWidth()) * HALF;
    y = float(_texture->GetOrigHeight()) * HALF;
}

// The quad covers the whole device texture, padding included, so that the
// picture's own part is centred on the position; the pivot moves the turning
// point, not the picture, and a negative extent mirrors about the pivot.
void LoTexture::Draw()
{
    if (_texture == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    _texture->Bind();
    float width = float(_texture->GetTextureWidth()) * scale;
    float height = float(_texture->GetTextureHeight()) * scale;
    float cx = (2 * rotX + float(_texture->GetOrigWidth())) * scale;
    float cy = (2 * rotY + float(_texture->GetOrigHeight())) * scale;
    if (_wrapH) {
        cx = -cx;
        width = -width;
    }
    if (_wrapV) {
        cy = -cy;
        height = -height;
    }
    device.PushMatrix();
    device.Translate(x + rotX * scale, y + rotY * scale, 0);
    device.Rotate(SCREEN_NORMAL, angle);
    device.DrawRectInset(-cx * HALF, -cy * HALF, width, height, 0);
    device.PopMatrix();
}

void LoTexture::Do(const std::string& command)
{
    if (command == "WrapH")
        _wrapH = true;
    else if (command == "WrapV")
        _wrapV = true;
}
