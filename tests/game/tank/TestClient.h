#pragma once
#include "game/gui/events/MouseMoveEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scene/ZOrderClientControl.h"

#include <cmath>
#include <string>
#include <vector>

// What the test clients did, in order: "name:what".
inline std::vector<std::string>& ClientLog()
{
    static std::vector<std::string> log;
    return log;
}

// A tank client whose place and size come from its element: "name", "kind"
// (its template name), "depth", "left", "top", "width", "height", and
// "refuse": the commands it answers false, each between "|". It writes down its
// draws, updates, commands and partners; the mouse is over it inside its
// rectangle around (left, top).
class TestClient : public ZOrderClientControl {
public:
    TestClient(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : ZOrderClientControl(parent, xe), _name(xe->GetStringAttributeOrDef("name", "client")),
          _kind(xe->GetStringAttributeOrDef("kind", "")), _depth(xe->GetFloatAttributeOrDef("depth", 0)),
          _left(xe->GetFloatAttributeOrDef("left", 0)), _top(xe->GetFloatAttributeOrDef("top", 0)),
          _width(xe->GetFloatAttributeOrDef("width", 0)), _height(xe->GetFloatAttributeOrDef("height", 0)),
          _refused(xe->GetStringAttributeOrDef("refuse", ""))
    {
    }

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override
    {
        _mouse = e->GetMousePos();
        _isMouseSeen = true;
    }
    void Draw() override { ClientLog().push_back(_name + ":draw"); }
    void Update(float) override { ClientLog().push_back(_name + ":update"); }

    // The element that makes this client again.
    ObjectSmartPointer<XmlElement> SaveState() override
    {
        ObjectSmartPointer<XmlElement> state(new XmlElement("TestClientControl"));
        state->SetAttribute("name", _name);
        state->SetAttribute("kind", _kind);
        state->SetAttribute("depth", std::to_string(_depth));
        state->SetAttribute("left", std::to_string(_left));
        state->SetAttribute("top", std::to_string(_top));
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
        return _refused.find("|" + command + "|") == std::string::npos;
    }
    bool IsMouseOver() override
    {
        return _isMouseSeen && std::abs(float(_mouse.x) - _left) <= _width / 2 &&
               std::abs(float(_mouse.y) - _top) <= _height / 2;
    }
    void SetPartner(ObjectWeakPointer<ZOrderClientControl> partner) override
    {
        auto* other = dynamic_cast<TestClient*>(partner.GetUnchecked());
        ClientLog().push_back(_name + ":partner " + (other ? other->GetName() : std::string("none")));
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
    std::string _refused;
    Point _mouse;
    bool _isMouseSeen = false;
};
