// libs: cz_hiddenobject
// Loads one hidden-object level as the level script does on "Load level
// start" (every texture of the level, one drawn frame after each) until the
// script tells the loading screen to open, and computes the picture
// visibility of one level file (every field pixel against its pictures).
// Runs on the small test level and on a generated level of many large
// pictures, and prints the times with each level's size.
#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/app/scripts/ScriptMapLuaFunctionCaller.h"
#include "game/core/files/DataFolder.h"
#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/win32/window/SystemWindow.h"

#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Eight textures of 256 x 256 hold 524,288 texels together. The 60 pictures take them in turn by
// index modulo 8, so p0 to p3 are used by eight pictures each and p4 to p7 by seven.
constexpr int BIG_TEXTURES = 8;
constexpr int BIG_SIDE = 256;
constexpr int BIG_PICTURES = 60;
// Each level is timed this often and the shortest time is kept, so one disturbed run does not
// spoil the result.
constexpr int RUNS = 5;

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file.
// Code that follows can therefore open it at once and find the whole text.
void Write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A large picture: an opaque blob with a ragged edge and a hole, so that
// opacity varies over it as in real pictures.
bool WriteBigPicture(const std::string& file, int seed)
{
    std::vector<unsigned char> bytes(std::size_t(BIG_SIDE * BIG_SIDE * 4));
    for (int y = 0; y < BIG_SIDE; ++y)
        for (int x = 0; x < BIG_SIDE; ++x) {
            // Offsets from the picture's middle, (128, 128).
            float dx = float(x) - BIG_SIDE / 2.0f, dy = float(y) - BIG_SIDE / 2.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // The edge radius swings between 0.6 and 1.0 of 115.2 pixels, about 69 to 115, so the
            // blob stays inside the border at 128. The factor 3 + seed is a whole number of lobes,
            // which lets the sine join up where atan2 jumps from pi to -pi.
            float edge = BIG_SIDE * 0.45f * (0.8f + 0.2f * std::sin(std::atan2(dy, dx) * float(3 + seed)));
            unsigned char* p = &bytes[std::size_t((y * BIG_SIDE + x) * 4)];
            // The casts wrap at 256, so the colours repeat over the picture instead of saturating.
            p[0] = (unsigned char)(x + seed * 30);
            p[1] = (unsigned char)(y);
            p[2] = (unsigned char)(seed * 40);
            // Opacity is all or nothing: 255 between the hole, about 20 pixels in radius, and the
            // ragged edge, 0 elsewhere.
            p[3] = r < edge && r > BIG_SIDE * 0.08f ? 255 : 0;
        }
    // The libpng simplified interface wants the structure zeroed and its version set before the
    // call.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = BIG_SIDE;
    image.height = BIG_SIDE;
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed. The result is nonzero on
    // success.
    return png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

// The generated location "big": its classic level holds many large pictures.
void WriteBigLevel()
{
    // The paths are relative, so main has to make the temporary folder the working directory
    // before this runs.
    fs::create_directories("levels/big");
    std::string level = "<Level><Resources>";
    for (int i = 0; i < BIG_TEXTURES; ++i) {
        std::string picture = "levels/big/p" + std::to_string(i) + ".png";
        if (!WriteBigPicture(picture, i))
            std::fprintf(stderr, "cannot write %s\n", picture.c_str());
        level += "<texture2D id=\"p" + std::to_string(i) + "\" path=\"" + picture + "\"/>";
    }
    level += "</Resources><objects>";
    // A fixed start value gives the same sequence of numbers on every run, which keeps the timings
    // comparable.
    unsigned state = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The upper 16 bits are
    // used because the low bits of such a generator repeat after few steps. From 12345 the first
    // upper half is 54236, so a range of 800 gives 636. The range must be above zero.
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(range));
    };
    // Both zooms lie between 0.3 and 0.75 in steps of 0.05, so a 256 pixel side is scaled to
    // between about 77 and 192 pixels. Object ids are unique, while texture ids repeat and must
    // match those declared under Resources.
    for (int i = 0; i < BIG_PICTURES; ++i)
        level += "<picture x=\"" + std::to_string(next(800)) + "\" y=\"" + std::to_string(next(600)) + "\" angle=\"" +
                 std::to_string(next(360)) + "\" xZoom=\"" + std::to_string(0.3 + next(10) * 0.05) + "\" yZoom=\"" +
                 std::to_string(0.3 + next(10) * 0.05) +
                 "\" enabled=\"true\" visible=\"true\" color=\"#FFFFFF\" alpha=\"255\" objectId=\"o" +
                 std::to_string(i) + "\" textureId=\"p" + std::to_string(i % BIG_TEXTURES) + "\"/>";
    // Only this file has content. The other two are well-formed but empty, so that each path named
    // in the Location element below exists.
    Write("levels/big/dive.xml", level + "</objects></Level>");
    Write("levels/big/collect.xml", "<Level><Resources/><objects/></Level>");
    Write("levels/big/gold.xml", "<Level><Resources/><objects/></Level>");

    // The test levels file with the big location added.
    std::string text;
    {
        std::ifstream in("levels/Levels.xml", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string big = "<Location id=\"big\" levelDive=\"levels/big/dive.xml\" levelCollect=\"levels/big/collect.xml\" "
                      "levelGold=\"levels/big/gold.xml\" minStage=\"0\"/>\n";
    // The new location goes in front of the closing tag, after the test locations. The tag must be
    // present: find would otherwise return npos and insert would throw.
    text.insert(text.find("</LocationsList>"), big);
    Write("levels/BenchLevels.xml", text);
}

// The loading screen: notes when the script tells it to open.
class LoadingScreen : public MessageReceiver {
public:
    explicit LoadingScreen(ObjectSmartPointer<XmlElement> element) : MessageReceiver(element) {}
    void ReceiveMessage(const std::string& message) override
    {
        if (message == "animate")
            opened = Clock::now();
    }
    // Holds the latest opening only. main reads it right after sending the start message, so
    // "animate" has to arrive during that call for the difference to belong to the current run.
    Clock::time_point opened;
};

// Builds a stand-alone element from a piece of XML, so that receivers can be configured in code.
// The element is made while the local document still exists, and the returned smart pointer holds
// it.
ObjectSmartPointer<XmlElement> Element(const std::string& text)
{
    XmlDocumentRead document(text.data(), text.data() + text.size());
    return ObjectSmartPointer<XmlElement>(new XmlElement(document.GetRootElement()));
}

struct LevelSize {
    int textures = 0;
    long texels = 0;
    int pictures = 0;
};

// Textures and texels come from the resource group registered under the level file's name, the
// picture count from parsing the file again. main calls this after the timed runs, so none of it
// enters the times.
LevelSize SizeOf(const std::string& levelFile)
{
    LevelSize size;
    for (const std::string& name : GetLevelResourceManager().GetGroup(levelFile)) {
        UsingPointer<Texture> texture = GetLevelResourceManager().GetTexture(name);
        Rect rect = texture->GetRect();
        ++size.textures;
        // The width is widened first, so the product is computed as a long.
        size.texels += long(rect.width) * rect.height;
    }
    XmlDocumentRead document(levelFile);
    ObjectWeakPointer<XmlElement> objects = document.GetRootElement()->GetFirstChildElement("objects");
    // Walks the picture elements directly under objects; a level with none leaves the count at 0.
    for (ObjectWeakPointer<XmlElement> p = objects->GetFirstChildElement("picture"); p != NULL;
         p = p->GetNextElement("picture"))
        ++size.pictures;
    return size;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main()
{
    // The process id keeps benches running at the same time in separate folders.
    std::string folder = (fs::temp_directory_path() / ("cz_bench_levels_" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    fs::copy(CZ_LEVEL_DATA_DIR, folder + "/levels", fs::copy_options::recursive);
    // Copied second and with overwriting, so a built file replaces a source file of the same name.
    fs::copy(CZ_BUILT_LEVEL_DATA_DIR, folder + "/levels",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The bench's own relative paths and the game's data folder now both lead to the temporary
    // copy, and the source data is left untouched.
    fs::current_path(folder);
    SetDataFolderPath(folder + "/");
    Write("Storage.xml", "<Storage><Globals/><Player name=\"P\"/><ActivePlayer name=\"P\"/></Storage>");
    PermanentStorage::Load();
    PermanentStorage::SetGlobalString("temp:locale", "English");
    WriteBigLevel();
    // The cache of the objects whose visibility is computed again below: none.
    Write("levels/empty.xml", "<ObjectsVisibility/>");

    win32::SystemWindow window;
    if (!window.Create("levels bench", false)) {
        std::fprintf(stderr, "no window: %s\n", window.GetLastError().c_str());
        return 1;
    }
    RenderDevice& device = GetRenderDevice();
    device.CreateDevice(window.GetHandle(), false);
    device.SetWindowed(true);
    // The loading screen's frame between two textures, drawn empty.
    LevelResourceManager::SetFramePump([&device] {
        // No draw call stands between the two, so the load time includes the cost of a frame but
        // of no scene.
        device.BeginFrame();
        device.EndFrame();
    });

    // The order matters: the bindings need an open state, and the caller is set before any message
    // goes to a "lua:" receiver.
    ScriptMap::OpenLuaState();
    ScriptMap::RegisterLuaBindings();
    ScriptMapLuaFunctionCaller caller;
    MessageServer::SetLuaFunctionCaller(&caller);
    ScriptMap::RunFile("levels/LevelScript.lua");

    {
        // The block ends the life of these objects before the Lua state is closed and the device
        // released below.
        ObjectSmartPointer<Locations> locations(
            new Locations(Element("<Locations path=\"levels/BenchLevels.xml\"><messageReceiver name=\"Locations\"/>"
                                  "</Locations>")));
        ObjectSmartPointer<LoadingScreen> screen(
            new LoadingScreen(Element("<s><messageReceiver name=\"LevelLoadingControl\"/></s>")));
        // This object serves the first load only. The loop replaces it with one on the empty
        // cache, which then stays for the later loads.
        ObjectSmartPointer<ObjectsVisibility> visibility(new ObjectsVisibility(
            Element("<ObjectsVisibility variable=\"global:ComputeObjectsVisibility\"><CacheFile "
                    "value=\"levels/Visibility.xml\"/><messageReceiver name=\"ObjectsVisibility\"/>"
                    "</ObjectsVisibility>")));

        std::printf("%-22s %8s %9s %8s %14s %16s\n", "level", "textures", "texels", "pictures", "load+upload ms",
                    "visibility ms");
        for (const char* location : {"01", "big"}) {
            // GetCurrentLevelFile takes no argument, so the location and mode are stored before it
            // is called.
            PermanentStorage::SetLocalString("CurrentLocation", location);
            PermanentStorage::SetLocalString("CurrentMode", "submersion");
            std::string levelFile = Locations::GetCurrentLevelFile();
            double bestLoad = 1e30;
            double bestVisibility = 1e30;
            for (int run = 0; run < RUNS; ++run) {
                Clock::time_point start = Clock::now();
                MessageServer::SendMessage("lua:ISpyFunc", "Load level start");
                // The time ends when the loading screen is told to open, not when SendMessage
                // returns.
                bestLoad = std::min(bestLoad, Seconds(screen->opened - start));
                MessageServer::SendMessage("Locations", "Release");

                // A level file computed again: its pictures leave the map first.
                visibility = ObjectSmartPointer<ObjectsVisibility>();
                // The pointer was emptied first because the right side of an assignment is
                // evaluated before the old object is let go. Without that step, two objects with
                // the same receiver name would exist for a moment.
                visibility = ObjectSmartPointer<ObjectsVisibility>(new ObjectsVisibility(
                    Element("<ObjectsVisibility variable=\"global:ComputeObjectsVisibility\"><CacheFile "
                            "value=\"levels/empty.xml\"/><messageReceiver name=\"ObjectsVisibility\"/>"
                            "</ObjectsVisibility>")));
                // Started after construction, so reading the cache file is not counted.
                Clock::time_point computing = Clock::now();
                visibility->ReadLevelObjects(levelFile);
                bestVisibility = std::min(bestVisibility, Seconds(Clock::now() - computing));
            }
            LevelSize size = SizeOf(levelFile);
            std::printf("%-22s %8d %9ld %8d %14.2f %16.1f\n", levelFile.c_str(), size.textures, size.texels,
                        size.pictures, bestLoad * 1000, bestVisibility * 1000);
        }
    }
    // The caller is a local of main, so the server must drop its pointer before main ends.
    MessageServer::SetLuaFunctionCaller(nullptr);
    ScriptMap::CloseLuaState();
    device.Release();
    PermanentStorage::Unload();
    // Step out of the folder before deleting it, so the process does not remove its own working
    // directory.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return 0;
}
