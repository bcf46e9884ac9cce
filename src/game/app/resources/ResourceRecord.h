#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include <map>
#include <string>

// One 2-D texture, frame animation or old animation with its load state and
// the group it is uploaded with.
struct ResourceRecord {
    ObjectSmartPointer<Interface> resource;
    bool loaded = false;
    std::string path;
    std::string group;
};

// The records of one kind by id; an id is added once.
class ResourceRecords {
public:
    using Map = std::map<std::string, ResourceRecord>;

    ResourceRecord& AddResource(const std::string& id, ObjectSmartPointer<Interface> resource, const std::string& path,
                                const std::string& group);
    ResourceRecord* Find(const std::string& id);

    Map& Records() { return _resource; }
    void Clear() { _resource.clear(); }

private:
    Map _resource;
};
