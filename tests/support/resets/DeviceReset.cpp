// A test that ran the program released the render device at the program's
// shutdown; the fixtures make the device again for the next test. The fonts
// registered with it went with its textures: they are forgotten, so that the
// font helpers, which add a font the device does not know, add them again.
#include "game/media/render/RenderDevice.h"
#include "support/RenderDeviceInside.h"
#include "support/TestIsolation.h"

namespace {

void ForgetFontsOfAReleasedDevice()
{
    RenderDevice& device = GetRenderDevice();
    if (!device.IsDeviceCreated())
        RenderDeviceInside::Fonts(device).clear();
}

[[maybe_unused]] const bool registered = testisolation::Add(testisolation::Layer::MEDIA, ForgetFontsOfAReleasedDevice);

} // namespace
