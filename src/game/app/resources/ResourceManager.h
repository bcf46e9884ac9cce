#pragma once
#include "game/app/resources/ResourceRecord.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class Animation;
class RectangleTexture;
class ResourceBuilders;
class Text;
class Texture;
class UsedStrings;
class XmlElement;

// The registry of named resources that resource lists and the string workbook
// fill: textures, 2-D textures, frame and old animations, animations, meshes,
// strings and text resources. Lookups of unknown ids are fatal: data names only
// what a loaded list defines. Pictures and animations are handed out as counted
// uses; 2-D textures and frame animations are loaded and released by group.
class ResourceManager {
public:
    ResourceManager();
    ~ResourceManager() noexcept(false);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Who makes the device and sound objects; NULL until the layers are up.
    void SetBuilders(ResourceBuilders* builders) { _builders = builders; }
    ResourceBuilders* GetBuilders() const { return _builders; }

    // Resource lists (the "Resources" element and the files holding one).
    void LoadResources(ObjectWeakPointer<XmlElement> element);
    void LoadResourceFile(const std::string& fileName);
    // The string workbook: the column of the current locale.
    void LoadText(const std::string& fileName);

    // A registered path, a packed frame, "animation_frame:" + id + "/" + frame
    // (negative frames count from the end), or a texture id; in use while held.
    UsingPointer<Texture> GetTexture(const std::string& name);
    ObjectWeakPointer<Texture> FindTexture(const std::string& id);
    // Whether GetTexture answers the name with a picture, asked without a
    // report: for a reader that mends what names none (a player's store).
    bool HasTexture(const std::string& name);
    // GetTexture answers the name with this texture from now on; the table
    // keeps it weakly.
    void RegisterTexturePath(const std::string& name, ObjectWeakPointer<Texture> texture);
    // The animation of an id; a UsingPointer keeps its frames loaded while held.
    ObjectWeakPointer<Animation> GetAnimation(const std::string& id);
    UsingPointer<Animation> GetUsingAnimation(const std::string& id);
    bool HasAnimation(const std::string& id) const;
    ObjectWeakPointer<Interface> GetModel(const std::string& id);
    ObjectWeakPointer<Interface> GetResource(const std::string& id);
    // "#" + id: the texture2D resource; any other name: a new texture from that
    // file, uploaded at once.
    ObjectSmartPointer<RectangleTexture> GetRectangleTexture(const std::string& name);
    // With an out-flag an unknown id answers "" and sets the flag to -1.
    std::string GetString(const std::string& id, int* notFound = nullptr);
    bool HasString(const std::string& id) const;
    // The text resource of that name, recorded as used; empty when there is none.
    ObjectWeakPointer<Text> FindTextResource(const std::string& name);

    void AddBigTexture(const std::string& path, ObjectSmartPointer<Texture> texture);

    void UploadGroupTextures(const std::string& group);
    void UploadGroupFrameAnimations(const std::string& group);
    void ReleaseGroupTextures2D(const std::string& group);
    void ReleaseGroupFrameAnimations(const std::string& group);
    // What a script asks for: the two above for the group, then the group of
    // the textures whose "manual" upload names it.
    void UploadResourceGroup(const std::string& group);
    void ReleaseResourceGroup(const std::string& group);

    // Shutdown: saves the used strings and empties everything but the frame and
    // old animation records.
    void Clear();

    const ResourceRecord* FindTexture2DRecord(const std::string& id) { return _textures2D.Find(id); }
    const ResourceRecord* FindFrameAnimationRecord(const std::string& id) { return _frameAnimations.Find(id); }
    const ResourceRecord* FindOldAnimationRecord(const std::string& id) { return _oldAnimations.Find(id); }
    ObjectWeakPointer<UsedStrings> GetUsedStrings() const { return _usedStrings; }

private:
    ResourceBuilders& Builders();
    // The list file being read, for reports.
    std::string CurrentListName() const;

    void LoadFonts(ObjectWeakPointer<XmlElement> section);
    void LoadTextures(ObjectWeakPointer<XmlElement> section);
    void LoadAnimations(ObjectWeakPointer<XmlElement> section);
    void LoadMusic(ObjectWeakPointer<XmlElement> section);
    void LoadSounds(ObjectWeakPointer<XmlElement> section);
    void LoadForEachFile(ObjectWeakPointer<XmlElement> section);
    void LoadTextures2D(ObjectWeakPointer<XmlElement> section);
    void LoadFrameAnimations(ObjectWeakPointer<XmlElement> section);
    void LoadOldAnimations(ObjectWeakPointer<XmlElement> section);
    void LoadModels(ObjectWeakPointer<XmlElement> section);
    void AddText(const std::string& id, const std::string& attributes, const std::string& text,
                 const std::string& fileName);

    ResourceRecords _textures2D;
    ResourceRecords _frameAnimations;
    ResourceRecords _oldAnimations;
    std::map<std::string, std::string> _strings;
    std::map<std::string, ObjectSmartPointer<Text>> _textResources;
    std::map<std::string, ObjectSmartPointer<Texture>> bigTexturesMap;
    std::map<std::string, ObjectWeakPointer<Texture>> _texturesByPath;
    std::map<std::string, ObjectSmartPointer<Texture>> _textures;
    std::map<std::string, ObjectSmartPointer<Interface>> _models;
    std::map<std::string, ObjectSmartPointer<Animation>> _animations;
    ObjectSmartPointer<UsedStrings> _usedStrings;

    // The list files being read, outermost first: an Include of one of them
    // would never end.
    std::vector<std::string> _listFiles;
    ResourceBuilders* _builders = nullptr;
};

// The program's one resource manager.
ResourceManager& GetResourceManager();

// ResourceManager::GetString of the global manager, without an out-flag.
std::string GetStringResource(const std::string& id);
