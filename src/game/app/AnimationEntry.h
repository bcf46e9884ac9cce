#pragma once
#include "game/core/Interface.h"
#include "game/core/ObjectSmartPointer.h"

#include <string>
#include <vector>

class Texture;
class XmlElement;

// An animation of an "Animations" section: its definition and its frame
// textures. The first user readies the frames (a use of each), the last one
// drops them again.
class AnimationEntry : public virtual Interface {
public:
    explicit AnimationEntry(ObjectSmartPointer<XmlElement> definition);

    void AddUser();
    void RemoveUser();

    void AddFrame(ObjectSmartPointer<Texture> frame);
    // 0 <= index < GetFramesCount().
    ObjectWeakPointer<Texture> GetFrame(int index) const;
    int GetFramesCount() const { return static_cast<int>(_frames.size()); }
    int GetUserCount() const { return _users; }
    ObjectWeakPointer<XmlElement> GetDefinition() const { return _definition; }

private:
    ObjectSmartPointer<XmlElement> _definition;
    std::vector<ObjectSmartPointer<Texture>> _frames;
    int _users = 0;
};
