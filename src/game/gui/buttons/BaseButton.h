#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// A button behaviour that lives inside a control without being one: the
// owner draws and updates it and calls its mouse operations with plain
// coordinates in the owner's own space (the owner's screen position already
// subtracted, its drawing origin already moved there).
class BaseButton : public Interface {
public:
    static constexpr const char* NO_CONTEXT_HELP = "none";

    ~BaseButton() noexcept(false) override {}

    virtual void Draw() {}
    virtual void Update(float) {}
    virtual bool IsMouseIn(int x, int y) = 0;
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    // At the position last passed to OnMouseMove.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseMove(int, int) {}
    // +1 a step up, -1 a step down.
    virtual void OnMouseWheel(int) {}
    // Whether the text meant something to the button; the owner makes its
    // own answer of it.
    virtual bool HandleMessage(const std::string&) { return false; }

    // The template of the button's context help; "none" for none.
    const std::string& GetTemplateName() const { return _templateName; }

protected:
    // The optional "contextHelp" child names the template ("templateName").
    void ReadContextHelp(ObjectWeakPointer<XmlElement> xe);

private:
    std::string _templateName = NO_CONTEXT_HELP;
};
