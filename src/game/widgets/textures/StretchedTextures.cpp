/*
 * Draws a picture stretched along one of its rows, and a picture that cross-fades to another on
 * request. The stretched one works out its three screen parts once, in the constructor, and Draw
 * only replays them. The changing one hands drawing and timing to its changer, and a message
 * supplies the next texture.
 */
#include "game/widgets/textures/SmoothTextureChangerControl.h"
#include "game/widgets/textures/VerticalStretchTextureControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// The trailing space belongs to the prefix, so that what follows it is the bare texture id.
const std::string CHANGE_PREFIX = "Change texture to ";

UsingPointer<Texture> ReadTexture(ObjectWeakPointer<XmlElement> xe)
{
    return GetResourceManager().GetTexture(xe->GetFirstChildElement("texture")->GetStringAttribute("textureId"));
}

} // namespace

// VerticalStretchTextureControl

VerticalStretchTextureControl::VerticalStretchTextureControl(ObjectWeakPointer<Control> parent,
                                                             ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _texture(ReadTexture(xe))
{
    ObjectWeakPointer<XmlElement> stretch = xe->GetFirstChildElement("stretch");
    _y = stretch->GetIntAttribute("y");
    _stretch = stretch->GetIntAttribute("value");
    Rect rect = _texture->GetRect();
    // Row Y must have at least one row after it, or the last part would have no height and an
    // empty texture window.
    ASSERT_TEXT(0 <= _y && _y < rect.height - 1, "0 <= _y && _y < _texture->GetRectangle().height - 1");
    ASSERT_TEXT(_stretch >= 0, "_stretch >= 0");

    // Fixed here: the bar stays where it was built, whatever moves later.
    Point screen = GetScreenPos();
    float sx = static_cast<float>(screen.x);
    float sy = static_cast<float>(screen.y);
    float w = static_cast<float>(rect.width);
    float h = static_cast<float>(rect.height);
    float y = static_cast<float>(_y);
    float s = static_cast<float>(_stretch);
    // The lower part squeezes rows 0..Y into Y pixels, the middle repeats
    // row Y, the upper part keeps the rows above Y at their own size.
    _parts[0] = Part{sx, sx + w, sy, sy + y, TextureWindow{0.0f, 1.0f, 0.0f, (y + 1) / h}};
    // With h = 10, Y = 4 and a stretch of 20 the parts are 4, 20 and 5 pixels high, 29 in all. The
    // repeated row is counted in the stretch, so the total is h - 1 + stretch.
    _parts[1] = Part{sx, sx + w, sy + y, sy + y + s, TextureWindow{0.0f, 1.0f, y / h, (y + 1) / h}};
    _parts[2] = Part{sx, sx + w, sy + y + s, sy + s + h - 1, TextureWindow{0.0f, 1.0f, (y + 1) / h, 1.0f}};
}

VerticalStretchTextureControl::~VerticalStretchTextureControl() noexcept(false) {}

void VerticalStretchTextureControl::Draw()
{
    for (const Part& part : _parts)
        _texture->DrawRectF(part.xFrom, part.xTo, part.yFrom, part.yTo, part.window);
}

// SmoothTextureChangerControl

SmoothTextureChangerControl::SmoothTextureChangerControl(ObjectWeakPointer<Control> parent,
                                                         ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _changer(new SmoothTextureChanger(ReadTexture(xe), CHANGE_TIME))
{
}

SmoothTextureChangerControl::~SmoothTextureChangerControl() noexcept(false) {}

void SmoothTextureChangerControl::Draw() { _changer->Draw(_position.x, _position.y); }

void SmoothTextureChangerControl::Update(float dt) { _changer->Update(dt); }

void SmoothTextureChangerControl::ReceiveMessage(const std::string& message)
{
    // A message shorter than the prefix simply compares as different, so no length check is needed
    // before it.
    if (message.compare(0, CHANGE_PREFIX.size(), CHANGE_PREFIX) != 0) {
        ASSERT_TEXT(false, "the <SmoothTextureChangerControl> element \"" + GetReceiverName() +
                               "\" knows no message \"" + message + "\"");
        return;
    }
    // "Change texture to lamp" asks the resource manager for "lamp"; the fade itself then advances
    // through Update.
    _changer->ChangeTexture(GetResourceManager().GetTexture(message.substr(CHANGE_PREFIX.size())));
}
