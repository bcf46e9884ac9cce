/*
 * Checks what the player sees of time and pointer: the clock's text, where the pointer's picture
 * hangs, and how the system cursor is shown, hidden and shaped. The clock, placing and show count
 * tests go through plain functions and need no running program. The tests on CursorPicturesTest
 * first start the program, because loading and drawing the pictures takes its render device. The
 * system's show count outlives a single test, so the test that changes it brings it back to zero.
 */
#include "game/app/AppFixture.h"
#include "game/app/text/ClockText.h"
#include "game/app/frame/Cursor.h"
#include "game/media/render/RenderDevice.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/win32/window/SystemCursor.h"
#include "support/Failures.h"
#include "support/FrameReader.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

// Midnight and noon read 12 on the 12-hour clock; minutes and seconds keep
// two digits on both clocks.
TEST(ClockTextTest, BothClockTypesShowTwelveForHourZeroAndTwoDigitMinutesAndSeconds)
{
    struct Case {
        int hour, minute, second, clockType;
        const char* text;
    };
    // Hours carry no leading zero on either clock, as 9:05:03 shows. Clock type 13 reads like 12,
    // so 15:00:00 becomes 3:00:00 PM: the 12-hour form does not hang on the exact value 12.
    const Case cases[] = {
        {0, 7, 9, 12, "12:07:09 AM"},   {12, 50, 51, 12, "12:50:51 PM"}, {21, 5, 3, 12, "9:05:03 PM"},
        {12, 30, 0, 12, "12:30:00 PM"}, {11, 59, 59, 12, "11:59:59 AM"}, {1, 0, 0, 12, "1:00:00 AM"},
        {13, 45, 0, 24, "13:45:00"},    {0, 0, 0, 24, "0:00:00"},        {23, 10, 10, 24, "23:10:10"},
        {9, 5, 3, 24, "9:05:03"},       {12, 0, 0, 24, "12:00:00"},      {15, 0, 0, 13, "3:00:00 PM"},
        {0, 0, 0, 13, "12:00:00 AM"},
    };
    for (const Case& c : cases) {
        // The braces zero the date fields too, so the text cannot depend on leftover memory.
        std::tm time{};
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(ClockText(time, c.clockType), c.text);
    }
}

TEST(CursorTest, PictureHangsFromTheMousePointByItsOffset)
{
    // The answer is the picture's lower-left corner with y counted upwards, so the height is taken
    // off: 300 + 1 - 32 = 269, and 400 - 4 = 396 across.
    FPoint corner = Cursor::GetDrawPosition(Cursor::NORMAL, FPoint(400, 300), 32);
    EXPECT_EQ(corner, FPoint(396, 269)); // upper edge at 301
    EXPECT_EQ(Cursor::GetDrawPosition(Cursor::ACTIVE, FPoint(400, 300), 32), FPoint(393, 269));
    // The height is an argument, not a constant: 10 + 1 - 16 = -5. A corner below zero is returned
    // as it is, not clamped to the screen.
    EXPECT_EQ(Cursor::GetDrawPosition(Cursor::PRESSED, FPoint(10, 10), 16), FPoint(3, -5));
    // This picture lies around the mouse point instead of below it: 300 + 15 - 32 = 283, so its
    // upper edge is at 315, and its left edge is 15 to the left.
    EXPECT_EQ(Cursor::GetDrawPosition(Cursor::FORBIDDEN, FPoint(400, 300), 32), FPoint(385, 283));
}

TEST(CursorTest, SystemCountEndsAtZeroWhenShownAndMinusOneWhenHidden)
{
    // The second hide must not lower the count again; at -2 a single show would leave the cursor
    // hidden.
    Cursor::HideSystemCursor();
    Cursor::HideSystemCursor();
    // The count can be read only by changing it: ShowCursor answers the new count, so taking off
    // the step just made gives the one before. The opposite call on the next line undoes the
    // probe.
    EXPECT_EQ(win32::ShowCursor(true) - 1, -1);
    win32::ShowCursor(false);
    Cursor::ShowSystemCursor();
    EXPECT_EQ(win32::ShowCursor(false) + 1, 0) << "visible after two hides and one show";
    win32::ShowCursor(true);
    // Shows made elsewhere have piled up to a count of 5; ShowSystemCursor has to bring it down to
    // 0, not just leave it visible.
    for (int i = 0; i < 5; ++i)
        win32::ShowCursor(true);
    Cursor::ShowSystemCursor();
    EXPECT_EQ(win32::ShowCursor(false) + 1, 0);
    // Undoes the last probe, so the count stays at 0 for the tests that follow.
    win32::ShowCursor(true);
}

