/*
 * Keeps the current movie's textures, effects, animations and texts under their ids and fills them
 * from a "Resources" element. Load sends each child to a loader by its element name, but gathers
 * the text files and reads them together at the end. Lookups, loading and clearing share one lock.
 * Clear empties everything and advances a generation number, by which a holder can tell that the
 * content has been replaced.
 */
#include "game/movies/resources/MovieEditorResMgr.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/Texture.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <tinyxml.h>

#include <memory>

namespace {

// Only a reservation; a movie with more text files makes the vector grow.
constexpr std::size_t EXPECTED_TEXT_FILES = 50;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The static is built on first call, so a reader can be set before any registry exists. It is
// shared by the whole program, not kept per registry.
MovieEditorResMgr::TextFileReader& Reader()
{
    static MovieEditorResMgr::TextFileReader reader;
    return reader;
}

} // namespace

MovieEditorResMgr& GetMovieResMgr()
{
    static MovieEditorResMgr registry;
    return registry;
}

// LoadTexts looks the reader up when it runs, so a new one applies from the next load on.
void MovieEditorResMgr::SetTextFileReader(TextFileReader reader) { Reader() = std::move(reader); }

void MovieEditorResMgr::Load(ObjectWeakPointer<XmlElement> root)
{
    // LoadTexts takes this lock again while it is still held here, and a text reader calling
    // AddText does too, so the lock must let the same thread enter more than once.
    ScopedLock lock(_lock);
    ASSERT_TEXT(root->NameRef() == "Resources", "the resource list is <" + root->NameRef() + ">, not <Resources>");
    std::vector<std::string> textFiles;
    textFiles.reserve(EXPECTED_TEXT_FILES);
    for (ObjectWeakPointer<XmlElement> child = root->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement()) {
        // A missing id reads as empty, since a TextFile child is known by its path alone.
        std::string id = child->GetStringAttributeOrDef("id", "");
        ASSERT_TEXT(id.find(' ') == std::string::npos, "the resource id " + Quoted(id) + " holds a space");
        std::string name = child->GetName();
        if (name == "texture")
            LoadTexture(child, id);
        else if (name == "Effect")
            LoadEffect(child, id);
        else if (name == "Animation" || name == "FrameAnimation")
            LoadAnimation(child, id);
        else if (name == "TextFile")
            textFiles.push_back(child->GetStringAttribute("path"));
        else
            ASSERT_TEXT(false, "the resource " + Quoted(id) + " is of the unknown kind <" + name +
                                   ">, not texture, Effect, Animation, FrameAnimation or TextFile");
    }
    // With keepGoing false, a failing block is not simply left out of the load.
    LoadTexts(textFiles, false);
}

void MovieEditorResMgr::LoadTexture(ObjectWeakPointer<XmlElement> element, const std::string& id)
{
    // Ids need to be unique only within a kind: a texture and an effect may share one, as each
    // kind has its own map.
    ASSERT_TEXT(_textures.count(id) == 0, "the texture id " + Quoted(id) + " is given twice");
    // The attributes below are changed on a copy, so the caller's element keeps what the file
    // said.
    ObjectSmartPointer<XmlElement> copy(new XmlElement(element));
    // Movie pictures stay loaded while the movie lives, whatever the file says.
    copy->SetAttribute("upload", "always");
    copy->SetAttribute("storage", "memory-keeping");
    if (copy->HasAttribute("id"))
        copy->RemoveAttribute("id");
    TextureEntry entry;
    entry.path = copy->GetStringAttribute("path");
    entry.texture = TextureFactory(copy);
    _textures[id] = entry;
}

void MovieEditorResMgr::LoadEffect(ObjectWeakPointer<XmlElement> element, const std::string& id)
{
    ASSERT_TEXT(_effects.count(id) == 0, "the effect id " + Quoted(id) + " is given twice");
    EffectEntry entry;
    entry.element = ObjectSmartPointer<XmlElement>(new XmlElement(element));
    // Effect loading wants a TinyXML element, so the kept element is converted for the call; the
    // converted tree is freed when this method returns.
    std::unique_ptr<TiXmlElement> tiny(entry.element->ToTinyXml());
    entry.effect.Load(tiny.get());
    _effects[id] = entry;
}

