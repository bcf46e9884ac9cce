#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/media/textures/native/AlwaysLoadedTexture.h"
#include "game/media/textures/native/GroupLoadingTexture.h"
#include "game/media/textures/native/ReferenceCountingTexture.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <functional>
#include <string>

// Builds any texture from its description: "kind" "partial" and "extension"
// make the composite textures, anything else a native texture whose "upload"
// names its kind and whose variant follows the device's need for power-of-two
// sides. The caller owns the result.
ObjectSmartPointer<Texture> TextureFactory(ObjectWeakPointer<XmlElement> description);

// The kind of an "upload" value over one texture variant T; an unknown value
// is reported with the texture's description and gives an empty pointer.
template <class T>
ObjectSmartPointer<Texture> MakeUploadKind(const std::string& upload, ObjectWeakPointer<XmlElement> description)
{
    if (upload == "always")
        return ObjectSmartPointer<Texture>(new AlwaysLoadedTexture<T>(description));
    if (upload == "manual")
        return ObjectSmartPointer<Texture>(new GroupLoadingTexture<T>(description));
    if (upload == "refcount")
        return ObjectSmartPointer<Texture>(new ReferenceCountingTexture<T>(description));
    description->ReportBadValue("upload", upload, "always, manual or refcount");
    return ObjectSmartPointer<Texture>();
}

// How a partial texture's "base" id is found: the resource manager registers
// its texture table here, since this layer cannot reach it.
using TextureFinder = std::function<ObjectWeakPointer<Texture>(const std::string& id)>;
void SetTextureFinder(TextureFinder finder);
ObjectWeakPointer<Texture> FindTexture(const std::string& id);
