#include "game/app/Cursor.h"

#include "game/core/Assert.h"
#include "platform/win32/SystemCursor.h"

namespace {

struct PictureOffset {
    float dx;
    float dy;
};

// Where each picture's hot spot sits, in GUI units from its upper-left corner.
constexpr PictureOffset OFFSETS[] = {{-4, 1}, {-7, 1}, {-7, 1}, {-15, 15}};

} // namespace

Cursor::Cursor() = default;

// Whatever the count was (other code may have shown the pointer several
// times), it ends exactly at 0.
void Cursor::ShowSystemCursor()
{
    int count = win32::ShowCursor(true);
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
    while (count > -2)
        count = win32::ShowCursor(false);
    while (count < -1)
        count = win32::ShowCursor(true);
    ASSERT_TEXT(count <= -1, "::ShowCursor(TRUE) <= -1");
}

FPoint Cursor::GetDrawPosition(Picture picture, const FPoint& point, int pictureHeight)
{
    PictureOffset offset{0, 0};
    if (picture >= NORMAL && picture <= FORBIDDEN)
        offset = OFFSETS[picture];
    return point + FPoint(offset.dx, offset.dy - float(pictureHeight));
}

void Cursor::DrawCustom(const FPoint&)
{
    HideSystemCursor();
    // Nothing to draw until the pointer pictures can be loaded from files.
}

void Cursor::SetSystemCursor(bool inClientArea)
{
    ShowSystemCursor();
    win32::SystemCursorShape shape = win32::SystemCursorShape::ARROW;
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
