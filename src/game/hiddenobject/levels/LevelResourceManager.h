#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

#include <functional>
#include <list>
#include <map>
#include <string>

// The textures of the hidden-object level files. Every level file's list of
// textures is known from the start (read when the levels file is read), each
// texture object is made on its first request, and a whole level's textures
// are loaded in one go before the level, one per frame, with the progress in
// the player's float "Load level progress"; afterwards they are let go again.
// A texture's name is the level file, "#" and its id in that file.
class LevelResourceManager {
public:
    using IdList = std::list<std::string>;
    // One step of the frame loop between two textures of an upload.
    using FramePump = std::function<void()>;

    LevelResourceManager() = default;
    ~LevelResourceManager() noexcept(false);
    LevelResourceManager(const LevelResourceManager&) = delete;
    LevelResourceManager& operator=(const LevelResourceManager&) = delete;

    // The "texture2D" children of the level file's "Resources", each with "id" and "path".
    void ReadLevelResources(const std::string& levelFile);
    void DefineTexture(const std::string& levelFile, const std::string& id, const std::string& path);
    UsingPointer<Texture> GetTexture(const std::string& name);
    UsingPointer<Texture> GetTexture(const std::string& levelFile, const std::string& id);
    // Takes a use of every texture of the level file, pumping one frame after
    // each and storing the share loaded so far.
    void UploadGroup(const std::string& levelFile);
    // Ends the uses the last upload took.
    void Release();
    // When the locations go: the uses and the texture objects; the lists stay.
    void DropTextures();

    const IdList& GetGroup(const std::string& levelFile) const;
    bool IsUploaded() const { return !_preloadedTextures.empty(); }
    std::size_t GetTextureObjectCount() const { return _textureCache.size(); }

    // For tests: forgets everything, the lists too, so that another levels
    // file can be read in the same process.
    void ForgetLevels();

    // The frame step of uploads: by default the application's, when there is one.
    static void SetFramePump(FramePump pump);

private:
    std::map<std::string, std::string> _mapIdFile;
    std::map<std::string, IdList> _groupsMap;
    std::list<UsingPointer<Texture>> _preloadedTextures;
    std::map<std::string, ObjectSmartPointer<Texture>> _textureCache;
};

// The program's one manager.
LevelResourceManager& GetLevelResourceManager();
UsingPointer<Texture> GetLevelTexture(const std::string& levelFile, const std::string& id);
