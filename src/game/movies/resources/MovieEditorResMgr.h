#pragma once
#include "game/core/containers/CriticalSectionLock.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/movies/resources/MovieEditorAnimationResource.h"
#include "game/movies/resources/MovieEditorTextTable.h"
#include "game/movies/resources/MovieTextSource.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class Texture;
class XmlElement;

// The resources of the movie being played (pictures, particle effects, frame
// animations and text blocks), each under an id named by the movie's objects.
// One registry for the program: it holds one movie's resources at a time.
class MovieEditorResMgr {
public:
    // Reads one text file and adds its blocks (AddText), in place of the text
    // table's own reading of text-block files. With keepGoing a block that fails
    // is left out and the answer is false.
    using TextFileReader = std::function<bool(MovieEditorResMgr& registry, const std::string& path, bool keepGoing)>;

    MovieEditorResMgr() = default;
    MovieEditorResMgr(const MovieEditorResMgr&) = delete;
    MovieEditorResMgr& operator=(const MovieEditorResMgr&) = delete;

    // Adds every resource of a "Resources" element; Clear first.
    void Load(ObjectWeakPointer<XmlElement> resources);
    void Clear();

    ObjectSmartPointer<Texture> GetTexture(std::string textureId);
    ObjectSmartPointer<MovieEditorAnimationResource> GetAnimation(std::string animationId);
    // A copy with systems of its own, so every object runs its own showing.
    ParticleEffect GetEffect(std::string effectId);
    ObjectSmartPointer<MovieTextSource> GetText(std::string textId);

    // Reads the text files not read since the last Clear, through the reader set
    // with SetTextFileReader or else as files of text blocks.
    bool LoadTexts(const std::vector<std::string>& paths, bool keepGoing);
    void AddText(const std::string& id, ObjectSmartPointer<MovieTextSource> text);
    bool HasText(const std::string& id);
    std::string MakeUniqueTextId(const std::string& id);
    // An empty reader brings back the reading of text-block files.
    static void SetTextFileReader(TextFileReader reader);

    bool IsEmpty();
    // Changes with every Clear: a player that remembers it after its load knows
    // whether the content is still its own.
    unsigned GetGeneration();

private:
    struct TextureEntry {
        std::string path;
        ObjectSmartPointer<Texture> texture;
    };
    struct EffectEntry {
        ObjectSmartPointer<XmlElement> element;
        ParticleEffect effect;
    };
    struct AnimationEntry {
        ObjectSmartPointer<XmlElement> element;
        ObjectSmartPointer<MovieEditorAnimationResource> animation;
    };

    void LoadTexture(ObjectWeakPointer<XmlElement> element, const std::string& id);
    void LoadEffect(ObjectWeakPointer<XmlElement> element, const std::string& id);
    void LoadAnimation(ObjectWeakPointer<XmlElement> element, const std::string& id);

    std::map<std::string, TextureEntry> _textures;
    std::map<std::string, EffectEntry> _effects;
    std::map<std::string, AnimationEntry> _animations;
    MovieEditorTextTable _texts;
    unsigned _generation = 0;
    CriticalSectionLock _lock;
};

// The program's one movie registry.
MovieEditorResMgr& GetMovieResMgr();
