// libs: cz_program
// Draws the tank choice screen offscreen with the frame cap lifted and
// prints its frames per second: three tank books, the first of them open in
// 3D with its tank view inside (an 800x600 picture with twelve sprites,
// clipped to its screen), the others at rest with the two locked ones under
// their lock pictures, over an 800x600 background. In the same run it draws
// the screensaver's first tank the way bench_screensaver does and prints its
// rate and the ratio of the two. Each is measured in a child of its own.
// With "--shots FOLDER" it keeps the last frame of the screen as
// FOLDER/choose.ppm.
#include "ScreenFrameRate.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/app/startup/StartUp.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/files/DataFolder.h"
#include "game/core/time/IController.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/tree/Control.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/TextureFactory.h"
#include "game/program/ProgramParts.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/window/SystemWindow.h"

#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace benchrate;

constexpr float FRAME_STEP = 1.0f / 60.0f;
constexpr int VIEW_SPRITES = 12;

// ---------------------------------------------------------------- pictures

void WritePng(const std::string& path, int width, int height, const std::function<std::uint32_t(int, int)>& argb)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are written from the top; the pictures' y counts from the bottom.
            std::uint32_t p = argb(x, height - 1 - y);
            png_byte* at = &row[std::size_t(x) * 4];
            at[0] = png_byte(p >> 16);
            at[1] = png_byte(p >> 8);
            at[2] = png_byte(p);
            at[3] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

std::uint32_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// A picture written to the folder and registered under the id.
void AddPicture(const std::filesystem::path& folder, const std::string& id, int width, int height,
                const std::function<std::uint32_t(int, int)>& argb)
{
    std::string path = (folder / (id + ".png")).string();
    WritePng(path, width, height, argb);
    RegisterPicture(id, path);
}

// ---------------------------------------------------------------- the screen

void PreparePictures(const std::filesystem::path& folder)
{
    AddPicture(folder, "choose_background", 800, 600, [](int x, int y) { return Rgb(20 + x / 8, 30 + y / 6, 90); });
    AddPicture(folder, "book_icon", 128, 96, [](int x, int y) { return Rgb(120 + x / 2, 80 + y, 40); });
    AddPicture(folder, "book_lock", 32, 32, [](int x, int y) { return Rgb(200, 180 + (x ^ y) % 60, 40); });
    AddPicture(folder, "choose_tank_lock_background_wave", 64, 32,
               [](int x, int) { return Rgb(60, 120, 200 + x / 2); });
    AddPicture(folder, "tank_view", 800, 600, [](int x, int y) { return Rgb(10, 60 + y / 5, 120 + x / 8); });
    AddPicture(folder, "tank_fish", 64, 32, [](int x, int y) {
        int dx = x - 32, dy = y - 16;
        return dx * dx / 4 + dy * dy < 240 ? Rgb(250, 150, 40) : 0u;
    });
    AddPicture(folder, "cover", 256, 256,
               [](int x, int y) { return x < 128 ? Rgb(150, 30 + y / 4, 30) : Rgb(230, 220, 190); });
    AddPicture(folder, "base", 256, 256, [](int x, int y) { return Rgb(100 + x / 4, 40, 30 + y / 8); });
    AddPicture(folder, "page", 256, 256, [](int x, int y) { return Rgb(240 - y / 16, 235, 215 + x / 32); });
}

void LoadModels(const std::filesystem::path& folder)
{
    std::string list = "<Resources><Models>";
    for (const char* part : {"cover", "base", "page"}) {
        std::filesystem::path model = folder / (std::string("book_") + part + ".ase");
        std::filesystem::copy_file(std::string(CZ_BOOK_MODELS) + "/book_" + part + ".ase", model,
                                   std::filesystem::copy_options::overwrite_existing);
        list += std::string("<model id='book_") + part + "' path='" + model.string() + "'/>";
    }
    list += "</Models></Resources>";
    static MediaResourceBuilders builders;
    GetResourceManager().SetBuilders(&builders);
    GetResourceManager().LoadResources(Parse(list));
}

std::string BookXml(const std::filesystem::path& folder, const std::string& tank, int x)
{
    std::string pictures = "left='" + (folder / "cover.png").string() + "' rigth='" + (folder / "base.png").string() +
                           "' page='" + (folder / "page.png").string() + "'";
    std::string at = "x='" + std::to_string(x) + "' y='110' depth='1.3'";
    // The current tank's book flies home from its open end for as long as the run lasts.
    return "<bookItem tank='" + tank + "'><exactPosition " + at +
           " aquaScale='0.16' aquaX='50' aquaY='-330' zUpTime='0.1'/>"
           "<icon2D x='0' y='-40' z='0.5' textureId='book_icon'/><lock textureId='book_lock' x='4' y='-2' zoom='0.5'/>"
           "<message value='go " +
           tank +
           "'/>"
           "<spline flyTime='1000' openStartTime='0' openTime='1'><key time='1' x='470' y='370' depth='0.75'/></spline>"
           "<spline with='lock' flyTime='0.9' openStartTime='0' openTime='1'><key time='0.5' " +
           at +
           "/></spline>"
           "<models left='book_cover' rigth='book_base' page='book_page'/><Textures2D " +
           pictures + "/></bookItem>";
}

std::string ScreenXml(const std::filesystem::path& folder)
{
    std::string sprites;
    for (int i = 0; i < VIEW_SPRITES; ++i)
        sprites += "<StaticTextureControl><position x='" + std::to_string(40 + i * 61) + "' y='" +
                   std::to_string(80 + (i * 137) % 420) +
                   "'/><texture textureId='tank_fish'/><children/></StaticTextureControl>";
    return "<ChooseControl reciver='null'><messageReceiver name='Choose screen'/><times initial='0.5' reshow='0.2'/>"
           "<texture textureId='choose_background'/><child><StaticTextureControl><position x='0' y='0'/>"
           "<texture textureId='tank_view'/><children>" +
           sprites + "</children></StaticTextureControl></child><items>" + BookXml(folder, "1", 90) +
           BookXml(folder, "2", 330) + BookXml(folder, "3", 570) + "</items></ChooseControl>";
}

// In the child: the screen on a window of its own, drawn as fast as it goes.
int DrawChooseScreen(const std::filesystem::path& folder, const std::string& shots, const std::string& result)
{
    win32::SystemWindow window;
    // The books' sounds.
    if (!OpenBenchWindow(
            window, folder,
            {"mouse_over_book", "click_book", "book_fly_out", "blocked_book", "book_fly_in", "break_book_lock"},
            std::string(CZ_BUILT_DATA_DIR) + "/sounds/click.ogg"))
        return 2;
    PermanentStorage::SetLocalString("Current Tank", "1");
    PreparePictures(folder);
    LoadModels(folder);
    ObjectSmartPointer<Control> screen = CreateControl(ObjectWeakPointer<Control>(), Parse(ScreenXml(folder)));

    double rate = DrawAsFastAsItGoes([&] { screen->Update(FRAME_STEP); }, [&] { screen->Draw(); },
                                     shots.empty() ? "" : shots + "/choose.ppm");
    std::ofstream(result) << rate;
    screen = ObjectSmartPointer<Control>();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string shots = ShotsFolder(argc, argv);
    return ScreenAgainstTank(
        "cz-bench-choose", "screen", "tank choice screen", "choice screen", "three books, one open with its tank view",
        CZ_DATA_DIR, CZ_BUILT_DATA_DIR, [](const std::filesystem::path&) {},
        [&](const std::filesystem::path& folder, const std::string& result) {
            return DrawChooseScreen(folder, shots, result);
        });
}
