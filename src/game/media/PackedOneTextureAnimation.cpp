/*
 * Shares its reading code with PackedOneTexture through PackedFrames::Read; the false is what
 * tells the two calls apart.
 */
#include "game/media/PackedOneTextureAnimation.h"

#include "game/media/PackedFrames.h"
#include "game/media/Texture.h"

PackedOneTextureAnimation::PackedOneTextureAnimation(ObjectWeakPointer<XmlElement> xe) { PackedFrames::Read(xe, false, _texture, _textures); }
