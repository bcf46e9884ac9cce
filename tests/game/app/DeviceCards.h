#pragma once
// The shop's device cards against each other: every kind of device (the
// lamp, the filter, the medic, in whichever tank's shop) shows a picture of
// its own on its card, so that a player tells the devices apart by their
// cards. The pictures are compared as the files the resource lists name,
// byte for byte: two names of one file, or two files alike, are one picture.
#include <tinyxml.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class DeviceCards {
public:
    using Fault = std::function<void(const std::string& file, const std::string& what)>;
    // The file a picture's name stands for, or "" when no list names it.
    using PictureFile = std::function<std::string(const std::string& id)>;

    // A shop's content file: the devices of its comfort section with their cards.
    void Shop(const std::string& file, const TiXmlElement* root)
    {
        const TiXmlElement* comfort = root->FirstChildElement("Comfort");
        for (const TiXmlElement* device = comfort ? comfort->FirstChildElement("comfort") : nullptr; device;
             device = device->NextSiblingElement("comfort"))
            if (device->Attribute("id") && device->Attribute("icon"))
                _devices.push_back({file, device->Attribute("id"), device->Attribute("icon")});
    }

    // A card whose picture another kind of device shows too is a fault of
    // the shop file that names it second.
    void Check(const PictureFile& pictureFile, const Fault& fault) const
    {
        // The first device of a kind seen with each picture.
        std::map<std::string, std::pair<std::string, std::string>> shownBy;
        for (const Device& device : _devices) {
            const std::string kind = KindOf(device.id);
            auto [first, isNew] = shownBy.insert({Picture(pictureFile, device.icon), {kind, device.id}});
            if (!isNew && first->second.first != kind)
                fault(device.file, "device \"" + device.id + "\" shows the picture of \"" + first->second.second +
                                       "\" on its card (\"" + device.icon + "\")");
        }
    }

private:
    struct Device {
        std::string file, id, icon;
    };

    // "1 Medic" is a medic, in tank 1.
    static std::string KindOf(const std::string& id)
    {
        std::string::size_type blank = id.find(' ');
        return blank == std::string::npos ? id : id.substr(blank + 1);
    }

    // What a picture looks like: its file's bytes, or its name when no
    // file of it can be read.
    static std::string Picture(const PictureFile& pictureFile, const std::string& id)
    {
        std::string path = pictureFile(id);
        for (char& c : path)
            if (c == '\\')
                c = '/';
        std::ifstream in(path, std::ios::binary);
        if (path.empty() || !in)
            return "name:" + id;
        std::stringstream bytes;
        bytes << in.rdbuf();
        return "file:" + bytes.str();
    }

    std::vector<Device> _devices;
};
