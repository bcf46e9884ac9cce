#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/textures/RectangleTexture.h"

#include <string>
#include <vector>

// The pictures an owner loads by name (GetRectangleTexture). A picture made
// from a file belongs to the owner alone, and nobody else gives its device
// texture back: the list does, when it goes. A resource ("#" + id) stays with
// the resource manager, which releases it.
class OwnedPictures {
public:
    OwnedPictures() = default;
    ~OwnedPictures() noexcept(false);
    OwnedPictures(const OwnedPictures&) = delete;
    OwnedPictures& operator=(const OwnedPictures&) = delete;

    ObjectSmartPointer<RectangleTexture> Load(const std::string& name);
    // A picture the owner got by the name some other way (through the
    // resource manager, say), kept when the name is a file's.
    ObjectSmartPointer<RectangleTexture> Keep(const std::string& name, ObjectSmartPointer<RectangleTexture> picture);

private:
    std::vector<ObjectSmartPointer<RectangleTexture>> _fromFiles;
};
