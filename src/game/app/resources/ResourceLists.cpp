// Reading resource lists: the "Resources" element and its sections.
#include "game/app/resources/ResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/resources/ResourceValues.h"
#include "game/app/text/TreeText.h"
#include "game/core/failure/Assert.h"
#include "game/core/files/Files.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/String.h"
#include "game/media/animations/Animation.h"
#include "game/media/textures/Texture.h"
#include "game/storage/Locale.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/win32/files/FileSystem.h"

#include <algorithm>
#include <filesystem>

namespace {

// Compared with exact case, so "ase" and "ASE" pass but "Ase" does not.
const char* const MESH_ENDINGS[] = {"bin", "ase", "ASE"};
// The length of each ending above; LoadModels cuts this many characters off the path, so an ending
// of another length would never match.
const std::size_t MESH_ENDING_LENGTH = 3;
// The group of entries that name none; uploading or releasing "Common" therefore reaches them all.
const char* const DEFAULT_GROUP = "Common";
const char* const DEFAULT_TRACK_TAG = "Common";

template <std::size_t N>
bool IsOneOf(const std::string& value, const char* const (&names)[N])
{
    return std::find(std::begin(names), std::end(names), value) != std::end(names);
}

// One name per file however the path spells it, so that a list including
// itself by another spelling is still recognised.
std::string FileIdentity(const std::string& fileName)
{
    // With an error code the call does not throw; on failure it returns an empty path, and the
    // name as spelled serves as the identity.
    std::error_code ignored;
    std::filesystem::path path = std::filesystem::weakly_canonical(win32::NativePath(fileName), ignored);
    return path.empty() ? fileName : path.string();
}

// Section attributes are defaults that a single resource cannot override.
void CopySectionAttributes(ObjectWeakPointer<XmlElement> section, ObjectWeakPointer<XmlElement> resource,
                           const char* overrideCheck)
{
    // The values are written into the resource's own element, so the builder that gets it sees
    // them as if they stood there. Running this twice on one element would fail the check, because
    // the first run has already set the attributes.
    for (ObjectWeakPointer<XmlAttribute> a = section->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute()) {
        std::string attributeName = a->GetName();
        // Has to come before SetAttribute, after which the attribute is always present.
        ASSERT_TEXT(!resource->HasAttribute(attributeName), overrideCheck);
        resource->SetAttribute(attributeName, a->GetValue());
    }
}

// The child elements of that name, taken before the loop body can change the tree.
template <class Body>
void ForEachChild(ObjectWeakPointer<XmlElement> section, const char* name, Body body)
{
    // The next sibling is asked of child after body returns, so body must leave child in its place
    // in the section. A return inside a body lambda ends only that child's turn; the loop goes on
    // with the next one.
    for (ObjectWeakPointer<XmlElement> child = section->GetFirstChildElement(name); child != NULL;
         child = child->GetNextElement(name))
        body(child);
}

template <class Body>
void ForEachChild(ObjectWeakPointer<XmlElement> section, Body body)
{
    for (ObjectWeakPointer<XmlElement> child = section->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement())
        body(child);
}

} // namespace

// Reads one list file and everything it includes. _listFiles is the stack of lists being read, the
// innermost last; it serves both to refuse circular includes and to name the current list in error
// messages.
void ResourceManager::LoadResourceFile(const std::string& fileName)
{
    std::string identity = FileIdentity(fileName);
    // Only lists still open are compared. With a.xml including b.xml, an include of a.xml inside
    // b.xml is refused, but a.xml may include b.xml twice in a row, since the first reading has
    // left the stack by then.
    for (const std::string& open : _listFiles) {
        if (FileIdentity(open) == identity) {
            REPORT_ERROR("Resource list '" + CurrentListName() + "' includes '" + fileName +
                         "', which is already being read");
            return;
        }
    }
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(fileName));
    ObjectSmartPointer<XmlElement> root(document->GetRootElement());
    // Pushed only after the document is read, so an exception from the reader leaves the stack as
    // it was.
    _listFiles.push_back(fileName);
    // Pops the name on every way out, also when an exception leaves LoadResources; a name left
    // behind would make later loads of the same list look circular.
    struct Pop {
        std::vector<std::string>& files;
        ~Pop() { files.pop_back(); }
    } pop{_listFiles};
    LoadResources(root);
}

