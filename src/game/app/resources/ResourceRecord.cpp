/*
 * Keeps records in a map by id; the references and pointers handed out stay valid while other ids
 * are added, until Clear empties the map.
 */
#include "game/app/resources/ResourceRecord.h"

#include "game/core/failure/Assert.h"

ResourceRecord& ResourceRecords::AddResource(const std::string& id, ObjectSmartPointer<Interface> resource,
                                             const std::string& path, const std::string& group)
{
    ASSERT_TEXT(_resource.find(id) == _resource.end(), "_resource.find(resource.first) == _resource.end()");
    ResourceRecord& record = _resource[id];
    record.resource = resource;
    record.loaded = false;
    record.path = path;
    record.group = group;
    return record;
}

ResourceRecord* ResourceRecords::Find(const std::string& id)
{
    Map::iterator f = _resource.find(id);
    // An unknown id gives null and adds no record, as operator[] would.
    return f == _resource.end() ? nullptr : &f->second;
}
