#include "game/app/TextureEntry.h"

#include "game/app/ResourceBuilders.h"
#include "game/core/Assert.h"
#include "game/storage/XmlElement.h"

namespace {

const char* const NATIVE_KIND = "native";

std::vector<std::string> SplitGroups(const std::string& groups)
{
    std::vector<std::string> names;
    std::string::size_type start = 0;
    while (start <= groups.size()) {
        std::string::size_type end = groups.find(';', start);
        if (end == std::string::npos)
            end = groups.size();
        if (end > start)
            names.push_back(groups.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

} // namespace

TextureEntry::TextureEntry(ObjectSmartPointer<XmlElement> definition, ResourceBuilders* builders)
    : _definition(definition), _builders(builders)
{
    _path = _definition->GetStringAttributeOrDef("path", "");
    _kind = _definition->GetStringAttributeOrDef("kind", NATIVE_KIND);
    if (_kind == NATIVE_KIND) {
        std::string upload = _definition->GetStringAttribute("upload");
        if (upload == "always")
            _upload = Upload::Always;
        else if (upload == "manual")
            _upload = Upload::Manual;
        else if (upload == "refcount")
            _upload = Upload::Refcount;
        else
            ASSERT(false);
    }
    if (_upload == Upload::Manual)
        _groups = SplitGroups(_definition->GetStringAttributeOrDef("groups", ""));
    if (_upload == Upload::Always)
        Load();
}

void TextureEntry::AddReference()
{
    if (++_references == 1 && _upload == Upload::Refcount)
        Load();
}

void TextureEntry::RemoveReference()
{
    ASSERT(_references > 0);
    if (_references <= 0)
        return;
    if (--_references == 0 && _upload == Upload::Refcount)
        Release();
}

void TextureEntry::UploadForGroup()
{
    if (++_uploadedGroups == 1)
        Load();
}

void TextureEntry::ReleaseForGroup()
{
    ASSERT(_uploadedGroups > 0);
    if (_uploadedGroups <= 0)
        return;
    if (--_uploadedGroups == 0)
        Release();
}

void TextureEntry::Load()
{
    if (_loaded)
        return;
    ASSERT(_builders != NULL);
    if (_builders == NULL)
        return;
    _loaded = true;
    _builders->LoadTexture(*this);
}

void TextureEntry::Release()
{
    if (!_loaded)
        return;
    _loaded = false;
    if (_builders != NULL)
        _builders->ReleaseTexture(*this);
}
