#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/media/textures/RectangleTexture.h"

#include <array>
#include <memory>

// The program's own mouse pointer: one of four pictures at the GUI mouse
// position, or the system pointer in the matching shape. The GUI picks the
// picture while it handles input; the frame draws whichever is current.
// The pictures come from "textures\cursor_*.png" of the game folder.
class Cursor : public Interface {
public:
    enum Picture : int { NORMAL, ACTIVE, PRESSED, FORBIDDEN };

    // Loads and uploads the four pictures.
    Cursor();
    // A pointer that only shows the system's shapes and never draws pictures
    // (for a GUI without a render device).
    struct WithoutPictures {};
    explicit Cursor(WithoutPictures);
    ~Cursor() noexcept(false) override;

    // Leave the system's display count at exactly 0 (visible) or -1 (hidden),
    // whatever it was.
    static void ShowSystemCursor();
    static void HideSystemCursor();

    void SetCurrent(Picture picture) { _current = picture; }
    Picture GetCurrent() const { return _current; }

    // Draws the current picture at its own size, hanging from the point.
    void DrawCustom(const FPoint& point);
    // The system pointer in the current picture's shape; the arrow outside the
    // client area.
    void SetSystemCursor(bool inClientArea);

    // Lower-left corner of a picture of the given height drawn for the point, so
    // that its upper edge lies the picture's offset above the mouse point.
    static FPoint GetDrawPosition(Picture picture, const FPoint& point, int pictureHeight);

    // The file each picture is loaded from.
    static const char* GetFileName(Picture picture);

private:
    static constexpr int PICTURE_COUNT = FORBIDDEN + 1;

    std::array<std::unique_ptr<RectangleTexture>, PICTURE_COUNT> _pictures;
    Picture _current = NORMAL;
};
