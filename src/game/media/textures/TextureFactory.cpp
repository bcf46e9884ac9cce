/*
 * Turns a texture description into an object and resolves texture ids through a replaceable lookup
 * function. The composite kinds are tried first; for the rest the render device's side rule picks
 * the native class that MakeUploadKind wraps in a loading policy. SetTextureFinder has to run
 * before FindTexture can succeed, and until then a lookup is reported and gives an empty pointer.
 */
#include "game/media/textures/TextureFactory.h"

#include "game/media/render/RenderDevice.h"
#include "game/media/textures/native/AsIsNativeTexture.h"
#include "game/media/textures/composite/PartialTexture.h"
#include "game/media/textures/native/Pow2NativeTexture.h"
#include "game/media/textures/composite/TransparentExtensionTexture.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// The static is built at the first call, so registering a finder does not depend on the
// initialisation order of globals.
TextureFinder& TextureFactoryFinder()
{
    static TextureFinder finder;
    return finder;
}

} // namespace

std::vector<std::string> SplitTextureGroups(const std::string& groups)
{
    std::vector<std::string> names;
    std::string::size_type startPos = 0;
    // "a;b;" gives "a" from 0 to 1 and "b" from 2 to 3; startPos is then 4, the size, so the
    // trailing ";" adds no name. An empty string skips the loop.
    while (startPos < groups.size()) {
        std::string::size_type semiPos = groups.find(';', startPos);
        if (semiPos == std::string::npos)
            semiPos = groups.size();
        ASSERT(startPos < semiPos);
        if (startPos < semiPos)
            names.push_back(groups.substr(startPos, semiPos - startPos));
        startPos = semiPos + 1;
    }
    return names;
}

ObjectSmartPointer<Texture> TextureFactory(ObjectWeakPointer<XmlElement> description)
{
    std::string kind = description->GetStringAttributeOrDef("kind", "native");
    if (kind == "partial")
        return ObjectSmartPointer<Texture>(new PartialTexture(description));
    if (kind == "extension")
        return ObjectSmartPointer<Texture>(new TransparentExtensionTexture(description));
    // Read only for native textures, so composite descriptions need no "upload".
    std::string upload = description->GetStringAttribute("upload");
    // Read each time: the device may have changed its mind since the last texture.
    if (GetRenderDevice().UsesPow2Textures())
        return MakeUploadKind<Pow2NativeTexture>(upload, description);
    return MakeUploadKind<AsIsNativeTexture>(upload, description);
}

void SetTextureFinder(TextureFinder finder) { TextureFactoryFinder() = std::move(finder); }

ObjectWeakPointer<Texture> FindTexture(const std::string& id)
{
    if (!TextureFactoryFinder()) {
        REPORT_ERROR("Texture '" + id + "' not found");
        return ObjectWeakPointer<Texture>();
    }
    return TextureFactoryFinder()(id);
}
