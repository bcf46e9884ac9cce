/*
 * Holds the resources that the lists define and hands them out by name, while the registered
 * builders do the loading and releasing. Texture lookups go through several maps in a fixed order,
 * which GetTexture and HasTexture have to share. Failed lookups by id are mostly reported and give
 * an empty pointer; the Has methods and FindTextResource stay silent. The loaded flag of each
 * record ties list loading, group uploads, group releases and Clear together, so that a picture is
 * loaded or released only when its state calls for it.
 */
#include "game/app/resources/ResourceManager.h"

#include "game/app/resources/ResourceBuilders.h"
#include "game/app/text/Text.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/text/String.h"
#include "game/core/time/TimePauser.h"
#include "game/media/animations/Animation.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/textures/Texture.h"
#include "game/storage/UsedStrings.h"

namespace {

const char* const ANIMATION_FRAME_PREFIX = "animation_frame:";

} // namespace

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() noexcept(false) = default;

// Every use of the builders goes through here, so a manager used before registration fails with
// the name of the list being read.
ResourceBuilders& ResourceManager::Builders()
{
    if (_builders == nullptr)
        REPORT_ERROR("Resources cannot be built: no resource builders are registered (" + CurrentListName() + ")");
    ASSERT(_builders != NULL);
    return *_builders;
}

// The innermost list being read, or a general phrase when resources are used outside any list, so
// that error messages can call it at any time.
std::string ResourceManager::CurrentListName() const
{
    return _listFiles.empty() ? std::string("resource list") : _listFiles.back();
}

// The first match wins: registered paths, then published frames, then "animation_frame:" names,
// and last the ids of the lists. Only the last step and an unknown animation report an error.
// HasTexture follows the same order and has to change along with this.
UsingPointer<Texture> ResourceManager::GetTexture(const std::string& name)
{
    std::map<std::string, ObjectWeakPointer<Texture>>::const_iterator path = _texturesByPath.find(name);
    if (path != _texturesByPath.end())
        return UsingPointer<Texture>(path->second);
    std::map<std::string, ObjectSmartPointer<Texture>>::const_iterator big = bigTexturesMap.find(name);
    if (big != bigTexturesMap.end())
        return UsingPointer<Texture>(big->second);

    // A copy, because the prefix is cut off it; the plain lookup at the end needs the name whole.
    std::string rest = name;
    if (String::IsHeadCut(rest, ANIMATION_FRAME_PREFIX)) {
        std::string::size_type semicolonPos = rest.find('/');
        ASSERT(semicolonPos != std::string::npos);
        if (semicolonPos == std::string::npos)
            return UsingPointer<Texture>();
        int frame = 0;
        Int::Scan(rest.substr(semicolonPos + 1), frame);
        UsingPointer<Animation> animation = GetUsingAnimation(rest.substr(0, semicolonPos));
        if (animation == NULL)
            return UsingPointer<Texture>();
        // Negative numbers count from the end: "animation_frame:walk/-1" with 8 frames gives -1 +
        // 8 = 7, the last frame.
        if (frame < 0)
            frame += animation->GetFramesCount();
        return animation->GetFrame(frame);
    }
    return UsingPointer<Texture>(FindTexture(name));
}

// Tells whether GetTexture would find the name, without its error reports.
bool ResourceManager::HasTexture(const std::string& name)
{
    auto path = _texturesByPath.find(name);
    // Paths are held weakly, so a registered texture may be gone; the answer is then no, and the
    // search stops here just as GetTexture does.
    if (path != _texturesByPath.end())
        return path->second != NULL;
    if (bigTexturesMap.count(name) != 0 || _textures.count(name) != 0)
        return true;
    std::string rest = name;
    if (!String::IsHeadCut(rest, ANIMATION_FRAME_PREFIX))
        return false;
    std::string::size_type slash = rest.find('/');
    int frame = 0;
    // HasAnimation has to be asked before the animation is fetched, since GetUsingAnimation
    // reports an unknown id as an error.
    if (slash == std::string::npos || !Int::Scan(rest.substr(slash + 1), frame) || !HasAnimation(rest.substr(0, slash)))
        return false;
    UsingPointer<Animation> animation = GetUsingAnimation(rest.substr(0, slash));
    int count = animation->GetFramesCount();
    // The range GetTexture can resolve: with 8 frames, -8 to 7 are accepted, -8 being frame 0.
    return -count <= frame && frame < count;
}

