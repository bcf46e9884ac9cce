#include "platform/gtk/PicturePreview.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <future>
#include <thread>

namespace CZ_TEST_FILE {

namespace {

// The preview's first child window of the parent, 0 while there is none.
Window FirstChild(Display* display, Window parent)
{
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window child = count ? children[0] : 0;
    if (children)
        XFree(children);
    return child;
}

unsigned long PixelAt(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

} // namespace

// The preview paints the picture over the host's window and ends with it.
TEST(PicturePreviewTest, PaintsIntoTheHostsWindowUntilItGoes)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb is not installed";
    ScopedEnv displayName("DISPLAY", server.Display().c_str());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(gtkui::GetRootWindowId(), DefaultRootWindow(display));

    // A window that does not exist ends the preview at once.
    EXPECT_FALSE(gtkui::RunPicturePreview(0x7FFFFFF, TempDir::Read(CZ_LAUNCHER_PREVIEW)));
    // Nor is a picture that cannot be read shown.
    EXPECT_FALSE(gtkui::RunPicturePreview(DefaultRootWindow(display), "not a picture"));

    Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 310, 230, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    std::future<bool> preview = std::async(
        std::launch::async, [&] { return gtkui::RunPicturePreview(parent, TempDir::Read(CZ_LAUNCHER_PREVIEW)); });

    Window child = 0;
    unsigned long pixel = 0;
    // The preview paints once its toolkit has started, which a busy machine
    // may take seconds to do.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pixel == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        child = FirstChild(display, parent);
        if (child)
            pixel = PixelAt(display, child, 155, 20);
    }
    ASSERT_NE(child, 0u);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, child, &attributes);
    EXPECT_EQ(attributes.width, 310);
    EXPECT_EQ(attributes.height, 230);
    // The water near the surface is a light blue-green, not the black of an unpainted window.
    EXPECT_NE(pixel, 0u);
    EXPECT_GT(pixel & 0xFF, 0x40u);

    XDestroyWindow(display, parent);
    XSync(display, False);
    ASSERT_EQ(preview.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(preview.get());
    XCloseDisplay(display);
}

} // namespace CZ_TEST_FILE
