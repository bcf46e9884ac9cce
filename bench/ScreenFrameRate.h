#pragma once
// What the screen benchmarks share: a window with the render device and the
// sound system over a fresh store, the screen's pictures and XML, and the
// screen drawn as fast as it goes, measured the way ScreensaverFrameRate.h
// measures the tank it is set against, with its last frame kept.
#include "ScreensaverFrameRate.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/files/DataFolder.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/TextureFactory.h"
#include "game/program/ProgramParts.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/win32/window/SystemWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace benchrate {

inline ObjectSmartPointer<XmlElement> Parse(const std::string& text)
{
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(text.data(), text.data() + text.size()));
    return ObjectSmartPointer<XmlElement>(document->GetRootElement());
}

// Registers the picture file under the id, loaded once and kept for the run.
inline void RegisterPicture(const std::string& id, const std::string& path)
{
    static std::vector<ObjectSmartPointer<Texture>> kept;
    ObjectSmartPointer<XmlElement> description(new XmlElement("texture"));
    description->SetAttribute("path", path);
    description->SetAttribute("upload", "always");
    description->SetAttribute("storage", "disk-preload");
    ObjectSmartPointer<Texture> texture = TextureFactory(description);
    kept.push_back(texture);
    GetResourceManager().RegisterTexturePath(id, texture);
}

// Opens the window with the render device and the program's parts over a
// fresh store in the folder, with the player "Bench" active, and loads the
// sounds named, all of them the click file given: the benchmarks are about
// drawing. False when no window opens.
inline bool OpenBenchWindow(win32::SystemWindow& window, const std::filesystem::path& folder,
                            std::initializer_list<const char*> sounds, const std::string& click)
{
    SetDataFolderPath(folder.string() + "/");
    std::ofstream(folder / "Storage.xml") << "<Storage><Globals/></Storage>";
    PermanentStorage::Load();
    PermanentStorage::SetGlobalString("temp:locale", "English");
    if (!window.Create("bench", false))
        return false;
    RenderDevice& device = GetRenderDevice();
    device.CreateDevice(window.GetHandle(), false);
    device.SetWindowed(true);
    InstallProgramParts();
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    sound.Init(window.GetHandle());
    for (const char* name : sounds)
        sound.LoadSample(name, click, 4, -1, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, 1.0f);
    PermanentStorage::CreatePlayer("Bench");
    PermanentStorage::SetActivePlayer("Bench");
    return true;
}

// Writes the back buffer as a binary PPM picture.
inline void KeepFrame(const std::string& file)
{
    d3d8::IDirect3DDevice8* device = GetRenderDevice().GetD3dDevice();
    d3d8::IDirect3DSurface8* surface = nullptr;
    if (device->GetBackBuffer(0, d3d8::D3DBACKBUFFER_TYPE_MONO, &surface) != d3d8::D3D_OK)
        return;
    d3d8::D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    d3d8::D3DLOCKED_RECT locked{};
    if (surface->LockRect(&locked, nullptr, d3d8::D3DLOCK_READONLY) == d3d8::D3D_OK) {
        std::ofstream out(file, std::ios::binary);
        out << "P6\n" << desc.Width << " " << desc.Height << "\n255\n";
        const char* rows = static_cast<const char*>(locked.pBits);
        for (d3d8::UINT row = 0; row < desc.Height; ++row)
            for (d3d8::UINT x = 0; x < desc.Width; ++x) {
                const char* p = rows + std::size_t(row) * locked.Pitch + std::size_t(x) * 4;
                const char rgb[] = {p[2], p[1], p[0]};
                out.write(rgb, sizeof rgb);
            }
        surface->UnlockRect();
    }
    surface->Release();
}

// Updates and draws the screen frame after frame as fast as it goes; after
// the warm-up the frames of the measuring time are counted, and the last of
// them is kept in the file given (none when it is empty). Answers the frames
// per second.
inline double DrawAsFastAsItGoes(const std::function<void()>& update, const std::function<void()>& draw,
                                 const std::string& lastFrame)
{
    RenderDevice& device = GetRenderDevice();
    Clock::time_point start = Clock::now(), measureStart;
    int measured = -1;
    double rate = 0;
    for (;;) {
        update();
        device.BeginFrame();
        device.Begin2D();
        device.SetAlphaBlending(true);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        draw();
        device.End2D();
        Clock::time_point now = Clock::now();
        if (measured < 0 && std::chrono::duration<double>(now - start).count() >= WARM_UP_SECONDS) {
            measured = 0;
            measureStart = now;
        } else if (measured >= 0) {
            ++measured;
            double seconds = std::chrono::duration<double>(now - measureStart).count();
            if (seconds >= MEASURE_SECONDS) {
                rate = measured / seconds;
                if (!lastFrame.empty())
                    KeepFrame(lastFrame);
                device.EndFrame();
                break;
            }
        }
        device.EndFrame();
    }
    return rate;
}

// The folder given after "--shots", made absolute: the screens are drawn in
// a child that works in a folder of its own. Empty when none is given.
inline std::string ShotsFolder(int argc, char** argv)
{
    std::string shots;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--shots")
            shots = std::filesystem::absolute(argv[i + 1]).string();
    return shots;
}

// Measures the screensaver's first tank, then the screen, drawn in a child in
// a new folder under /tmp (its name the prefix and the screen's folder word)
// that prepare fills first; prints both rates, the screen named and
// described, and their ratio, the screen named shorter where it may be.
// Answers the exit code: 1 when either drew nothing.
inline int ScreenAgainstTank(const std::string& prefix, const std::string& folderWord, const std::string& name,
                             const std::string& shortName, const std::string& description, const std::string& dataDir,
                             const std::string& builtDataDir,
                             const std::function<void(const std::filesystem::path&)>& prepare,
                             const std::function<int(const std::filesystem::path&, const std::string&)>& draw)
{
    // Offscreen and silent unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    double tank = ScreensaverTankRate(prefix, dataDir, builtDataDir);

    std::string pattern = "/tmp/" + prefix + "-" + folderWord + "-XXXXXX";
    std::filesystem::path folder = mkdtemp(pattern.data());
    prepare(folder);
    double screen = InChild(folder, [&](const std::string& result) { return draw(folder, result); });
    std::filesystem::remove_all(folder);

    std::printf("%s: %.1f frames per second offscreen (%s)\n", name.c_str(), screen, description.c_str());
    std::printf("screensaver tank 1: %.1f frames per second offscreen\n", tank);
    std::printf("ratio %s / screensaver tank: %.2f\n", shortName.c_str(), tank > 0 ? screen / tank : 0.0);
    return screen > 0 && tank > 0 ? 0 : 1;
}

} // namespace benchrate