ObjectWeakPointer<Texture> ResourceManager::FindTexture(const std::string& id)
{
    std::map<std::string, ObjectSmartPointer<Texture>>::const_iterator f = _textures.find(id);
    if (f == _textures.end()) {
        REPORT_ERROR("Texture '" + id + "' not found");
        return ObjectWeakPointer<Texture>();
    }
    return f->second;
}

void ResourceManager::RegisterTexturePath(const std::string& name, ObjectWeakPointer<Texture> texture)
{
    // Held weakly, so registering does not keep the texture alive; a repeated name takes the newer
    // texture.
    _texturesByPath[name] = texture;
}

ObjectWeakPointer<Animation> ResourceManager::GetAnimation(const std::string& id)
{
    std::map<std::string, ObjectSmartPointer<Animation>>::const_iterator f = _animations.find(id);
    if (f == _animations.end()) {
        REPORT_ERROR("Animation '" + id + "' not found");
        return ObjectWeakPointer<Animation>();
    }
    return f->second;
}

UsingPointer<Animation> ResourceManager::GetUsingAnimation(const std::string& id)
{
    return UsingPointer<Animation>(GetAnimation(id));
}

ObjectWeakPointer<Interface> ResourceManager::GetModel(const std::string& id)
{
    std::map<std::string, ObjectSmartPointer<Interface>>::const_iterator f = _models.find(id);
    if (f == _models.end()) {
        REPORT_ERROR("Model '" + id + "' not found");
        return ObjectWeakPointer<Interface>();
    }
    return f->second;
}

ObjectWeakPointer<Interface> ResourceManager::GetResource(const std::string& id)
{
    // Only 2-D textures are searched; frame animations and old animations are not found by this
    // method.
    ResourceRecord* record = _textures2D.Find(id);
    if (record == nullptr) {
        REPORT_ERROR("Resource '" + id + "' not found");
        return ObjectWeakPointer<Interface>();
    }
    return record->resource;
}

ObjectSmartPointer<RectangleTexture> ResourceManager::GetRectangleTexture(const std::string& name)
{
    // "#door" means the 2-D texture with id "door" from the lists; a name without the mark goes to
    // the media layer's own lookup.
    if (!name.empty() && name[0] == '#') {
        ObjectWeakPointer<Interface> resource = GetResource(name.substr(1));
        if (resource == NULL)
            return ObjectSmartPointer<RectangleTexture>();
        return ObjectSmartPointer<Interface>(resource).DynamicCast<RectangleTexture>();
    }
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::GetRectangleTexture(name);
}

std::string ResourceManager::GetString(const std::string& id, int* notFound)
{
    // No string may be asked for before the first workbook is loaded.
    _usedStrings->AddString(id);
    std::map<std::string, std::string>::const_iterator f = _strings.find(id);
    if (f != _strings.end())
        return f->second;
    // A caller that passes notFound handles a missing string itself: it gets -1 there and no error
    // is reported. On success the variable is not written, so the caller has to set it beforehand.
    if (notFound != nullptr) {
        *notFound = -1;
        return "";
    }
    REPORT_ERROR("String resource '" + id + "' not found");
    return "";
}

bool ResourceManager::HasAnimation(const std::string& id) const { return _animations.find(id) != _animations.end(); }

bool ResourceManager::HasString(const std::string& id) const { return _strings.find(id) != _strings.end(); }

ObjectWeakPointer<Text> ResourceManager::FindTextResource(const std::string& name)
{
    // The name is recorded even when no such text resource exists.
    _usedStrings->AddString(name);
    std::map<std::string, ObjectSmartPointer<Text>>::const_iterator f = _textResources.find(name);
    if (f == _textResources.end())
        return ObjectWeakPointer<Text>();
    return f->second;
}

