/*
 * Hands the owned picture and the inherited _textures to PackedFrames::Read to be filled.
 */
#include "game/media/textures/composite/PackedOneTexture.h"

#include "game/media/animations/PackedFrames.h"
#include "game/media/textures/Texture.h"

PackedOneTexture::PackedOneTexture(ObjectWeakPointer<XmlElement> xe)
{
    PackedFrames::Read(xe, true, _texture, _textures);
}
