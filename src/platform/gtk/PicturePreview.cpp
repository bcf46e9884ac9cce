#include "platform/gtk/PicturePreview.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace gtkui {

namespace {

constexpr char DISPLAY_VARIABLE[] = "DISPLAY";
constexpr int BYTES_PER_PIXEL = 4;
constexpr int BITS_PER_PIXEL = 32;

// Xlib ends the process on a protocol error by default; the preview's parent
// can vanish at any moment, so errors are noted instead.
bool xFailed = false;
int NoteError(Display*, XErrorEvent*)
{
    xFailed = true;
    return 0;
}

GdkPixbuf* Decode(const std::string& bytes)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
    GdkPixbuf* picture = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (picture)
        g_object_ref(picture);
    g_object_unref(loader);
    return picture;
}

int Shift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Stretches the picture over the window's whole area; false when the parent's
// area is empty or cannot be read.
bool Paint(Display* display, Window window, Window parent, GdkPixbuf* picture)
{
    XWindowAttributes parentAttributes, attributes;
    xFailed = false;
    if (!XGetWindowAttributes(display, parent, &parentAttributes) || xFailed)
        return false;
    int width = parentAttributes.width, height = parentAttributes.height;
    if (width <= 0 || height <= 0 || !XGetWindowAttributes(display, window, &attributes))
        return false;
    if (attributes.width != width || attributes.height != height)
        XResizeWindow(display, window, unsigned(width), unsigned(height));
    Visual* visual = attributes.visual;
    if (attributes.depth < 24 || visual->c_class != TrueColor)
        return false;

    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(picture, width, height, GDK_INTERP_BILINEAR);
    if (!scaled)
        return false;
    const guchar* source = gdk_pixbuf_get_pixels(scaled);
    int stride = gdk_pixbuf_get_rowstride(scaled), channels = gdk_pixbuf_get_n_channels(scaled);
    int red = Shift(visual->red_mask), green = Shift(visual->green_mask), blue = Shift(visual->blue_mask);
    auto* pixels = static_cast<std::uint32_t*>(std::malloc(std::size_t(width) * height * BYTES_PER_PIXEL));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const guchar* p = source + y * stride + x * channels;
            pixels[y * width + x] =
                std::uint32_t(p[0]) << red | std::uint32_t(p[1]) << green | std::uint32_t(p[2]) << blue;
        }
    g_object_unref(scaled);
    XImage* image = XCreateImage(display, visual, unsigned(attributes.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels), unsigned(width), unsigned(height), BITS_PER_PIXEL, 0);
    if (!image) {
        std::free(pixels);
        return false;
    }
    GC gc = XCreateGC(display, window, 0, nullptr);
    XPutImage(display, window, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    XFreeGC(display, gc);
    XDestroyImage(image); // frees the pixels too
    XFlush(display);
    return !xFailed;
}

} // namespace

bool RunPicturePreview(unsigned long parent, const std::string& bytes)
{
    GdkPixbuf* picture = Decode(bytes);
    Display* display = picture ? XOpenDisplay(nullptr) : nullptr;
    if (!display) {
        if (picture)
            g_object_unref(picture);
        return false;
    }
    XErrorHandler previous = XSetErrorHandler(NoteError);
    xFailed = false;
    XWindowAttributes parentAttributes;
    bool ok = XGetWindowAttributes(display, parent, &parentAttributes) && !xFailed;
    Window window = 0;
    if (ok) {
        window = XCreateSimpleWindow(display, parent, 0, 0,
                                     unsigned(parentAttributes.width > 0 ? parentAttributes.width : 1),
                                     unsigned(parentAttributes.height > 0 ? parentAttributes.height : 1), 0, 0, 0);
        XSelectInput(display, window, ExposureMask | StructureNotifyMask);
        XMapWindow(display, window);
        XSync(display, False);
        ok = !xFailed;
    }
    while (ok) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == window)
            break;
        if (event.type == Expose && event.xexpose.count == 0 && !Paint(display, window, parent, picture)) {
            // The host may close its window while a picture is on its way to
            // it: that ends the preview as usual and is no failure.
            XSync(display, False);
            XEvent gone;
            if (XCheckTypedWindowEvent(display, window, DestroyNotify, &gone))
                break;
            ok = false;
        }
    }
    // Closing reads what is still on its way from the server, such as the
    // error of a picture sent just before the window went: it must still find
    // our handler, as the default one would end the whole process.
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    g_object_unref(picture);
    return ok;
}

std::string DisplayProblem()
{
    const char* name = std::getenv(DISPLAY_VARIABLE);
    if (!name || !*name)
        return std::string(DISPLAY_VARIABLE) + " is not set";
    Display* display = XOpenDisplay(name);
    if (!display)
        return std::string("the display ") + name + " cannot be opened";
    XCloseDisplay(display);
    return "";
}

unsigned long GetRootWindowId()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

} // namespace gtkui
