/*
 * Leaves the reading of the element to PackedFrames, passing true where PackedOneTextureAnimation
 * passes false.
 */
#include "game/media/PackedOneTexture.h"

#include "game/media/PackedFrames.h"
#include "game/media/Texture.h"

PackedOneTexture::PackedOneTexture(ObjectWeakPointer<XmlElement> xe) { PackedFrames::Read(xe, true, _texture, _textures); }
