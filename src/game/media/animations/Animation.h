#pragma once
#include "game/core/objects/UseCount.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"

#include <functional>
#include <string>

class Texture;

// A numbered sequence of frame textures that controls play back by index. It
// costs no texture memory until somebody uses it: the first user (a
// UsingPointer<Animation>) takes every frame into use, the last one lets go.
class Animation : public virtual Interface {
public:
    ~Animation() noexcept(false) override;

    // The begin-use and end-use calls of UsingPointer<Animation>.
    void AddUser();
    void RemoveUser();

    // Both only while the animation is in use; 0 <= index < GetFramesCount().
    virtual UsingPointer<Texture> GetFrame(int index) = 0;
    virtual int GetFramesCount() = 0;

protected:
    virtual void Use() = 0;
    virtual void Unuse() = 0;

private:
    UseCount _users;
};

// How animations built from XML find the animations they re-use by id (the
// resource manager's table) and publish frames as named textures.
using AnimationFinder = std::function<ObjectWeakPointer<Animation>(const std::string& id)>;
using TexturePathPublisher = std::function<void(const std::string& name, ObjectWeakPointer<Texture> texture)>;
void SetAnimationFinder(AnimationFinder finder);
void SetTexturePathPublisher(TexturePathPublisher publisher);
ObjectWeakPointer<Animation> FindAnimation(const std::string& id);
void PublishTexturePath(const std::string& name, ObjectWeakPointer<Texture> texture);
