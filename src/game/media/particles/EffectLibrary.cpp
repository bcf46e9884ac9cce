/*
 * Fills two stores, systems and effects, from XML files and answers lookups by name. Both loaders
 * open their file through LoadEffectFile and skip elements without a name. Entries are never
 * erased, and a std::map does not move them, so the references handed out stay valid as long as
 * the library.
 */
#include "game/media/particles/EffectLibrary.h"

#include "game/core/failure/HtmlLog.h"
#include "game/core/failure/MessageBoxes.h"
#include "platform/win32/files/FileSystem.h"

#include <tinyxml.h>

#include <cstdio>

namespace {

const char* const ERROR_CAPTION = "Error!";

void ShowError(const std::string& text) { ShowMessageBox(nullptr, text, ERROR_CAPTION, win32::MB_OK); }

// Loads the file; one that cannot be read or parsed is logged with its name
// and gives nothing, so the scripts carry on without its effects.
bool LoadEffectFile(TiXmlDocument& document, const std::string& fileName)
{
    std::FILE* file = win32::OpenFile(fileName, "rb");
    bool loaded = file && document.LoadFile(file);
    if (file)
        std::fclose(file);
    // The document was read from an open handle, which carries no name.
    document.SetValue(fileName.c_str());
    // A document without a root element counts as unread, because both loaders use RootElement()
    // unchecked.
    if (loaded && document.RootElement())
        return true;
    std::string reason = file ? document.ErrorDesc() : "the file cannot be opened";
    GetLog().WriteError("Effect file " + fileName + " is not read: " + reason);
    return false;
}

} // namespace

void EffectLibrary::LoadParticles(const std::string& fileName)
{
    TiXmlDocument document;
    if (!LoadEffectFile(document, fileName))
        return;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("ParticleSystem"); element;
         element = element->NextSiblingElement("ParticleSystem")) {
        const char* name = element->Attribute("name");
        if (!name)
            continue;
        if (_systems.count(name))
            ShowError(std::string("Particle system ") + name + " already exist!");
        // A repeated name loads into the system already stored, after the message.
        _systems[name].Load(element);
    }
}

void EffectLibrary::LoadEffects(const std::string& fileName)
{
    TiXmlDocument document;
    if (!LoadEffectFile(document, fileName))
        return;
    const TiXmlElement* root = document.RootElement();
    // Decided once for the whole file. The systems found here are not stored; only LoadParticles
    // does that.
    bool byReference = root->FirstChildElement("ParticleSystem") != nullptr;
    for (const TiXmlElement* element = root->FirstChildElement("Effect"); element;
         element = element->NextSiblingElement("Effect")) {
        const char* name = element->Attribute("name");
        if (!name)
            continue;
        // A second effect of the same name adds its systems after the first's.
        ParticleEffect& effect = _effects[name];
        if (byReference)
            effect.LoadReferences(element);
        else
            effect.Load(element);
    }
}

const ParticleSystem& EffectLibrary::GetSystem(const std::string& name)
{
    auto found = _systems.find(name);
    if (found != _systems.end())
        return found->second;
    ShowError("System " + name + " not found!");
    // Inserting the empty system means that a second request for the name finds it and shows no
    // message.
    return _systems[name];
}

const ParticleEffect& EffectLibrary::GetEffect(const std::string& name)
{
    auto found = _effects.find(name);
    if (found != _effects.end())
        return found->second;
    ShowError("Effect " + name + " not found!");
    // From here on HasEffect answers true for this name too.
    return _effects[name];
}

// Goes through GetEffect, so a missing name is reported and added here as well.
bool EffectLibrary::IsEffectFinite(const std::string& name) { return !GetEffect(name).IsEndless(); }

EffectLibrary& GetEffectLibrary()
{
    static EffectLibrary library;
    return library;
}