void MovieEditorResMgr::LoadAnimation(ObjectWeakPointer<XmlElement> element, const std::string& id)
{
    ASSERT_TEXT(_animations.count(id) == 0, "the animation id " + Quoted(id) + " is given twice");
    AnimationEntry entry;
    entry.element = ObjectSmartPointer<XmlElement>(new XmlElement(element));
    // The frames are read and uploaded here, while the movie loads, not when an object first asks
    // for them.
    entry.animation = ReadMovieAnimation(entry.element);
    _animations[id] = entry;
}

void MovieEditorResMgr::Clear()
{
    ScopedLock lock(_lock);
    _textures.clear();
    _effects.clear();
    _animations.clear();
    _texts.Clear();
    // Advances even when nothing was loaded and is not reset, so a generation remembered before
    // this call no longer matches.
    ++_generation;
}

unsigned MovieEditorResMgr::GetGeneration()
{
    ScopedLock lock(_lock);
    return _generation;
}

bool MovieEditorResMgr::IsEmpty()
{
    ScopedLock lock(_lock);
    return _textures.empty() && _effects.empty() && _animations.empty() && _texts.IsEmpty();
}

ObjectSmartPointer<Texture> MovieEditorResMgr::GetTexture(std::string textureId)
{
    ScopedLock lock(_lock);
    // If the assert lets execution go on, the find below still turns an unknown id into an empty
    // pointer. GetAnimation and GetEffect follow the same pattern.
    ASSERT_TEXT(_textures.count(textureId) > 0, "no texture " + Quoted(textureId) + " among the movie's resources");
    auto found = _textures.find(textureId);
    return found == _textures.end() ? ObjectSmartPointer<Texture>() : found->second.texture;
}

ObjectSmartPointer<MovieEditorAnimationResource> MovieEditorResMgr::GetAnimation(std::string animationId)
{
    ScopedLock lock(_lock);
    ASSERT_TEXT(_animations.count(animationId) > 0,
                "no animation " + Quoted(animationId) + " among the movie's resources");
    auto found = _animations.find(animationId);
    return found == _animations.end() ? ObjectSmartPointer<MovieEditorAnimationResource>() : found->second.animation;
}

ParticleEffect MovieEditorResMgr::GetEffect(std::string effectId)
{
    ScopedLock lock(_lock);
    ASSERT_TEXT(_effects.count(effectId) > 0, "no effect " + Quoted(effectId) + " among the movie's resources");
    auto found = _effects.find(effectId);
    return found == _effects.end() ? ParticleEffect() : found->second.effect;
}

ObjectSmartPointer<MovieTextSource> MovieEditorResMgr::GetText(std::string textId)
{
    ScopedLock lock(_lock);
    // Unlike the other getters, this one makes no check of its own; an unknown id is left to the
    // text table.
    return _texts.GetText(textId);
}

bool MovieEditorResMgr::LoadTexts(const std::vector<std::string>& paths, bool keepGoing)
{
    ScopedLock lock(_lock);
    // Stays empty when no reader was set, which leaves the table to read the files as text blocks
    // itself.
    MovieEditorTextTable::FileReader reader;
    if (Reader())
        reader = [this](const std::string& path, bool keepGoingOn) { return Reader()(*this, path, keepGoingOn); };
    return _texts.LoadTexts(paths, keepGoing, reader);
}

void MovieEditorResMgr::AddText(const std::string& id, ObjectSmartPointer<MovieTextSource> text)
{
    ScopedLock lock(_lock);
    _texts.AddText(id, text);
}

bool MovieEditorResMgr::HasText(const std::string& id)
{
    ScopedLock lock(_lock);
    return _texts.HasText(id);
}

std::string MovieEditorResMgr::MakeUniqueTextId(const std::string& id)
{
    ScopedLock lock(_lock);
    return _texts.MakeUniqueTextId(id);
}