// Dispatches the sections in document order, which matters to entries that refer to others: an
// alias or a re-used animation finds only what was defined before it. Called for the root of a
// list file and for each filled-in copy of a ForEachFile pattern, so that pattern has to be a
// "Resources" element too.
void ResourceManager::LoadResources(ObjectWeakPointer<XmlElement> element)
{
    // Done before any section is read, so that the loaders see ids and paths with the locale
    // already in place.
    SubstituteText(element, "[locale]", GetLocale());
    ASSERT(element->GetName() == "Resources");
    ForEachChild(element, [&](ObjectWeakPointer<XmlElement> section) {
        const std::string& name = section->NameRef();
        if (name == "Fonts")
            LoadFonts(section);
        else if (name == "Textures")
            LoadTextures(section);
        else if (name == "Animations")
            LoadAnimations(section);
        else if (name == "Music")
            LoadMusic(section);
        else if (name == "Sounds")
            LoadSounds(section);
        else if (name == "ForEachFile")
            LoadForEachFile(section);
        else if (name == "Textures2D")
            LoadTextures2D(section);
        else if (name == "FrameAnimations")
            LoadFrameAnimations(section);
        else if (name == "OldAnimations")
            LoadOldAnimations(section);
        else if (name == "Models")
            LoadModels(section);
        else if (name == "Include")
            LoadResourceFile(section->GetStringAttribute("file"));
        else
            ASSERT_TEXT(false, "the resource list \"" + CurrentListName() + "\" holds <" + name +
                                   ">, which is no kind of resource section");
    });
}

void ResourceManager::LoadFonts(ObjectWeakPointer<XmlElement> section)
{
    std::string path = section->GetStringAttribute("path");
    ASSERT(path.length() > 0);
    if (path.empty())
        return;
    // The builder gets the folder with a separator at its end: "fonts/big" becomes "fonts/big/",
    // while a path already ending in either slash is kept.
    if (path.back() != '/' && path.back() != '\\')
        path += '/';
    ForEachChild(section, [&](ObjectWeakPointer<XmlElement> fontXml) {
        ASSERT(fontXml->GetName() == "font");
        std::string name = fontXml->GetStringAttribute("name");
        // An alias needs only its two names; track is required of real fonts alone.
        if (fontXml->HasAttribute("aliasOf")) {
            Builders().AddFontAlias(name, fontXml->GetStringAttribute("aliasOf"));
            return;
        }
        int track = ReadIntAttribute(fontXml, "track", CurrentListName());
        // An absent spaceSize reaches the builder as -1.
        int spaceSize = ReadIntAttributeOrDef(fontXml, "spaceSize", -1, CurrentListName());
        Builders().AddFont(name, track, spaceSize, path);
        Builders().UpdateLoadScreen();
    });
}

// Handles three kinds of entry: an alias shares an existing texture, an entry whose path was
// published as a packed frame takes over that frame, and any other is built from its description.
// Children with other names are passed over without a report, unlike in LoadFonts, which checks
// each child's name.
void ResourceManager::LoadTextures(ObjectWeakPointer<XmlElement> section)
{
    ForEachChild(section, "texture", [&](ObjectWeakPointer<XmlElement> textureXml) {
        std::string id = textureXml->GetStringAttribute("id");
        // Treated before the section's attributes are copied, so those defaults play no part in an
        // alias.
        if (textureXml->HasAttribute("aliasOf")) {
            std::string aliasOf = textureXml->GetStringAttribute("aliasOf");
            std::map<std::string, ObjectSmartPointer<Texture>>::const_iterator original = _textures.find(aliasOf);
            // Caught here, not at the first use far away.
            if (original == _textures.end()) {
                REPORT_ERROR("Texture '" + id + "' is an alias of '" + aliasOf +
                             "', which no earlier texture defines (" + CurrentListName() + ")");
                return;
            }
            // Both ids hold the same object, not a copy. If the original id is defined again
            // later, the alias keeps the earlier texture.
            ObjectSmartPointer<Texture> texture = original->second;
            _textures[id] = texture;
            return;
        }
        // Has to come before the path is read, since the section may be what supplies it, and
        // before CreateTexture, which works from the completed element.
        CopySectionAttributes(section, textureXml, "!textureXml->HasAttribute(attributeName)");
        std::string path = textureXml->GetStringAttributeOrDef("path", "");
        std::map<std::string, ObjectSmartPointer<Texture>>::iterator frame = bigTexturesMap.find(path);
        if (frame != bigTexturesMap.end()) {
            LogLine("Find in bigTexturesMap: " + path);
            // The pointer is copied out first because erase makes the iterator invalid. The frame
            // then moves from its path to its id: published as "walk/01.png" and listed as "hero",
            // it is found as "hero" from now on. A second entry with the same path no longer finds
            // it here and builds a texture of its own.
            ObjectSmartPointer<Texture> texture = frame->second;
            bigTexturesMap.erase(frame);
            bigTexturesMap[id] = texture;
            Builders().UpdateLoadScreen();
            return;
        }
        ObjectSmartPointer<Texture> texture = Builders().CreateTexture(textureXml);
        ASSERT(texture != NULL);
        // A repeated id replaces the earlier texture, whereas LoadAnimations and LoadModels keep
        // the first and report the second.
        _textures[id] = texture;
        Builders().UpdateLoadScreen();
    });
}

