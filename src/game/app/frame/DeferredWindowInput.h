#pragma once
#include "game/app/frame/IWindowInput.h"

#include <functional>
#include <vector>

// Input that arrives while a message handler pumps frames of its own (a level
// being loaded): it is kept in order and handed on once the handler has
// returned, so that no click runs inside the handler, none is lost and none
// is handled twice.
class DeferredWindowInput : public IWindowInput {
public:
    void OnKey(int key) override;
    void OnUnicodeCharacter(unsigned codePoint) override;
    void OnMouseMove(int x, int y) override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnLeftButtonDoubleClick() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnRightButtonDoubleClick() override;
    void OnMouseWheel(int delta) override;

    bool IsEmpty() const { return _calls.empty(); }
    // Hands everything kept to the target, oldest first, and forgets it; without
    // a target (no GUI any more) it is dropped.
    void Replay(IWindowInput* target);

private:
    std::vector<std::function<void(IWindowInput&)>> _calls;
};
