#pragma once
// Inside the program, once it has started: reads every data file it is given
// and asks the program's own readers for everything those files name, so
// that a name that stands for nothing shows with the file that names it.
// The entries of the resource lists are loaded, so a missing or broken file
// they point at ends the program with its own failure (log line, exit code
// 1). Every other name that is not there is written, one a line, to the
// report's faults file ("<report>.faults"), and the counts of what was walked
// to the report; then a key ends the program.
#include "DataNames.h"
#include "DeviceCards.h"
#include "FishCardLooks.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/time/IController.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/targets/BubbleLook.h"
#include "game/media/animations/Animation.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "platform/win32/input/InputInjection.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class DataWalker : public IController {
public:
    // files: the data files to walk, relative to the start folder's base.
    // readyReceiver: the walk waits for it (the screen that comes once the
    // start has loaded every list), or starts at once when empty.
    // templatesShown: every template file of the walk is loaded by then, so
    // each template it holds must be registered.
    DataWalker(std::string report, std::vector<std::string> files, std::string readyReceiver = "",
               bool templatesShown = true)
        : IController("data walker"), _report(std::move(report)), _files(std::move(files)),
          _readyReceiver(std::move(readyReceiver)), _templatesShown(templatesShown)
    {
        // The lists first: a broken file they hold ends the walk with its own failure.
        std::sort(_files.begin(), _files.end(), [](const std::string& a, const std::string& b) {
            bool aList = Normal(a).rfind("resources/", 0) == 0, bList = Normal(b).rfind("resources/", 0) == 0;
            return aList != bList ? aList : a < b;
        });
    }

    void Update(float) override
    {
        if (_done || (!_readyReceiver.empty() && !MessageServer::IsReceiver(_readyReceiver)))
            return;
        _done = true;
        Declarations();
        for (const std::string& file : _files)
            if (Extension(file) == ".xml")
                WalkXml(file);
            else if (Extension(file) == ".lua")
                WalkLua(file);
        CheckPassingNotices();
        for (const auto& [name, body] : _templateBodies)
            _fishCards.Check(body.file, name, body.element.get(),
                             [this](const std::string& file, const std::string& what) { Fault(file, what); });
        _deviceCards.Check([this](const std::string& id) { return _fishCards.PictureOf(id); },
                           [this](const std::string& file, const std::string& what) { Fault(file, what); });
        std::ofstream out(_report);
        for (const auto& count : _counts)
            out << count.first << " " << count.second << "\n";
        std::ofstream faults(_report + ".faults");
        for (const std::string& fault : _faults)
            faults << fault << "\n";
        out.close();
        faults.close();
        // The screensaver ends on a key; the game on its window's close.
        if (_readyReceiver.empty())
            win32::testhooks::PushKey('Q', true);
        else
            win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE);
    }
    bool IsFinished() override { return false; }

