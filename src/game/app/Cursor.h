#pragma once
#include "game/core/FPoint.h"
#include "game/core/Interface.h"

// The program's own mouse pointer: one of four pictures at the GUI mouse
// position, or the system pointer in the matching shape. The GUI picks the
// picture while it handles input; the frame draws whichever is current.
// The pictures come from "textures\cursor_*.png" once pictures can be loaded
// from files; until then the custom pointer draws nothing.
class Cursor : public Interface {
public:
    enum Picture : int { NORMAL, ACTIVE, PRESSED, FORBIDDEN };

    Cursor();

    // Leave the system's display count at exactly 0 (visible) or -1 (hidden),
    // whatever it was.
    static void ShowSystemCursor();
    static void HideSystemCursor();

    void SetCurrent(Picture picture) { _current = picture; }
    Picture GetCurrent() const { return _current; }

    void DrawCustom(const FPoint& point);
    // The system pointer in the current picture's shape; the arrow outside the
    // client area.
    void SetSystemCursor(bool inClientArea);

    // Lower-left corner of a picture of the given height drawn for the point, so
    // that its upper edge lies the picture's offset above the mouse point.
    static FPoint GetDrawPosition(Picture picture, const FPoint& point, int pictureHeight);

private:
    Picture _current = NORMAL;
};
