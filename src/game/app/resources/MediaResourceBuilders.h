#pragma once
#include "game/app/resources/ResourceBuilders.h"

class ResourceManager;

// The media layer's side of the resource builders: textures from their
// descriptions, 2-D textures, frame sequences, old animations and animations,
// loaded, uploaded and released on the render device, and the bitmap fonts the
// device draws text with. Meshes and sounds are asked for elsewhere; here they
// are reported as not available.
class MediaResourceBuilders : public ResourceBuilders {
public:
    ObjectSmartPointer<Texture> CreateTexture(ObjectWeakPointer<XmlElement> description) override;

    ObjectSmartPointer<Interface> CreateTexture2D(ObjectWeakPointer<XmlElement> element) override;
    void LoadTexture2D(ResourceRecord& record) override;
    void ReleaseTexture2D(ResourceRecord& record) override;

    ObjectSmartPointer<Interface> CreateFrameAnimation(ObjectWeakPointer<XmlElement> element) override;
    void LoadFrames(ResourceRecord& record) override;
    void ReleaseFrames(ResourceRecord& record) override;

    ObjectSmartPointer<Interface> CreateOldAnimation(ObjectWeakPointer<XmlElement> element) override;

    ObjectSmartPointer<Animation> CreateAnimation(ObjectWeakPointer<XmlElement> element) override;
    ObjectSmartPointer<Interface> ReadAse(const std::string& path) override;
    void AddFont(const std::string& name, int track, int spaceSize, const std::string& folder) override;
    void AddFontAlias(const std::string& name, const std::string& aliasOf) override;
    int GetFontHeight(const std::string& font) override;
    int GetTextWidth(const std::string& text, const std::string& font) override;
    void LoadTrack(const std::string& id, const std::string& tag, const std::string& path) override;
    void LoadSample(const std::string& id, const std::string& path, int mix, int volume, int pan,
                    float panFactor) override;
    void AddSampleAlias(const std::string& id, const std::string& aliasOf) override;
};

// Plugs the media layer into the resource manager: its builders, and the
// lookups by which partial textures find their base, old animations their "#"
// textures and animations the animations they re-use and where packed frames
// are published. The application calls it once at start-up, before any list loads.
void RegisterMediaResourceBuilders(ResourceManager& resources);
