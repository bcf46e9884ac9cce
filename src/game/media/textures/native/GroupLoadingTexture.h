#pragma once
#include "game/core/failure/Assert.h"
#include "game/media/textures/native/ReferenceCountingTexture.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <string>
#include <vector>

// The names of a "groups" value: separated by ";", a trailing ";" allowed, an
// empty name not.
std::vector<std::string> SplitTextureGroups(const std::string& groups);

// A "manual" texture: counted like a reference-counting one, and a member of
// named groups whose upload holds one reference on each member.
template <class T>
class GroupLoadingTexture : public ReferenceCountingTexture<T> {
public:
    explicit GroupLoadingTexture(ObjectWeakPointer<XmlElement> description)
        : ReferenceCountingTexture<T>(description), _groups(description->GetStringAttribute("groups"))
    {
        for (const std::string& group : SplitTextureGroups(_groups))
            this->AddToGroup(group);
    }

    ~GroupLoadingTexture() noexcept(false) override
    {
        for (const std::string& group : SplitTextureGroups(_groups))
            this->RemoveFromGroup(group);
    }

    const std::string& GetGroups() const { return _groups; }

private:
    std::string _groups;
};
