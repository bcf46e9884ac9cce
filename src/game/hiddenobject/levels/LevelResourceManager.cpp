/*
 * Keeps the list of each level file's textures, makes the texture objects on demand and holds a
 * whole level's textures in use while it is played. ReadLevelResources fills the lists through
 * DefineTexture, and these must be there before GetTexture or UploadGroup is called. Objects stay
 * in the cache between levels, while the uses taken by UploadGroup last until Release. UploadGroup
 * refuses to start while earlier uses are held, so each upload needs a Release before the next.
 */
#include "game/hiddenobject/levels/LevelResourceManager.h"

#include "game/app/frame/Application.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/time/TimeCounter.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/Locale.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const PROGRESS = LevelStoreKeys::LOAD_LEVEL_PROGRESS;

LevelResourceManager::FramePump& Pump()
{
    static LevelResourceManager::FramePump pump;
    return pump;
}

void PumpFrame()
{
    // An installed step replaces the application's own. With neither of them, an upload runs
    // through without frames in between.
    if (Pump()) {
        Pump()();
        return;
    }
    if (Core::appInstance != NULL)
        Core::appInstance->PumpOrRenderFrame();
}

std::string NameOf(const std::string& levelFile, const std::string& id) { return levelFile + "#" + id; }

// The refusal of a texture name no level file defined, naming the id and the file apart.
std::string UndefinedTexture(const std::string& name)
{
    // The last mark is the border, so a "#" in the file's path does no harm, while one in the id
    // would shift the split.
    std::string::size_type mark = name.rfind('#');
    if (mark == std::string::npos)
        return "no level file defines the texture \"" + name + "\"";
    return "texture \"" + name.substr(mark + 1) + "\" is not defined in level file \"" + name.substr(0, mark) + "\"";
}

// What a failure to load a level texture's picture is reported in: the level
// file that asks for it, since the picture's own name does not say which one.
std::string LevelTextureContext(const std::string& name)
{
    std::string::size_type mark = name.rfind('#');
    if (mark == std::string::npos)
        return "the level texture \"" + name + "\"";
    return "the texture \"" + name.substr(mark + 1) + "\" of level file " + name.substr(0, mark);
}

} // namespace

LevelResourceManager::~LevelResourceManager() noexcept(false)
{
    _textureCache.clear();
    _preloadedTextures.clear();
    _groupsMap.clear();
    _mapIdFile.clear();
}

void LevelResourceManager::SetFramePump(FramePump pump) { Pump() = std::move(pump); }

void LevelResourceManager::ReadLevelResources(const std::string& levelFile)
{
    XmlDocumentRead document(levelFile);
    ObjectWeakPointer<XmlElement> resources = document.GetRootElement()->GetFirstChildElement("Resources");
    if (resources == NULL) {
        REPORT_ERROR("Level file \"" + levelFile + "\" has no \"Resources\"");
        return;
    }
    for (ObjectWeakPointer<XmlElement> texture = resources->GetFirstChildElement("texture2D"); texture != NULL;
         texture = texture->GetNextElement("texture2D")) {
        // The locale goes in before the path is read. The path is then stored as text, so a later
        // change of the locale does not reach it until the levels are forgotten and read again.
        TemplateLib::SubstituteText(texture, "[locale]", GetLocale());
        DefineTexture(levelFile, texture->GetStringAttribute("id"), texture->GetStringAttribute("path"));
    }
}

void LevelResourceManager::DefineTexture(const std::string& levelFile, const std::string& id, const std::string& path)
{
    std::string name = NameOf(levelFile, id);
    // The insertion fails for a name already known: the first path stays, and the name is not
    // listed twice in its group.
    if (!_mapIdFile.insert(std::make_pair(name, path)).second) {
        REPORT_ERROR("Texture \"" + name + "\" already defined");
        return;
    }
    _groupsMap[levelFile].push_back(name);
}

