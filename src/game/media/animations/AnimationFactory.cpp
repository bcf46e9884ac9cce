/*
 * Chooses the animation class by the element's tag name and passes the same element to its
 * constructor, which reads the rest. The names are compared exactly, so "subsetAnimation" matches
 * nothing and ends in the failed check. A new kind of animation needs its own branch here before
 * XML can create it.
 */
#include "game/media/animations/AnimationFactory.h"

#include "game/core/failure/Assert.h"
#include "game/media/animations/CutJoinAnimation.h"
#include "game/media/animations/OneTextureAnimation.h"
#include "game/media/animations/PackedOneTextureAnimation.h"
#include "game/media/animations/SubsetAnimation.h"
#include "game/media/animations/TextureSetAnimation.h"
#include "game/media/textures/composite/PackedOneTexture.h"
#include "game/storage/xml/nodes/XmlElement.h"

ObjectSmartPointer<Animation> AnimationFactory(ObjectWeakPointer<XmlElement> xe)
{
    const std::string& name = xe->NameRef();
    if (name == "SubsetAnimation")
        return ObjectSmartPointer<Animation>(new SubsetAnimation(xe));
    if (name == "TextureSetAnimation")
        return ObjectSmartPointer<Animation>(new TextureSetAnimation(xe));
    if (name == "OneTextureAnimation")
        return ObjectSmartPointer<Animation>(new OneTextureAnimation(xe));
    if (name == "PackedOneTextureAnimation")
        return ObjectSmartPointer<Animation>(new PackedOneTextureAnimation(xe));
    // This kind is also an Animation, so it can be returned like the others although its header
    // lies with the textures.
    if (name == "PackedOneTexture")
        return ObjectSmartPointer<Animation>(new PackedOneTexture(xe));
    if (name == "CutJoinAnimation")
        return ObjectSmartPointer<Animation>(new CutJoinAnimation(xe));
    ASSERT_TEXT(false, "there is no animation of the kind <" + name + ">");
    // Callers must be ready for this null pointer where the failed check does not throw.
    return ObjectSmartPointer<Animation>();
}
