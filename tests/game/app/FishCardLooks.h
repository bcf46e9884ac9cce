#pragma once
// The shop's fish cards against the fish that swim: a fish template's card
// (its icon) and the first frame of its side animation, read from the files
// the resource lists name, show a fish of one colour. A player buys the fish
// the card shows.
#include "game/media/images/PictureSource.h"
#include "game/media/images/PngDecoder.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

class FishCardLooks {
public:
    using Fault = std::function<void(const std::string& file, const std::string& what)>;

    // An entry of a resource list's section: a picture by its id, an
    // animation by the file of its first frame.
    void Listed(const std::string& section, const TiXmlElement* entry)
    {
        const char* id = entry->Attribute("id");
        if (id == nullptr)
            return;
        if (section == "Textures") {
            if (const char* path = entry->Attribute("path"))
                _pictures[id] = path;
            else if (const char* alias = entry->Attribute("aliasOf"))
                _aliases[id] = alias;
            return;
        }
        const TiXmlElement* frames = entry->FirstChildElement("texture");
        if (section != "Animations" || frames == nullptr || frames->Attribute("path") == nullptr)
            return;
        std::string path = frames->Attribute("path");
        const std::string frameId = "[frameId]";
        std::size_t at = path.find(frameId);
        if (at != std::string::npos)
            path.replace(at, frameId.size(), entry->Attribute("start") ? entry->Attribute("start") : "0");
        _firstFrames[id] = path;
    }

    // The file a picture's name stands for, through its aliases; "" when no
    // list names it.
    std::string PictureOf(std::string id) const
    {
        for (auto alias = _aliases.find(id); alias != _aliases.end(); alias = _aliases.find(id))
            id = alias->second;
        auto found = _pictures.find(id);
        return found == _pictures.end() ? "" : found->second;
    }

    // A fish template whose card and swimming fish differ in colour is a
    // fault of the template's file.
    void Check(const std::string& file, const std::string& templateName, const TiXmlElement* body,
               const Fault& fault) const
    {
        const TiXmlElement* fish = body->FirstChildElement("FishControl");
        const TiXmlElement* icon = fish ? fish->FirstChildElement("icon") : nullptr;
        const TiXmlElement* animations = fish ? fish->FirstChildElement("animations") : nullptr;
        if (icon == nullptr || animations == nullptr || !icon->Attribute("textureId") || !animations->Attribute("side"))
            return;
        const std::string card = icon->Attribute("textureId"), side = animations->Attribute("side");
        auto frame = _firstFrames.find(side);
        float cardHue = 0, fishHue = 0;
        if (frame == _firstFrames.end() || !Hue(PictureOf(card), cardHue) || !Hue(frame->second, fishHue))
            return;
        float apart = std::fabs(cardHue - fishHue);
        apart = std::min(apart, FULL_TURN - apart);
        if (apart > SAME_COLOUR)
            fault(file, "fish template \"" + templateName + "\" shows a " + ColourName(cardHue) +
                            " fish on its card \"" + card + "\" and swims as a " + ColourName(fishHue) + " one (\"" +
                            side + "\")");
    }

private:
    static constexpr float FULL_TURN = 360;
    // Hues closer than this, in degrees, are one colour.
    static constexpr float SAME_COLOUR = 20;
    // Pixels this opaque or more are the fish's.
    static constexpr int OPAQUE = 128;

    // The hue, in degrees, of a PNG's opaque pixels taken together; false for
    // a file that is no PNG or shows nothing.
    static bool Hue(std::string path, float& hue)
    {
        std::replace(path.begin(), path.end(), '\\', '/');
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0)
            return false;
        int width = 0, height = 0;
        {
            PictureSource header = PictureSource::Open(path);
            if (!header.IsOpen() || !ReadPngHeader(path, header, width, height))
                return false;
        }
        PictureSource source = PictureSource::Open(path);
        std::vector<unsigned char> bgra(std::size_t(width) * std::size_t(height) * 4);
        DecodePng(path, source, bgra.data(), width, height);
        double red = 0, green = 0, blue = 0;
        int count = 0;
        for (std::size_t i = 0; i + 3 < bgra.size(); i += 4)
            if (bgra[i + 3] >= OPAQUE) {
                blue += bgra[i];
                green += bgra[i + 1];
                red += bgra[i + 2];
                ++count;
            }
        if (count == 0)
            return false;
        hue = float(std::atan2(std::sqrt(3.0) * (green - blue), 2 * red - green - blue) * 180 / M_PI);
        if (hue < 0)
            hue += FULL_TURN;
        return true;
    }

    static std::string ColourName(float hue)
    {
        static const std::vector<std::pair<float, const char*>> names = {
            {20, "red"},   {40, "orange"},  {70, "yellow"},  {160, "green"},    {200, "cyan"},
            {250, "blue"}, {290, "violet"}, {340, "purple"}, {FULL_TURN, "red"}};
        for (const auto& [below, name] : names)
            if (hue < below)
                return name;
        return "red";
    }

    std::map<std::string, std::string> _pictures, _aliases, _firstFrames;
};
