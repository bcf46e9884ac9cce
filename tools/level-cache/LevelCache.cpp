// Computes the picture visibility cache of hidden-object levels, as the
// program's computing mode does, into a file of the build tree:
//   cz_level_cache <levels source folder> <levels built folder> <levels file> <cache file> [<panel picture>]
// The levels' text sources and their painted pictures are put together in a
// scratch game folder (as "levels"), the locations of <levels file> are read
// and every picture is measured against the others and the panel over the
// bottom of the field; the cache is written to <cache file>. The level files
// and pictures are named from the game folder ("levels/..."); <cache file> is
// a path of its own.
#include "game/core/files/DataFolder.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/media/textures/TextureFactory.h"
#include "game/app/resources/ResourceManager.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/win32/window/SystemWindow.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const COMPUTING = "ComputeObjectsVisibility";
const char* const SCRATCH_CACHE = "levels/computed-visibility.xml";
const char* const PANEL_ID = "level_cache_panel";

// The root element of an XML text, kept beyond its document.
ObjectSmartPointer<XmlElement> Element(const std::string& text)
{
    XmlDocumentRead document(text.data(), text.data() + text.size());
    return ObjectSmartPointer<XmlElement>(new XmlElement(document.GetRootElement()));
}

bool Write(const std::string& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    return bool(out);
}

// The scratch folder goes whatever happens to the computation.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& path) : _path(path) { fs::create_directories(path); }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    fs::path _path;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: cz_level_cache <levels source folder> <levels built folder> <levels file> "
                             "<cache file> [<panel picture>]\n");
        return 2;
    }
    const fs::path sources = fs::absolute(argv[1]);
    const fs::path built = fs::absolute(argv[2]);
    const std::string levels = argv[3];
    const fs::path cache = fs::absolute(argv[4]);
    const std::string panel = argc == 6 ? argv[5] : "";

    const fs::path folder = fs::temp_directory_path() / ("cz_level_cache_" + std::to_string(::getpid()));
    ScratchFolder scratch(folder);
    std::error_code error;
    fs::copy(sources, folder / "levels", fs::copy_options::recursive, error);
    if (!error)
        fs::copy(built, folder / "levels", fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "cz_level_cache: cannot gather the levels into %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    // A cache left in the folders is no source of this one.
    fs::remove(folder / SCRATCH_CACHE, error);
    fs::current_path(folder);
    SetDataFolderPath(folder.string() + "/");
    if (!Write("Storage.xml", "<Storage><Globals/><Player name=\"P\"/><ActivePlayer name=\"P\"/></Storage>")) {
        std::fprintf(stderr, "cz_level_cache: cannot write the scratch store in %s\n", folder.c_str());
        return 1;
    }
    PermanentStorage::Load();
    PermanentStorage::SetGlobalString("temp:locale", "English");

    // The level textures are device textures: the device is made as the program makes it.
    win32::SystemWindow window;
    if (!window.Create("level cache", false)) {
        std::fprintf(stderr, "cz_level_cache: no window: %s\n", window.GetLastError().c_str());
        return 1;
    }
    RenderDevice& device = GetRenderDevice();
    device.CreateDevice(window.GetHandle(), false);
    device.SetWindowed(true);

    std::string topTextures;
    ObjectSmartPointer<Texture> panelTexture;
    if (!panel.empty()) {
        ObjectSmartPointer<XmlElement> description(new XmlElement("texture"));
        description->SetAttribute("path", panel);
        description->SetAttribute("upload", "refcount");
        description->SetAttribute("storage", "disk-onquery");
        panelTexture = TextureFactory(description);
        GetResourceManager().RegisterTexturePath(PANEL_ID, panelTexture);
        topTextures = std::string("<texture x=\"0\" y=\"0\" textureId=\"") + PANEL_ID + "\"/>";
    }
    {
        ObjectSmartPointer<Locations> locations(new Locations(
            Element("<Locations path=\"" + levels + "\"><messageReceiver name=\"Locations\"/></Locations>")));
        PermanentStorage::SetGlobalBool(COMPUTING, true);
        ObjectSmartPointer<ObjectsVisibility> visibility(
            new ObjectsVisibility(Element(std::string("<ObjectsVisibility variable=\"global:") + COMPUTING +
                                          "\" pathToLocations=\"" + levels + "\"><CacheFile value=\"" + SCRATCH_CACHE +
                                          "\"/><messageReceiver name=\"ObjectsVisibility\"/>"
                                          "<TopTextures>" +
                                          topTextures + "</TopTextures></ObjectsVisibility>")));
    }
    fs::create_directories(cache.parent_path(), error);
    fs::copy_file(folder / SCRATCH_CACHE, cache, fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "cz_level_cache: cannot write %s: %s\n", cache.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
