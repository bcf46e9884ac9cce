/*
 * Turns user counting into Use and Unuse calls, and keeps two program-wide hooks through which
 * animations look each other up and publish frames. The hooks must be set before animations that
 * need them are built; until then a lookup reports an error and gives null, and a publication
 * fails its check and is dropped.
 */
#include "game/media/animations/Animation.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/Texture.h"

namespace {

AnimationFinder& Finder()
{
    // Built on the first call, so the hook exists even if it is set during static initialisation.
    static AnimationFinder finder;
    return finder;
}

TexturePathPublisher& Publisher()
{
    static TexturePathPublisher publisher;
    return publisher;
}

} // namespace

Animation::~Animation() noexcept(false) { ASSERT_TEXT(_users.Get() == 0, "_referenceCount == 0"); }

void Animation::AddUser()
{
    if (_users.Add())
        Use();
}

void Animation::RemoveUser()
{
    if (_users.Remove())
        Unuse();
}

void SetAnimationFinder(AnimationFinder finder) { Finder() = std::move(finder); }

void SetTexturePathPublisher(TexturePathPublisher publisher) { Publisher() = std::move(publisher); }

ObjectWeakPointer<Animation> FindAnimation(const std::string& id)
{
    if (!Finder()) {
        REPORT_ERROR("Animation '" + id + "' not found");
        return ObjectWeakPointer<Animation>();
    }
    return Finder()(id);
}

void PublishTexturePath(const std::string& name, ObjectWeakPointer<Texture> texture)
{
    ASSERT(Publisher() != nullptr);
    if (Publisher())
        Publisher()(name, texture);
}
