#pragma once
#include "game/core/Interface.h"
#include "game/core/ObjectSmartPointer.h"

#include <string>
#include <vector>

class ResourceBuilders;
class XmlElement;

// A texture of a resource list by its definition: the element (with its
// section's defaults), the kind, the upload policy and the groups. Its uses are
// counted: a texture uploaded by reference count is loaded with its first use
// and released after its last; one uploaded "always" is loaded when it is
// made; a "manual" one follows the upload and release of its groups.
class TextureEntry : public virtual Interface {
public:
    enum class Upload { Always, Manual, Refcount, None };

    // Reads and checks the definition; loads an "always" texture at once.
    TextureEntry(ObjectSmartPointer<XmlElement> definition, ResourceBuilders* builders);

    void AddReference();
    void RemoveReference();
    // One more (one fewer) of its groups is uploaded.
    void UploadForGroup();
    void ReleaseForGroup();

    ObjectWeakPointer<XmlElement> GetDefinition() const { return _definition; }
    const std::string& GetPath() const { return _path; }
    const std::string& GetKind() const { return _kind; }
    Upload GetUpload() const { return _upload; }
    const std::vector<std::string>& GetGroups() const { return _groups; }
    int GetReferenceCount() const { return _references; }
    bool IsLoaded() const { return _loaded; }

private:
    void Load();
    void Release();

    ObjectSmartPointer<XmlElement> _definition;
    ResourceBuilders* _builders;
    std::string _path;
    std::string _kind;
    Upload _upload = Upload::None;
    std::vector<std::string> _groups;
    int _references = 0;
    int _uploadedGroups = 0;
    bool _loaded = false;
};
