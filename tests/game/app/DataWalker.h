#pragma once
// Inside the program, once it has started: loads every entry that the shipped
// data names, so that a missing or broken file shows as the program's own
// failure (log line, exit code 1). Writes what it walked to a report and ends
// the program with a key.
#include "game/app/ResourceManager.h"
#include "game/app/SoundSystemImpl.h"
#include "game/core/IController.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/animations/Animation.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/textures/Texture.h"
#include "platform/win32/InputInjection.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

class DataWalker : public IController {
public:
    explicit DataWalker(std::string report) : IController("data walker"), _report(std::move(report)) {}

    void Update(float) override
    {
        if (_done)
            return;
        _done = true;
        for (const std::string& file : Files("resources"))
            WalkResourceList(file);
        for (const std::string& file : Files("screens"))
            WalkTemplates(file);
        for (const std::string& file : Files("effects"))
            WalkEffects(file);
        std::ofstream out(_report);
        for (const auto& count : _counts)
            out << count.first << " " << count.second << "\n";
        out.close();
        win32::testhooks::PushKey('Q', true);
    }
    bool IsFinished() override { return false; }

private:
    // The XML files of a folder of the data, in name order.
    static std::vector<std::string> Files(const std::string& folder)
    {
        std::vector<std::string> files;
        if (!std::filesystem::is_directory(folder))
            return files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".xml")
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    static const char* Attribute(const TiXmlElement* element, const char* name)
    {
        const char* value = element->Attribute(name);
        return value != nullptr && std::string(value).find('[') == std::string::npos ? value : nullptr;
    }

    void Texture(const std::string& id)
    {
        if (!_textures.insert(id).second)
            return;
        UsingPointer<::Texture> texture = GetResourceManager().GetTexture(id);
        Rect rect = texture->GetRect();
        ++_counts[rect.width > 0 && rect.height > 0 ? "textures" : "empty-textures"];
    }

    void Animation(const std::string& id)
    {
        if (!_animations.insert(id).second)
            return;
        UsingPointer<::Animation> animation = GetResourceManager().GetUsingAnimation(id);
        int frames = animation->GetFramesCount();
        ++_counts[frames > 0 ? "animations" : "empty-animations"];
        for (int k = 0; k < frames; ++k) {
            Rect rect = animation->GetFrame(k)->GetRect();
            ++_counts[rect.width > 0 && rect.height > 0 ? "frames" : "empty-frames"];
        }
    }

    void Sample(const std::string& id)
    {
        if (id == "none" || !_samples.insert(id).second)
            return;
        // A name the sound system does not know is a failure (while the sound is on).
        Sound::GetSoundSystem().StopSample(id);
        ++_counts["samples"];
    }

    void Track(const std::string& id)
    {
        // As with samples, an unknown name is a failure.
        Sound::GetSoundSystem().GetTrackLength(id);
        ++_counts["tracks"];
    }

    void Effect(const std::string& name)
    {
        if (!_effects.insert(name).second)
            return;
        ++_counts[GetEffectLibrary().GetEffect(name).Systems().empty() ? "empty-effects" : "effects"];
    }

    void WalkResourceList(const std::string& file)
    {
        TiXmlDocument document;
        if (!document.LoadFile(file.c_str())) {
            ++_counts["unreadable-files"];
            return;
        }
        ++_counts["resource-lists"];
        for (const TiXmlElement* section = document.RootElement()->FirstChildElement(); section;
             section = section->NextSiblingElement()) {
            std::string kind = section->Value();
            for (const TiXmlElement* entry = section->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
                const char* id = entry->Attribute("id");
                if (id == nullptr)
                    continue;
                if (kind == "Textures")
                    Texture(id);
                else if (kind == "Animations")
                    Animation(id);
                else if (kind == "Sounds")
                    Sample(id);
                else if (kind == "Music")
                    Track(id);
            }
        }
    }

    // Every name a template gives of a picture, an animation, an effect or a sample.
    void WalkNames(const TiXmlElement* element)
    {
        std::string name = element->Value();
        for (const char* attribute : {"textureId", "maskId", "backId", "frontId", "ropeId", "chainsId"})
            if (const char* value = Attribute(element, attribute))
                Texture(value);
        if (name == "texture")
            for (const char* attribute : {"usual", "light", "dark"})
                if (const char* value = Attribute(element, attribute))
                    Texture(value);
        if (name == "animations")
            if (const char* value = Attribute(element, "shadow"))
                Texture(value);
        if (name == "textures")
            for (const char* attribute : {"face", "back", "spirt", "arrow", "face1"})
                if (const char* value = Attribute(element, attribute))
                    Texture(value);
        if (const char* value = Attribute(element, "animationId"))
            Animation(value);
        if (name == "animations")
            for (const char* attribute : {"side", "front", "back"})
                if (const char* value = Attribute(element, attribute))
                    Animation(value);
        if (name == "effects")
            for (const char* attribute : {"staticEffect", "front", "back", "show"})
                if (const char* value = Attribute(element, attribute))
                    Effect(value);
        if (name == "effect" || name == "workEffect" || name == "showEffect" || name == "showEff" ||
            name == "onFishEffect")
            if (const char* value = Attribute(element, "name"))
                Effect(value);
        if (name == "sounds")
            for (const char* attribute : {"buy", "work"})
                if (const char* value = Attribute(element, attribute))
                    Sample(value);
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            WalkNames(child);
    }

    void WalkTemplates(const std::string& file)
    {
        TiXmlDocument document;
        if (!document.LoadFile(file.c_str())) {
            ++_counts["unreadable-files"];
            return;
        }
        const TiXmlElement* base = document.RootElement()->FirstChildElement("base");
        if (std::string(document.RootElement()->Value()) != "FinalTemplateCollection" || base == nullptr)
            return;
        for (const TiXmlElement* entry = base->FirstChildElement("Template"); entry;
             entry = entry->NextSiblingElement("Template")) {
            const char* name = entry->Attribute("templateName");
            ++_counts[name != nullptr && TemplateLib::IsTemplateRegistered(name) ? "templates"
                                                                                 : "unregistered-templates"];
            WalkNames(entry);
        }
    }

    void WalkEffects(const std::string& file)
    {
        TiXmlDocument document;
        if (!document.LoadFile(file.c_str())) {
            ++_counts["unreadable-files"];
            return;
        }
        for (const TiXmlElement* entry = document.RootElement()->FirstChildElement("Effect"); entry;
             entry = entry->NextSiblingElement("Effect"))
            if (const char* name = entry->Attribute("name"))
                Effect(name);
    }

    std::string _report;
    bool _done = false;
    std::map<std::string, int> _counts;
    std::set<std::string> _textures, _animations, _samples, _effects;
};