private:
    using Kind = datanames::Kind;
    // The window's width in scene pixels.
    static constexpr int WINDOW_WIDTH = 800;

    static std::string Extension(const std::string& file)
    {
        std::string extension = std::filesystem::path(file).extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return extension;
    }

    // A data path as the program takes it: either separator, any case.
    static std::string Normal(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return path;
    }

    // A data path with the system's separator, its case kept.
    static std::string Slashed(std::string path)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    static bool IsPictureFile(const std::string& name)
    {
        std::string extension = Extension(name);
        return extension == ".png" || extension == ".jpg" || extension == ".tga";
    }

    // A script's string as the script sees it: a doubled backslash stands for one.
    static std::string Unescaped(std::string text)
    {
        for (std::string::size_type at = text.find("\\\\"); at != std::string::npos; at = text.find("\\\\", at + 1))
            text.erase(at, 1);
        return text;
    }

    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void Fault(const std::string& file, const std::string& what)
    {
        _faults.insert(file + ": " + what);
        ++_counts["faults"];
    }

    void Missing(const std::string& file, Kind kind, const std::string& name)
    {
        Fault(file, std::string(datanames::KindName(kind)) + " \"" + name + "\" is not declared");
    }

    // Runs one of the program's look-ups; false when it refuses the name.
    static bool Accepted(const std::function<bool()>& lookUp)
    {
        AssertionThrowScope scope;
        try {
            return lookUp();
        } catch (const AssertionFailedException&) {
            return false;
        }
    }

    // What the whole start folder declares beside the resource lists: every
    // file, template with its parameters, message receiver and script function.
    void Declarations()
    {
        static const std::regex parameter(R"(\[[A-Za-z0-9_]+\])");
        static const std::regex function(
            R"((?:function\s+([A-Za-z_][A-Za-z0-9_.]*)\s*\()|(?:([A-Za-z_][A-Za-z0-9_]*)\s*=\s*function\b))");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
            if (!entry.is_regular_file())
                continue;
            std::string path = entry.path().lexically_relative(".").generic_string();
            _existing.insert(Normal(path));
            if (Extension(path) == ".lua") {
                std::string text = Read(path);
                for (std::sregex_iterator m(text.begin(), text.end(), function), end; m != end; ++m)
                    _functions.insert((*m)[1].matched ? (*m)[1].str() : (*m)[2].str());
                continue;
            }
            if (Extension(path) != ".xml")
                continue;
            TiXmlDocument document;
            if (!document.LoadFile(path.c_str()) || document.RootElement() == nullptr)
                continue;
            std::function<void(const TiXmlElement*)> walk = [&](const TiXmlElement* element) {
                std::string name = element->Value();
                if (name == "Template" && element->Attribute("templateName")) {
                    TiXmlPrinter printer;
                    element->Accept(&printer);
                    std::string text = printer.CStr();
                    std::set<std::string>& parameters = _templates[element->Attribute("templateName")];
                    for (std::sregex_iterator m(text.begin(), text.end(), parameter), end; m != end; ++m)
                        parameters.insert(m->str());
                    TemplateBody& body = _templateBodies[element->Attribute("templateName")];
                    body.file = path;
                    body.element.reset(static_cast<TiXmlElement*>(element->Clone()));
                }
                if (name == "messageReceiver" && element->Attribute("name"))
                    _receivers.insert(element->Attribute("name"));
                for (const TiXmlElement* child = element->FirstChildElement(); child;
                     child = child->NextSiblingElement())
                    walk(child);
            };
            walk(document.RootElement());
        }
    }

    // The checks of one name by kind, each through the program's own look-up.
    bool Exists(Kind kind, const std::string& name, const std::string& file)
    {
        switch (kind) {
        case Kind::TEXTURE:
            if (_localTextures[file].count(name))
                return true;
            // A picture given by its file is read from there.
            if (IsPictureFile(name))
                return _existing.count(Normal(name)) > 0;
            return Accepted([&] { return GetResourceManager().GetTexture(name) != NULL; });
        case Kind::ANIMATION:
            return Accepted([&] {
                return GetResourceManager().HasAnimation(name) && GetResourceManager().GetUsingAnimation(name) != NULL;
            });
        case Kind::SAMPLE:
            return Accepted([&] {
                Sound::GetSoundSystem().StopSample(name);
                return true;
            });
        case Kind::FONT: return GetRenderDevice().FindFont(name) != nullptr;
        case Kind::TEMPLATE: return _templates.count(name) > 0 || TemplateLib::IsTemplateRegistered(name);
        case Kind::FILE: {
            std::string path = Normal(name);
            std::string folder = Normal(std::filesystem::path(file).parent_path().generic_string());
            return _existing.count(path) > 0 || (!folder.empty() && _existing.count(folder + "/" + path) > 0) ||
                   path.find('*') != std::string::npos;
        }
        case Kind::STRING:
            return GetResourceManager().HasString(name) || GetResourceManager().FindTextResource(name) != NULL;
        case Kind::RECEIVER: {
            std::string receiver = name;
            if (receiver.rfind("post:", 0) == 0)
                receiver = receiver.substr(5);
            if (receiver.rfind("lua:", 0) == 0)
                return _functions.count(receiver.substr(4)) > 0;
            return _receivers.count(receiver) > 0 || MessageServer::IsReceiver(receiver);
        }
        case Kind::NONE: break;
        }
        return true;
    }

    void Check(const std::string& file, Kind kind, const std::string& name)
    {
        if (kind == Kind::NONE || datanames::NamesNothing(name))
            return;
        std::string counted = std::string("named-") + datanames::KindName(kind);
        std::replace(counted.begin(), counted.end(), ' ', '-');
        ++_counts[counted];
        if (!Exists(kind, name, file))
            Missing(file, kind, name);
    }

    // A template the program fills in must be there with every parameter it is given.
    void CheckFilled(const std::string& file, const std::string& giver, const datanames::FilledTemplate& filled)
    {
        auto found = _templates.find(filled.name);
        if (found == _templates.end()) {
            if (!TemplateLib::IsTemplateRegistered(filled.name))
                Fault(file, giver + " fills in template \"" + filled.name + "\", which is not declared");
            return;
        }
        for (const std::string& parameter : filled.parameters)
            if (!found->second.count(parameter))
                Fault(file, "template \"" + filled.registeredAs + "\" (" + filled.name + ") lacks \"" + parameter +
                                "\", which " + giver + " gives it");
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

    void Effect(const std::string& file, const std::string& name)
    {
        if (!_effects.insert(name).second)
            return;
        bool empty = GetEffectLibrary().GetEffect(name).Systems().empty();
        ++_counts[empty ? "empty-effects" : "effects"];
        if (empty)
            Fault(file, "effect \"" + name + "\" is not declared");
    }

    // Every entry of a list is loaded: a file that is gone or broken ends the program.
    void WalkResourceList(const std::string& file, const TiXmlElement* root)
    {
        ++_counts["resource-lists"];
        for (const TiXmlElement* section = root->FirstChildElement(); section;
             section = section->NextSiblingElement()) {
            std::string kind = section->Value();
            for (const TiXmlElement* entry = section->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
                _fishCards.Listed(kind, entry);
                const char* id = entry->Attribute("id");
                if (kind == "Fonts" && entry->Attribute("name"))
                    Check(file, Kind::FONT, entry->Attribute("name"));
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

    // Every control element within an element, by name.
    static void ControlsWithin(const TiXmlElement* element, std::vector<std::string>& controls)
    {
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            std::string name = child->Value();
            if (name.size() > 7 && name.compare(name.size() - 7, 7, "Control") == 0)
                controls.push_back(name);
            ControlsWithin(child, controls);
        }
    }

    // A note shown for a moment is made only of controls that go by themselves.
    void CheckPassingNotices()
    {
        for (const auto& [notice, shower] : datanames::PassingNotices()) {
            auto found = _templateBodies.find(notice);
            if (found == _templateBodies.end())
                continue;
            std::vector<std::string> controls;
            ControlsWithin(found->second.element.get(), controls);
            bool passes = false;
            for (const std::string& control : controls) {
                passes = passes || datanames::GoesByItself(control);
                if (!datanames::GoesByItself(control) && !datanames::IsPlainContainer(control))
                    Fault(found->second.file, "template \"" + notice + "\", which " + shower +
                                                  " shows for a moment, holds " + control +
                                                  ", which stays until it is taken away");
            }
            if (!passes)
                Fault(found->second.file, "template \"" + notice + "\", which " + shower +
                                              " shows for a moment, holds nothing that goes by itself");
        }
    }

    // Where a static text's lines reach across the window, from its anchor x;
    // false when a line's text is not known before the program fills it in.
    bool TextSpan(const TiXmlElement* text, int x, int& left, int& right)
    {
        const TiXmlElement* div = text->FirstChildElement("div");
        if (div == nullptr || div->Attribute("fontName") == nullptr)
            return false;
        std::string font = div->Attribute("fontName");
        double scale = 1;
        div->QueryDoubleAttribute("fontScale", &scale);
        std::string align = div->Attribute("align") ? div->Attribute("align") : "left";
        if (GetRenderDevice().FindFont(font) == nullptr)
            return false;
        left = x;
        right = x;
        for (const TiXmlElement* line = div->FirstChildElement("line"); line; line = line->NextSiblingElement("line")) {
            std::string words = line->GetText() ? line->GetText() : "";
            if (const char* resource = line->Attribute("resourceName")) {
                if (!GetResourceManager().HasString(resource))
                    return false;
                words = GetResourceManager().GetString(resource);
            }
            if (words.find('[') != std::string::npos)
                return false;
            int width = int(GetRenderDevice().GetTextWidth(font, words) * scale);
            int from = align == "center" ? x - width / 2 : align == "right" ? x - width : x;
            left = std::min(left, from);
            right = std::max(right, from + width);
        }
        return true;
    }

    static int PositionX(const TiXmlElement* element)
    {
        const TiXmlElement* position = element->FirstChildElement("position");
        int x = 0;
        if (position != nullptr)
            position->QueryIntAttribute("x", &x);
        return x;
    }

    // The static texts an element carries, the templates it builds as its own
    // children included, each with its anchor x from the element's origin.
    void CarriedTexts(const TiXmlElement* element, int x, std::vector<std::pair<const TiXmlElement*, int>>& texts)
    {
        std::string name = element->Value();
        if (name == "StaticTextControl")
            texts.push_back({element, x});
        auto builds = datanames::ChildTemplatesByAttribute().find(name);
        if (builds != datanames::ChildTemplatesByAttribute().end())
            for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
                for (const std::string& attribute : builds->second)
                    if (const char* templateName = child->Attribute(attribute.c_str())) {
                        auto body = _templateBodies.find(templateName);
                        if (body != _templateBodies.end())
                            for (const TiXmlElement* root = body->second.element->FirstChildElement(); root;
                                 root = root->NextSiblingElement())
                                CarriedTexts(root, x + PositionX(root), texts);
                    }
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            if (std::string(child->Value()) != "position")
                CarriedTexts(child, x + PositionX(child), texts);
    }

    // A container that slides between named places carries its texts along:
    // at each of its places they stand whole in the window, or wholly out of
    // it (a panel moved away), never cut at its edge.
    void CheckMovedTexts(const std::string& file, const TiXmlElement* element)
    {
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            CheckMovedTexts(file, child);
        if (std::string(element->Value()) != "InOutMovingControl")
            return;
        const TiXmlElement* places = element->FirstChildElement("namedPositions");
        const TiXmlElement* children = element->FirstChildElement("children");
        if (places == nullptr || children == nullptr)
            return;
        std::vector<std::pair<const TiXmlElement*, int>> texts;
        for (const TiXmlElement* child = children->FirstChildElement(); child; child = child->NextSiblingElement())
            CarriedTexts(child, PositionX(child), texts);
        for (const TiXmlElement* place = places->FirstChildElement("position"); place;
             place = place->NextSiblingElement("position")) {
            int placeX = 0;
            place->QueryIntAttribute("x", &placeX);
            for (const auto& [text, x] : texts) {
                int left = 0, right = 0;
                if (!TextSpan(text, placeX + x, left, right))
                    continue;
                ++_counts["moved-texts"];
                if (left < 0 && right > 0)
                    Fault(file, std::string("a text on a mover is cut at the window's left edge at its place \"") +
                                    (place->Attribute("name") ? place->Attribute("name") : "") + "\"");
                if (left < WINDOW_WIDTH && right > WINDOW_WIDTH)
                    Fault(file, std::string("a text on a mover is cut at the window's right edge at its place \"") +
                                    (place->Attribute("name") ? place->Attribute("name") : "") + "\"");
            }
        }
    }

    // Every name an element and its children give, by what their attributes mean.
    void WalkNames(const std::string& file, const TiXmlElement* element)
    {
        std::string name = element->Value();
        bool hasNormal = element->Attribute("normal") != nullptr;
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
            Check(file, datanames::KindOf(name, attribute->Name(), hasNormal), attribute->Value());
        if (name == "effects")
            for (const char* attribute : {"staticEffect", "front", "back", "show"})
                if (const char* value = element->Attribute(attribute))
                    Effect(file, value);
        if (name == "effect" || name == "workEffect" || name == "showEffect" || name == "showEff" ||
            name == "onFishEffect")
            if (const char* value = element->Attribute("name"))
                Effect(file, value);
        if (name == "Location")
            for (const char* attribute : {"levelCollect", "levelDive", "levelGold"})
                if (const char* value = element->Attribute(attribute))
                    Check(file, Kind::FILE, value);
        if (name == "Locations" && element->Attribute("path"))
            GoldLevels(element->Attribute("path"));
        if (name == "texture2D" && element->Attribute("path"))
            Check(file, Kind::FILE, element->Attribute("path"));
        auto named = datanames::NamedByControls().find(name);
        if (named != datanames::NamedByControls().end()) {
            for (const std::string& sample : named->second.samples)
                if (!Exists(Kind::SAMPLE, sample, file))
                    Fault(file, name + " plays sample \"" + sample + "\", which is not declared");
            for (const datanames::FilledTemplate& filled : named->second.templates)
                CheckFilled(file, name, filled);
        }
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            WalkNames(file, child);
    }

    // The gold rushes of the levels the game plays: each coin is a tenth of
    // the panel's gauge, so a level holds as many coins as the gauge has
    // bubbles, and "gold items left" counts the bubbles still to fill.
    void GoldLevels(const std::string& levelsFile)
    {
        TiXmlDocument levels;
        if (!levels.LoadFile(Slashed(levelsFile).c_str()) || levels.RootElement() == nullptr) {
            Fault(levelsFile, "cannot be read");
            return;
        }
        const TiXmlElement* list = levels.RootElement()->FirstChildElement("LocationsList");
        for (const TiXmlElement* location = list ? list->FirstChildElement("Location") : nullptr; location;
             location = location->NextSiblingElement("Location")) {
            const char* gold = location->Attribute("levelGold");
            TiXmlDocument level;
            if (gold == nullptr || !level.LoadFile(Slashed(gold).c_str()) || level.RootElement() == nullptr)
                continue;
            ++_counts["gold-levels"];
            int coins = 0;
            const TiXmlElement* objects = level.RootElement()->FirstChildElement("objects");
            for (const TiXmlElement* picture = objects ? objects->FirstChildElement() : nullptr; picture;
                 picture = picture->NextSiblingElement())
                if (picture->Attribute("enabled") && std::string(picture->Attribute("enabled")) == "true")
                    ++coins;
            if (coins != BubbleLook::COUNT)
                Fault(gold, "a gold rush of " + std::to_string(coins) + " gold items, on a gauge of " +
                                std::to_string(BubbleLook::COUNT) + " bubbles");
        }
    }

    // A level file's pictures are its own, declared in it.
    void LocalTextures(const std::string& file, const TiXmlElement* element)
    {
        if (std::string(element->Value()) == "texture2D" && element->Attribute("id"))
            _localTextures[file].insert(element->Attribute("id"));
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            LocalTextures(file, child);
    }

    void WalkXml(const std::string& file)
    {
        TiXmlDocument document;
        if (!document.LoadFile(file.c_str()) || document.RootElement() == nullptr) {
            ++_counts["unreadable-files"];
            Fault(file, "cannot be read");
            return;
        }
        const TiXmlElement* root = document.RootElement();
        std::string rootName = root->Value();
        if (rootName == "Resources") {
            WalkResourceList(file, root);
            return;
        }
        if (Normal(file).rfind("effects/", 0) == 0)
            for (const TiXmlElement* entry = root->FirstChildElement("Effect"); entry;
                 entry = entry->NextSiblingElement("Effect"))
                if (const char* name = entry->Attribute("name"))
                    Effect(file, name);
        const TiXmlElement* base = root->FirstChildElement("base");
        if (rootName == "FinalTemplateCollection" && base != nullptr)
            for (const TiXmlElement* entry = base->FirstChildElement("Template"); entry;
                 entry = entry->NextSiblingElement("Template")) {
                const char* name = entry->Attribute("templateName");
                bool registered = name != nullptr && (!_templatesShown || TemplateLib::IsTemplateRegistered(name));
                ++_counts[registered ? "templates" : "unregistered-templates"];
            }
        // A workbook's cells and a movie's frames name nothing the walk knows.
        if (rootName == "Workbook")
            return;
        if (rootName == "ShopContent")
            _deviceCards.Shop(file, root);
        LocalTextures(file, root);
        WalkNames(file, root);
        CheckMovedTexts(file, root);
    }

    // A script's literal names: the files it loads, the templates and
    // receivers of its messages, the functions its messages go to.
    void WalkLua(const std::string& file)
    {
        static const std::regex loads(
            R"lua((?:LoadControlTree|LoadResource|LoadText|LoadEffects)\s*\(\s*"([^"]+)")lua");
        static const std::regex requires(R"lua(require\s*\(\s*"([^"]+)")lua");
        static const std::regex sends(R"lua((?:SendMessage|Post)\s*\(\s*"([^"]+)"\s*,\s*"template ([^" ]+)")lua");
        static const std::regex receivers(R"lua((?:SendMessage|Post)\s*\(\s*"([^"]+)")lua");
        static const std::regex functions(R"lua(lua:([A-Za-z_][A-Za-z0-9_]*))lua");
        ++_counts["scripts"];
        std::string text = Read(file);
        for (std::sregex_iterator m(text.begin(), text.end(), loads), end; m != end; ++m)
            Check(file, Kind::FILE, Unescaped((*m)[1].str()));
        for (std::sregex_iterator m(text.begin(), text.end(), requires), end; m != end; ++m)
            Check(file, Kind::FILE, (*m)[1].str() + ".lua");
        for (std::sregex_iterator m(text.begin(), text.end(), sends), end; m != end; ++m)
            Check(file, Kind::TEMPLATE, (*m)[2].str());
        for (std::sregex_iterator m(text.begin(), text.end(), receivers), end; m != end; ++m)
            Check(file, Kind::RECEIVER, (*m)[1].str());
        for (std::sregex_iterator m(text.begin(), text.end(), functions), end; m != end; ++m)
            Check(file, Kind::RECEIVER, "lua:" + (*m)[1].str());
    }

    std::string _report;
    std::vector<std::string> _files;
    std::string _readyReceiver;
    bool _templatesShown;
    bool _done = false;
    std::map<std::string, int> _counts;
    std::set<std::string> _faults;
    std::set<std::string> _textures, _animations, _samples, _effects;
    std::set<std::string> _existing, _receivers, _functions;
    std::map<std::string, std::set<std::string>> _templates;
    // Each template's element as its file declares it.
    struct TemplateBody {
        std::string file;
        std::shared_ptr<TiXmlElement> element;
    };
    std::map<std::string, TemplateBody> _templateBodies;
    FishCardLooks _fishCards;
    DeviceCards _deviceCards;
    std::map<std::string, std::set<std::string>> _localTextures;
};