// A program in game mode, for its render device, in a folder holding the
// pointer pictures.
class CursorPicturesTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Start(false);
    }
};

TEST_F(CursorPicturesTest, SystemShapeFollowsTheCurrentPictureInsideTheClientAreaOnly)
{
    struct Case {
        Cursor::Picture picture;
        bool inClientArea;
        win32::SystemCursorShape shape;
    };
    // ACTIVE and PRESSED share the hand. Outside the client area the picture does not matter and
    // the arrow comes back, which is why ACTIVE and FORBIDDEN are tried there again.
    const Case cases[] = {
        {Cursor::NORMAL, true, win32::SystemCursorShape::ARROW},
        {Cursor::ACTIVE, true, win32::SystemCursorShape::HAND},
        {Cursor::PRESSED, true, win32::SystemCursorShape::HAND},
        {Cursor::FORBIDDEN, true, win32::SystemCursorShape::NO},
        {Cursor::ACTIVE, false, win32::SystemCursorShape::ARROW},
        {Cursor::FORBIDDEN, false, win32::SystemCursorShape::ARROW},
    };
    ObjectSmartPointer<Cursor> cursor(new Cursor());
    EXPECT_EQ(cursor->GetCurrent(), Cursor::NORMAL);
    for (const Case& c : cases) {
        cursor->SetCurrent(c.picture);
        cursor->SetSystemCursor(c.inClientArea);
        EXPECT_EQ(win32::GetCursorShape(), c.shape) << c.picture << " " << c.inClientArea;
    }
    // SetCurrent takes a value that is none of the pictures above without complaint; the refusal
    // comes when a system shape is looked up for it.
    cursor->SetCurrent(static_cast<Cursor::Picture>(7));
    EXPECT_EQ(Refusal([&] { cursor->SetSystemCursor(true); }), "Assertion failed in Cursor.cpp");
}

// A texture left over would keep the device's core alive past the program's end.
TEST_F(CursorPicturesTest, ThePicturesGiveTheirTexturesBackWhenThePointerGoes)
{
    d3d8::IDirect3DDevice8* d3d = GetRenderDevice().GetD3dDevice();
    ASSERT_NE(d3d, nullptr);
    // Read while the program is already running, so its own textures are in the figure and the
    // difference is the pointer's alone.
    d3d8::UINT before = d3d->GetAvailableTextureMem();
    {
        // The inner block holds the one owner of the pointer; its end destroys the object before
        // the memory is read again.
        ObjectSmartPointer<Cursor> cursor(new Cursor());
        EXPECT_LT(d3d->GetAvailableTextureMem(), before);
    }
    EXPECT_EQ(d3d->GetAvailableTextureMem(), before);
}

TEST_F(CursorPicturesTest, EachPictureIsDrawnAtItsOwnSizeHangingFromTheMousePoint)
{
    ObjectSmartPointer<Cursor> cursor(new Cursor());
    RenderDevice& device = GetRenderDevice();
    const FPoint mouse(400, 300);
    for (Cursor::Picture picture : {Cursor::NORMAL, Cursor::ACTIVE, Cursor::PRESSED, Cursor::FORBIDDEN}) {
        cursor->SetCurrent(picture);
        device.BeginFrame();
        device.Begin2D();
        // DrawCustom is called inside an open 2D pass with blending already chosen, so these calls
        // have to come before it.
        device.SetAlphaBlending(true);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        cursor->DrawCustom(mouse);
        device.End2D();
        // The pixels are read after the 2D pass is closed but before EndFrame, while this
        // picture's frame is still the current one.
        Frame frame = ReadFrame(device.GetD3dDevice());
        device.EndFrame();
        ASSERT_EQ(frame.width, 800);

        FPoint corner = Cursor::GetDrawPosition(picture, mouse, CursorPictures::HEIGHT);
        int left = int(corner._x);
        int bottom = int(corner._y);
        std::uint32_t color = CursorPictures::ColorOf(picture);
        EXPECT_EQ(frame.Scene(left, bottom), color) << picture << ": lower-left pixel";
        // The last row and column inside are at size minus one. For a height of 32 and a corner at
        // 269 that is row 300, and row 301 is the first one outside, which the last check below
        // looks at.
        EXPECT_EQ(frame.Scene(left + CursorPictures::WIDTH - 1, bottom + CursorPictures::HEIGHT - 1), color)
            << picture << ": upper-right pixel";
        EXPECT_NE(frame.Scene(left - 1, bottom), color) << picture << ": nothing left of it";
        EXPECT_NE(frame.Scene(left, bottom + CursorPictures::HEIGHT), color) << picture << ": nothing above it";
    }
}

} // namespace CZ_TEST_FILE
