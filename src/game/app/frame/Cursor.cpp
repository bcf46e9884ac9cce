/*
 * Shows the mouse pointer in one of two ways, both driven by the current picture: DrawCustom hides
 * the system pointer and draws a texture, SetSystemCursor shows the system pointer and picks its
 * shape. Either may be called on any frame, since each first brings the system's display count to
 * its own fixed value.
 */
#include "game/app/frame/Cursor.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "platform/win32/window/SystemCursor.h"

namespace {

struct PictureOffset {
    float dx;
    float dy;
};

// Where each picture's hot spot sits, in GUI units from its upper-left corner.
constexpr PictureOffset OFFSETS[] = {{-4, 1}, {-7, 1}, {-7, 1}, {-15, 15}};

// Indexed by Picture, like OFFSETS, so both tables must keep the enum's order.
constexpr const char* FILE_NAMES[] = {"textures\\cursor_normal.png", "textures\\cursor_active.png",
                                      "textures\\cursor_pressed.png", "textures\\cursor_forbidden.png"};

} // namespace

Cursor::Cursor()
{
    for (int i = 0; i < PICTURE_COUNT; ++i) {
        _pictures[i] = std::make_unique<RectangleTexture>();
        _pictures[i]->LoadImage(FILE_NAMES[i]);
        _pictures[i]->Upload();
    }
}

// Leaves each picture pointer null, which the destructor and DrawCustom check for.
Cursor::Cursor(WithoutPictures) {}

// The pictures give their device textures back: a texture left over keeps the
// device's core alive past the program's end.
Cursor::~Cursor() noexcept(false)
{
    for (auto& picture : _pictures)
        if (picture)
            picture->Release();
}

const char* Cursor::GetFileName(Picture picture)
{
    ASSERT(picture >= NORMAL && picture <= FORBIDDEN);
    return FILE_NAMES[picture];
}

// Whatever the count was (other code may have shown the pointer several
// times), it ends exactly at 0.
void Cursor::ShowSystemCursor()
{
    int count = win32::ShowCursor(true);
    // Overshoots to 1 or more, then steps down: from -3 the calls return -2, -1, 0, 1, then 0.
    while (count < 1)
        count = win32::ShowCursor(true);
    while (count > 0)
        count = win32::ShowCursor(false);
    ASSERT_TEXT(count >= 0, "::ShowCursor(FALSE) >= 0");
}

// Ends exactly at -1.
void Cursor::HideSystemCursor()
{
    int count = win32::ShowCursor(false);
    // Goes one past the goal and back: from 0 the calls return -1, -2, then -1.
    while (count > -2)
        count = win32::ShowCursor(false);
    while (count < -1)
        count = win32::ShowCursor(true);
    ASSERT_TEXT(count <= -1, "::ShowCursor(TRUE) <= -1");
}

// GUI y grows upwards, so the height is subtracted to get the lower edge. NORMAL at (100, 200)
// with height 32 gives (96, 169), which puts the upper edge at 201.
FPoint Cursor::GetDrawPosition(Picture picture, const FPoint& point, int pictureHeight)
{
    PictureOffset offset{0, 0};
    if (picture >= NORMAL && picture <= FORBIDDEN)
        offset = OFFSETS[picture];
    return point + FPoint(offset.dx, offset.dy - float(pictureHeight));
}

void Cursor::DrawCustom(const FPoint& point)
{
    HideSystemCursor();
    // The system pointer is already hidden here, so without a picture no pointer shows at all.
    if (_current < NORMAL || _current > FORBIDDEN || !_pictures[_current])
        return;
    RectangleTexture& picture = *_pictures[_current];
    GetRenderDevice().SetTexture(&picture);
    FPoint corner = GetDrawPosition(_current, point, picture.GetOrigHeight());
    picture.Draw(Point(int(corner._x), int(corner._y)));
}

void Cursor::SetSystemCursor(bool inClientArea)
{
    ShowSystemCursor();
    win32::SystemCursorShape shape = win32::SystemCursorShape::ARROW;
    // Outside the client area the arrow wins over whatever picture is current.
    if (_current == NORMAL || !inClientArea)
        shape = win32::SystemCursorShape::ARROW;
    else if (_current == ACTIVE || _current == PRESSED)
        shape = win32::SystemCursorShape::HAND;
    else if (_current == FORBIDDEN)
        shape = win32::SystemCursorShape::NO;
    else
        ASSERT(false);
    win32::SetCursor(shape);
}
