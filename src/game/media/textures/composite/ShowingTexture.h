#pragma once
#include "game/core/objects/UseCount.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

// A texture that shows another one: it counts its own users like a
// reference-counting texture, and while it is used it uses its base, so the
// base loads and unloads by its own policy.
class ShowingTexture : public Texture {
public:
    ~ShowingTexture() noexcept(false) override;

    void AddReference() override;
    void RemoveReference() override;
    void Load() override;
    void Unload() override;

    void Bind() override { Base()->Bind(); }
    void BindSilhouette() override { Base()->BindSilhouette(); }
    void Unbind() override { Base()->Unbind(); }

protected:
    virtual ObjectWeakPointer<Texture> Base() const = 0;
    // Hit tests need the base loaded.
    void CheckLoaded() const;

    UsingPointer<Texture> _using;
    UseCount _users;
};