void ResourceManager::LoadAnimations(ObjectWeakPointer<XmlElement> section)
{
    ForEachChild(section, [&](ObjectWeakPointer<XmlElement> animationXml) {
        std::string id = animationXml->GetStringAttribute("id");
        // Checked before the builder runs, so a duplicate costs no loading and has no side effects
        // such as publishing packed frames.
        if (_animations.find(id) != _animations.end()) {
            REPORT_ERROR("Animation '" + id + "' already loaded");
            return;
        }
        // An unknown kind has failed its check in the builder: nothing to keep.
        ObjectSmartPointer<Animation> animation = Builders().CreateAnimation(animationXml);
        if (animation == NULL)
            return;
        // Stored only once it is built, so an animation can re-use those listed before it but
        // never itself.
        _animations[id] = animation;
        Builders().UpdateLoadScreen();
    });
}

void ResourceManager::LoadMusic(ObjectWeakPointer<XmlElement> section)
{
    ForEachChild(section, [&](ObjectWeakPointer<XmlElement> trackXml) {
        ASSERT(trackXml->GetName() == "track");
        std::string id = trackXml->GetStringAttribute("id");
        // The tag comes from the track alone; attributes of the section are not copied here as
        // they are for textures.
        std::string tag = trackXml->GetStringAttributeOrDef("tag", DEFAULT_TRACK_TAG);
        Builders().LoadTrack(id, tag, trackXml->GetStringAttribute("path"));
    });
}

void ResourceManager::LoadSounds(ObjectWeakPointer<XmlElement> section)
{
    ForEachChild(section, [&](ObjectWeakPointer<XmlElement> sampleXml) {
        const std::string& kind = sampleXml->NameRef();
        // Both names are accepted and read in the same way; other elements are skipped after the
        // failed check.
        bool known = kind == "sampleEx" || kind == "sample";
        ASSERT_TEXT(known, "false");
        if (!known)
            return;
        std::string id = sampleXml->GetStringAttribute("id");
        if (sampleXml->HasAttribute("aliasOf")) {
            Builders().AddSampleAlias(id, sampleXml->GetStringAttribute("aliasOf"));
            return;
        }
        const std::string& file = CurrentListName();
        std::string path = sampleXml->GetStringAttribute("path");
        int mix = ReadIntAttribute(sampleXml, "mix", file);
        // Absent values reach the builder as volume -1, pan -101 and panFactor 1.0; mix has no
        // default and has to be given.
        int volume = ReadIntAttributeOrDef(sampleXml, "volume", -1, file);
        int pan = ReadIntAttributeOrDef(sampleXml, "pan", -101, file);
        float panFactor = ReadFloatAttributeOrDef(sampleXml, "panFactor", 1.0f, file);
        Builders().LoadSample(id, path, mix, volume, pan, panFactor);
    });
}

// Loads a small resource list for each file of a directory by filling in a pattern. The three
// parameters are replaced in a fresh copy of the pattern, which then goes through LoadResources
// like any list. For directory "sfx" and file "Door.OGG", [directory] is "sfx", [name] is "door"
// and [ext] is "ogg".
void ResourceManager::LoadForEachFile(ObjectWeakPointer<XmlElement> section)
{
    std::string directory = section->GetStringAttribute("directory");
    FileAttributesCondition files = FileAttributesCondition(0, 0).ExcludeDirectories().ExcludeHidden();
    std::vector<std::string> names = GetDirectoryListing(directory + "\\*", files);
    ASSERT_TEXT(names.size() != 0, "files.size() != 0");
    // Only the first child element serves as the pattern; further ones are not read.
    ObjectWeakPointer<XmlElement> pattern = section->GetFirstChildElement();
    for (const std::string& fileName : names) {
        std::string lower = ToLowerAscii(fileName);
        // The last dot separates the extension: in "a.b.png" it is at 3, which gives the name
        // "a.b" and the extension "png". A name without a dot ends the whole section, not just
        // that file.
        std::string::size_type extPos = lower.rfind('.');
        ASSERT(extPos != std::string::npos);
        if (extPos == std::string::npos)
            return;
        // Substitution changes the element, so each file needs its own copy and the pattern keeps
        // its placeholders for the next one.
        ObjectSmartPointer<XmlElement> copy(new XmlElement(pattern));
        const std::pair<const char*, std::string> parameters[] = {
            {"[directory]", directory}, {"[name]", lower.substr(0, extPos)}, {"[ext]", lower.substr(extPos + 1)}};
        // A pattern has to use all three parameters; one left out is reported for every file, yet
        // the copy is still loaded.
        for (const auto& parameter : parameters)
            if (!SubstituteText(copy, parameter.first, parameter.second))
                REPORT_ERROR(std::string("Template parameter ") + parameter.first +
                             " is not used in the ForEachFile of '" + directory + "' (" + CurrentListName() + ")");
        // Looks for placeholders that none of the three parameters filled; they too are reported
        // without stopping the load.
        std::string left = FindUninstantiated(copy);
        if (!left.empty())
            REPORT_ERROR("Template is not fully instantiated: " + left + " (" + CurrentListName() + ")");
        LoadResources(copy);
    }
}

