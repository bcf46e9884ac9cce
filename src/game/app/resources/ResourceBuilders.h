#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class Animation;
class Interface;
class Texture;
class XmlElement;
struct ResourceRecord;

// The objects that resource lists declare, made by the layers that own them:
// pictures, animations, meshes and fonts by the media layer, tracks and samples
// by the sound system. The resource manager keeps every entry's definition and
// its counts and asks these builders whenever a device object must be made,
// loaded or released.
class ResourceBuilders {
public:
    virtual ~ResourceBuilders() = default;

    // Textures of "Textures" sections and animation frames: the texture of a
    // description (with its section's defaults), which loads and unloads by the
    // upload policy the description names.
    virtual ObjectSmartPointer<Texture> CreateTexture(ObjectWeakPointer<XmlElement> description) = 0;

    // "Textures2D": the picture object of a "texture2D" element, and its image
    // loaded from the record's path and uploaded, or its device texture released.
    virtual ObjectSmartPointer<Interface> CreateTexture2D(ObjectWeakPointer<XmlElement> element) = 0;
    virtual void LoadTexture2D(ResourceRecord& record) = 0;
    virtual void ReleaseTexture2D(ResourceRecord& record) = 0;

    // "FrameAnimations": the sequence of an "animation" element; its frames
    // loaded and uploaded, or their device textures released.
    virtual ObjectSmartPointer<Interface> CreateFrameAnimation(ObjectWeakPointer<XmlElement> element) = 0;
    virtual void LoadFrames(ResourceRecord& record) = 0;
    virtual void ReleaseFrames(ResourceRecord& record) = 0;

    // "OldAnimations".
    virtual ObjectSmartPointer<Interface> CreateOldAnimation(ObjectWeakPointer<XmlElement> element) = 0;

    // "Animations": the animation the element describes, or none when its kind
    // is unknown (a failed check). Kinds that re-use earlier animations find
    // them by id in the manager; packed animations register their frame files
    // with ResourceManager::AddBigTexture.
    virtual ObjectSmartPointer<Animation> CreateAnimation(ObjectWeakPointer<XmlElement> element) = 0;

    // "Models": an ASCII Scene Export mesh.
    virtual ObjectSmartPointer<Interface> ReadAse(const std::string& path) = 0;

    // "Fonts", and the metrics that text resources are measured with.
    virtual void AddFont(const std::string& name, int track, int spaceSize, const std::string& folder) = 0;
    virtual void AddFontAlias(const std::string& name, const std::string& aliasOf) = 0;
    virtual int GetFontHeight(const std::string& font) = 0;
    virtual int GetTextWidth(const std::string& text, const std::string& font) = 0;

    // "Music" and "Sounds".
    virtual void LoadTrack(const std::string& id, const std::string& tag, const std::string& path) = 0;
    virtual void LoadSample(const std::string& id, const std::string& path, int mix, int volume, int pan,
                            float panFactor) = 0;
    virtual void AddSampleAlias(const std::string& id, const std::string& aliasOf) = 0;

    // Keeps the loading screen moving during long lists.
    virtual void UpdateLoadScreen() {}
};
