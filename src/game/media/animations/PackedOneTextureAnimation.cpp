/*
 * The constructor has PackedFrames fill the inherited frames, with one whole size taken from the
 * list's root.
 */
#include "game/media/animations/PackedOneTextureAnimation.h"

#include "game/media/animations/PackedFrames.h"
#include "game/media/textures/Texture.h"

PackedOneTextureAnimation::PackedOneTextureAnimation(ObjectWeakPointer<XmlElement> xe)
{
    PackedFrames::Read(xe, false, _texture, _textures);
}
