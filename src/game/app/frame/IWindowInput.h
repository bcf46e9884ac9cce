#pragma once

// Where the window procedure hands the program's input: the GUI root's input
// adapter once the GUI exists. Keys come negated (virtual-key codes), typed
// characters positive (bytes of the input code page), a character the page
// lacks as its Unicode code point; mouse positions in client coordinates (desktop ones in
// full screen); the wheel in units of 120 a notch.
class IWindowInput {
public:
    virtual void OnKey(int key) = 0;
    virtual void OnUnicodeCharacter(unsigned codePoint) = 0;
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnLeftButtonDown() = 0;
    virtual void OnLeftButtonUp() = 0;
    virtual void OnLeftButtonDoubleClick() = 0;
    virtual void OnRightButtonDown() = 0;
    virtual void OnRightButtonUp() = 0;
    virtual void OnRightButtonDoubleClick() = 0;
    virtual void OnMouseWheel(int delta) = 0;

protected:
    ~IWindowInput() = default;
};