UsingPointer<Texture> LevelResourceManager::GetTexture(const std::string& name)
{
    // The first use loads the picture.
    FailureContext context(LevelTextureContext(name));
    // A cached texture is handed out again, so all users of a name share one object.
    auto cached = _textureCache.find(name);
    if (cached != _textureCache.end())
        return UsingPointer<Texture>(cached->second);
    auto i = _mapIdFile.find(name);
    ASSERT_TEXT(i != _mapIdFile.end(), UndefinedTexture(name));
    if (i == _mapIdFile.end())
        return UsingPointer<Texture>();
    // The factory takes its orders as an XML element, so one is built here. Only the path differs
    // between level textures; the other attributes are the same for all.
    ObjectSmartPointer<XmlElement> description(new XmlElement("texture"));
    description->SetAttribute("path", i->second);
    description->SetAttribute("upload", "refcount");
    description->SetAttribute("storage", "disk-onquery");
    description->SetAttribute("address", "clamp");
    ObjectSmartPointer<Texture> texture = TextureFactory(description);
    // A failure is not put into the cache, so the next request tries again.
    if (texture == NULL)
        return UsingPointer<Texture>();
    // The cache owns the object, so it outlives its last use and remains until DropTextures or
    // ForgetLevels.
    _textureCache[name] = texture;
    return UsingPointer<Texture>(texture);
}

UsingPointer<Texture> LevelResourceManager::GetTexture(const std::string& levelFile, const std::string& id)
{
    return GetTexture(NameOf(levelFile, id));
}

const LevelResourceManager::IdList& LevelResourceManager::GetGroup(const std::string& levelFile) const
{
    // The empty list is static because the caller gets a reference, which must stay valid after
    // the return.
    static const IdList none;
    auto group = _groupsMap.find(levelFile);
    return group != _groupsMap.end() ? group->second : none;
}

void LevelResourceManager::UploadGroup(const std::string& levelFile)
{
    auto group = _groupsMap.find(levelFile);
    ASSERT_TEXT(group != _groupsMap.end(),
                "no textures are known for level file \"" + levelFile + "\": its \"Resources\" hold no \"texture2D\"");
    ASSERT_TEXT(_preloadedTextures.empty(),
                "the textures of level file \"" + levelFile +
                    "\" are uploaded while a level's are still held: \"Release\" comes first");
    // Where the failed checks return, nothing is loaded and the textures held before stay held.
    if (group == _groupsMap.end() || !_preloadedTextures.empty())
        return;
    TimeCounter time("load resourses of \"" + levelFile + "\" time = ");
    // A copy: the frames pumped below run other code, which must not change the list under the loop.
    IdList names = group->second;
    // Both numbers are floats so that the share is not an integer division: four textures give
    // 0.25, 0.5, 0.75 and 1.
    float count = float(names.size());
    float loaded = 1;
    for (const std::string& name : names) {
        // The use is kept in the list, not just asked for, so that it lasts beyond this loop. A
        // texture that could not be made is kept as an empty pointer and still counts in the
        // progress.
        _preloadedTextures.push_back(GetTexture(name));
        PumpFrame();
        PermanentStorage::SetLocalFloat(PROGRESS, loaded / count);
        loaded += 1;
    }
    time.WriteToLog();
}

// The cached objects are untouched, so the next upload of the same level finds them again.
void LevelResourceManager::Release() { _preloadedTextures.clear(); }

void LevelResourceManager::DropTextures()
{
    // The uses end before the cache lets go of the objects they refer to.
    _preloadedTextures.clear();
    _textureCache.clear();
}

void LevelResourceManager::ForgetLevels()
{
    // After this a level file has to be read again before its textures can be asked for.
    DropTextures();
    _groupsMap.clear();
    _mapIdFile.clear();
}

LevelResourceManager& GetLevelResourceManager()
{
    static LevelResourceManager manager;
    return manager;
}

UsingPointer<Texture> GetLevelTexture(const std::string& levelFile, const std::string& id)
{
    return GetLevelResourceManager().GetTexture(levelFile, id);
}