void ResourceManager::AddBigTexture(const std::string& path, ObjectSmartPointer<Texture> texture)
{
    // A path published again replaces the earlier frame. LoadTextures later moves the frame from
    // its path to the id of the entry that names it.
    bigTexturesMap[path] = texture;
}

void ResourceManager::UploadGroupTextures(const std::string& group)
{
    for (ResourceRecords::Map::value_type& entry : _textures2D.Records()) {
        ResourceRecord& record = entry.second;
        // Records already loaded are skipped, so uploading a group twice, or after some members
        // were uploaded by their list, does no work twice.
        if (record.group != group || record.loaded)
            continue;
        record.loaded = true;
        Builders().LoadTexture2D(record);
    }
}

void ResourceManager::UploadGroupFrameAnimations(const std::string& group)
{
    for (ResourceRecords::Map::value_type& entry : _frameAnimations.Records()) {
        ResourceRecord& record = entry.second;
        if (record.group != group || record.loaded)
            continue;
        record.loaded = true;
        Builders().LoadFrames(record);
    }
}

void ResourceManager::ReleaseGroupTextures2D(const std::string& group)
{
    for (ResourceRecords::Map::value_type& entry : _textures2D.Records()) {
        ResourceRecord& record = entry.second;
        // The counterpart of the upload: only loaded records are released, and clearing the flag
        // lets the next upload load them again.
        if (record.group != group || !record.loaded)
            continue;
        record.loaded = false;
        Builders().ReleaseTexture2D(record);
    }
}

void ResourceManager::ReleaseGroupFrameAnimations(const std::string& group)
{
    for (ResourceRecords::Map::value_type& entry : _frameAnimations.Records()) {
        ResourceRecord& record = entry.second;
        if (record.group != group || !record.loaded)
            continue;
        record.loaded = false;
        Builders().ReleaseFrames(record);
    }
}

void ResourceManager::UploadResourceGroup(const std::string& groupName)
{
    // Lives until the function returns, so it spans all three uploads.
    TimePauser pauser;
    UploadGroupTextures(groupName);
    UploadGroupFrameAnimations(groupName);
    // One group name covers 2-D textures, frame animations and the textures that the Texture class
    // groups itself; the release method goes through the same three.
    Texture::UploadTextureGroup(groupName);
}

void ResourceManager::ReleaseResourceGroup(const std::string& groupName)
{
    TimePauser pauser;
    ReleaseGroupTextures2D(groupName);
    ReleaseGroupFrameAnimations(groupName);
    Texture::ReleaseTextureGroup(groupName);
}

void ResourceManager::Clear()
{
    // Saved first, because the record of used strings is dropped at the end; there is none if no
    // strings were ever loaded.
    if (_usedStrings != NULL)
        _usedStrings->Save();
    // The device textures are released while the records still hold their objects, which the
    // builder needs; after _textures2D.Clear they could not be reached.
    for (ResourceRecords::Map::value_type& entry : _textures2D.Records()) {
        ResourceRecord& record = entry.second;
        if (!record.loaded)
            continue;
        record.loaded = false;
        Builders().ReleaseTexture2D(record);
    }
    _textures2D.Clear();
    // An uploaded group holds a use of each member: a script that never
    // released its group must not make the textures fail as they go.
    Texture::ReleaseAllTextureGroups();
    _animations.clear();
    bigTexturesMap.clear();
    _texturesByPath.clear();
    _textures.clear();
    _strings.clear();
    _textResources.clear();
    _models.clear();
    // Until it is set again, neither GetString nor FindTextResource may be called, as both write
    // to it first.
    _usedStrings = ObjectSmartPointer<UsedStrings>();
}

ResourceManager& GetResourceManager()
{
    // Built on the first call, so it is ready for whichever code asks first, even during static
    // initialisation.
    static ResourceManager resourceManager;
    return resourceManager;
}

std::string GetStringResource(const std::string& id) { return GetResourceManager().GetString(id); }
