#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectWeakPointer.h"

class Cursor;
class IWindowInput;

// The GUI as the application frame drives it. The GUI library is built on top
// of this one, so it enters itself here at start-up (SetGuiFrame) and the
// frame reaches it only through this table; without one the frame runs bare.
class IGuiFrame {
public:
    // Where the window procedure hands the program's input.
    virtual IWindowInput& GetWindowInput() = 0;
    // The pointer whose picture mouse events choose; empty when it goes.
    virtual void SetCursor(ObjectWeakPointer<Cursor> cursor) = 0;
    // The current tree, if there is one; each entry delivers the messages
    // posted meanwhile.
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    // The last mouse position in GUI units, where the program's own pointer
    // is drawn.
    virtual FPoint GetMousePosition() = 0;
    // First at shutdown: the whole tree goes, and its receivers with it.
    virtual void ReleaseTree() = 0;
    // Last at shutdown: what the GUI keeps for the whole run.
    virtual void ReleaseCaches() = 0;

protected:
    ~IGuiFrame() = default;
};

void SetGuiFrame(IGuiFrame* gui);
// None until a GUI entered itself.
IGuiFrame* GetGuiFrame();
