/*
 * Loads pictures by name and remembers those made from files, so that the destructor can release
 * their device textures.
 */
#include "game/media/textures/OwnedPictures.h"

OwnedPictures::~OwnedPictures() noexcept(false)
{
    for (ObjectSmartPointer<RectangleTexture>& picture : _fromFiles)
        picture->Release();
}

ObjectSmartPointer<RectangleTexture> OwnedPictures::Load(const std::string& name)
{
    return Keep(name, GetRectangleTexture(name));
}

ObjectSmartPointer<RectangleTexture> OwnedPictures::Keep(const std::string& name,
                                                         ObjectSmartPointer<RectangleTexture> picture)
{
    // A failed load is not listed, so the destructor can call Release without a null check.
    if (picture != NULL && !NamesResource(name))
        _fromFiles.push_back(picture);
    return picture;
}
