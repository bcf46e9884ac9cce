#pragma once
#include "game/storage/XmlElement.h"
#include "game/tank/ZOrderClientControl.h"

#include <string>
#include <vector>

// What the test clients did, in order: "name:what".
inline std::vector<std::string>& ClientLog()
{
    static std::vector<std::string> log;
    return log;
}

// A tank client whose place and size come from its element: "name", "kind"
// (its template name), "depth", "left", "top", "width", "height". It writes
// down its draws, updates and commands.
class TestClient : public ZOrderClientControl {
public:
    TestClient(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : ZOrderClientControl(parent, xe), _name(xe->GetStringAttributeOrDef("name", "client")),
          _kind(xe->GetStringAttributeOrDef("kind", "")), _depth(xe->GetFloatAttributeOrDef("depth", 0)),
          _left(xe->GetFloatAttributeOrDef("left", 0)), _top(xe->GetFloatAttributeOrDef("top", 0)),
          _width(xe->GetFloatAttributeOrDef("width", 0)), _height(xe->GetFloatAttributeOrDef("height", 0))
    {
    }

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override { ClientLog().push_back(_name + ":draw"); }
    void Update(float) override { ClientLog().push_back(_name + ":update"); }

    // The element that makes this client again.
    ObjectSmartPointer<XmlElement> SaveState() override
    {
        ObjectSmartPointer<XmlElement> state(new XmlElement("TestClientControl"));
        state->SetAttribute("name", _name);
        state->SetAttribute("kind", _kind);
        state->SetAttribute("depth", std::to_string(_depth));
        return state;
    }
    std::string GetTemplateName() override { return _kind; }
    float GetDepth() override { return _depth; }
    float GetLeft() override { return _left; }
    float GetTop() override { return _top; }
    float GetWidth() override { return _width; }
    float GetHeight() override { return _height; }
    bool ExecuteCommand(const std::string& command) override
    {
        ClientLog().push_back(_name + ":" + command);
        return true;
    }

    const std::string& GetName() const { return _name; }
    void SetDepth(float depth) { _depth = depth; }

private:
    std::string _name;
    std::string _kind;
    float _depth;
    float _left;
    float _top;
    float _width;
    float _height;
};