void ResourceManager::LoadTextures2D(ObjectWeakPointer<XmlElement> section)
{
    ForEachChild(section, "texture2D", [&](ObjectWeakPointer<XmlElement> textureXml) {
        ObjectSmartPointer<Interface> res = Builders().CreateTexture2D(textureXml);
        ASSERT(res != NULL);
        ResourceRecord& record =
            _textures2D.AddResource(textureXml->GetStringAttribute("id"), res, textureXml->GetStringAttribute("path"),
                                    textureXml->GetStringAttributeOrDef("group", DEFAULT_GROUP));
        // With upload false the picture object exists but its image waits for UploadResourceGroup
        // on its group. The flag keeps a record that is already loaded from being loaded again,
        // here and in later group uploads.
        if (textureXml->GetBoolAttributeOrDef("upload", true) && !record.loaded) {
            record.loaded = true;
            Builders().LoadTexture2D(record);
        }
    });
}

void ResourceManager::LoadFrameAnimations(ObjectWeakPointer<XmlElement> section)
{
    ForEachChild(section, "animation", [&](ObjectWeakPointer<XmlElement> animationXml) {
        ObjectSmartPointer<Interface> res = Builders().CreateFrameAnimation(animationXml);
        ASSERT(res != NULL);
        ResourceRecord& record = _frameAnimations.AddResource(
            animationXml->GetStringAttribute("id"), res, animationXml->GetStringAttribute("path"),
            animationXml->GetStringAttributeOrDef("group", DEFAULT_GROUP));
        // The same rule as for 2-D textures: without upload the frames wait for their group.
        if (animationXml->GetBoolAttributeOrDef("upload", true) && !record.loaded) {
            record.loaded = true;
            Builders().LoadFrames(record);
        }
        Builders().UpdateLoadScreen();
    });
}

void ResourceManager::LoadOldAnimations(ObjectWeakPointer<XmlElement> section)
{
    ForEachChild(section, "animation", [&](ObjectWeakPointer<XmlElement> animationXml) {
        ObjectSmartPointer<Interface> res = Builders().CreateOldAnimation(animationXml);
        ASSERT(res != NULL);
        // The path and group are mere fillers, as the group uploads and releases walk only the 2-D
        // textures and frame animations.
        _oldAnimations.AddResource(animationXml->GetStringAttribute("id"), res, "None", DEFAULT_GROUP);
    });
}

void ResourceManager::LoadModels(ObjectWeakPointer<XmlElement> section)
{
    ForEachChild(section, "model", [&](ObjectWeakPointer<XmlElement> meshXml) {
        std::string id = meshXml->GetStringAttribute("id");
        if (_models.find(id) != _models.end()) {
            REPORT_ERROR("Model '" + id + "' already loaded");
            return;
        }
        CopySectionAttributes(section, meshXml, "!meshXml->HasAttribute(attributeName)");
        std::string path = meshXml->GetStringAttribute("path");
        // For "ship.ase", 8 characters long, the cut starts at 5 and gives "ase". A path shorter
        // than three characters is taken whole, because the unsigned subtraction would wrap
        // around; it then fails the check below.
        std::string ending = path.size() >= MESH_ENDING_LENGTH ? path.substr(path.size() - MESH_ENDING_LENGTH) : path;
        bool known = IsOneOf(ending, MESH_ENDINGS);
        ASSERT_TEXT(known, "false");
        if (!known)
            return;
        // All three endings go through the same builder call. The model is stored under its id
        // only after ReadAse returns.
        _models[id] = Builders().ReadAse(path);
        Builders().UpdateLoadScreen();
    });
}
