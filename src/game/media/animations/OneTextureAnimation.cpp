/*
 * The constructor cuts one picture into a grid of equal cells and fills the inherited frame array
 * with them, and the base class hands those frames out while the animation is in use.
 */
#include "game/media/animations/OneTextureAnimation.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/composite/PartialTexture.h"
#include "game/media/textures/Texture.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

OneTextureAnimation::OneTextureAnimation(ObjectWeakPointer<XmlElement> xe)
{
    _texture = TextureFactory(xe->GetFirstChildElement("texture"));
    int frameWidth = xe->GetIntAttribute("frameWidth");
    int frameHeight = xe->GetIntAttribute("frameHeight");
    int count = xe->GetIntAttribute("count");
    ASSERT(frameWidth > 0);
    ASSERT(frameHeight > 0);
    ASSERT(count > 0);
    if (frameWidth <= 0 || frameHeight <= 0 || count <= 0 || _texture == NULL)
        return;
    _textures.Resize(count);
    Rect rect = _texture->GetRect();
    // A 128 by 64 picture with 32 by 32 frames and a count of 5 gives four cells at y = 32, then
    // one at y = 0, x = 0.
    int i = 0;
    // Cells are measured from the texture's own origin, y up: the top row first.
    for (int y = rect.height - frameHeight; y >= 0 && i < count; y -= frameHeight)
        for (int x = 0; x <= rect.width - frameWidth && i < count; x += frameWidth)
            _textures[i++] = ObjectSmartPointer<Texture>(
                new PartialTexture(ObjectWeakPointer<Texture>(_texture), Rect(x, y, frameWidth, frameHeight)));
    ASSERT(i == count);
}
