// libs: cz_media
// Draws a tank-like frame through the render device, offscreen: a background,
// four full-screen alpha layers, 200 sprites of 128x96 and 2,000 particles of
// 16x16 in ten systems, each drawn as the engine draws them. Prints frames per
// second and the CPU time a frame costs.
#include "game/core/DataFolder.h"
#include "game/media/DeviceVertex.h"
#include "game/media/ImageBuffer.h"
#include "game/media/OldTexture.h"
#include "game/media/RenderDevice.h"
#include "game/storage/PermanentStorage.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"
#include "platform/win32/SystemWindow.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const int SPRITES = 200;
const int PARTICLE_SYSTEMS = 10;
const int PARTICLES_PER_SYSTEM = 200;
const int FRAMES = 300;
const int WARM_UP_FRAMES = 20;

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void MakeTexture(OldTexture& texture, int width, int height, std::uint32_t seed, bool alpha)
{
    auto* words = reinterpret_cast<std::uint32_t*>(ImageBuffer::Data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = alpha ? std::uint32_t(((x * 255) / width + y) & 0xFF) : 0xFFu;
            words[y * width + x] = (a << 24) | ((x * seed) & 0xFF) << 16 | ((y * 3 + seed) & 0xFF) << 8 | ((x ^ y) & 0xFF);
        }
    texture.image.width = width;
    texture.image.height = height;
    texture.image.components = 4;
    texture.image.alphaChannel = alpha;
    GetRenderDevice().CreateTexture(&texture);
}

struct Sprite {
    float x, y, speed, phase;
    int texture;
};

struct Particle {
    float x, y, angle;
    std::uint32_t color;
};

// Six vertices of one rotated particle quad, as the particle renderer writes them.
void SetQuad(DeviceVertex* v, float x, float y, float w, float h, float angle, std::uint32_t color)
{
    float c = std::cos(angle), s = std::sin(angle);
    const float dx[4] = {-w / 2, w / 2, -w / 2, w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
    const int order[6] = {0, 1, 2, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        int k = order[i];
        v[i] = DeviceVertex{x + c * dx[k] - s * dy[k], y + s * dx[k] + c * dy[k], 0, color, us[k], vs[k]};
    }
}

} // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "cz-bench-render").string();
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Storage.xml") << "<Storage><Globals/></Storage>";
    SetDataFolderPath(folder + "/");
    PermanentStorage::Load();

    win32::SystemWindow window;
    if (!window.Create("bench", false)) {
        std::fprintf(stderr, "no window: %s\n", window.GetLastError().c_str());
        return 1;
    }
    RenderDevice& device = GetRenderDevice();
    device.CreateDevice(window.GetHandle(), false);

    OldTexture background, layers[4], fish[8], particleTextures[PARTICLE_SYSTEMS];
    MakeTexture(background, 800, 600, 7, false);
    for (int i = 0; i < 4; ++i)
        MakeTexture(layers[i], 1024, 1024, 11 + i, true);
    for (int i = 0; i < 8; ++i)
        MakeTexture(fish[i], 128, 128, 23 + i, true);
    for (int i = 0; i < PARTICLE_SYSTEMS; ++i)
        MakeTexture(particleTextures[i], 16, 16, 41 + i, true);

    d3d8::IDirect3DVertexBuffer8* particleBuffer = nullptr;
    device.CreateVertexBuffer(&particleBuffer, 1800);
    std::vector<DeviceVertex> particleVertices(1800);

    std::vector<Sprite> sprites(SPRITES);
    for (int i = 0; i < SPRITES; ++i)
        sprites[i] = Sprite{float((i * 137) % 700), float((i * 59) % 520), 20.0f + float(i % 7), float(i) * 0.3f, i % 8};
    std::vector<Particle> particles(PARTICLE_SYSTEMS * PARTICLES_PER_SYSTEM);
    for (std::size_t i = 0; i < particles.size(); ++i)
        particles[i] = Particle{float((i * 31) % 800), float((i * 17) % 600), float(i) * 0.1f,
                                0x80000000u | std::uint32_t(i * 2654435761u & 0xFFFFFFu)};

    double wallStart = 0, processStart = 0, threadStart = 0;
    float t = 0;
    for (int frame = 0; frame < WARM_UP_FRAMES + FRAMES; ++frame) {
        if (frame == WARM_UP_FRAMES) {
            wallStart = Seconds(CLOCK_MONOTONIC);
            processStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            threadStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        }
        t += 1.0f / 60.0f;
        if (device.IsDeviceLost())
            continue;
        device.BeginFrame();
        device.Begin2D();
        device.SetAlphaBlending(true);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);

        background.Bind();
        device.DrawRectUV(Rect(0, 0, 800, 600), 0, 1, 0, 1);
        for (int i = 0; i < 4; ++i) {
            layers[i].Bind();
            device.PushAlpha(0.6f);
            device.PushMatrix();
            device.Translate(std::sin(t + float(i)) * 4.0f, 0, 0);
            device.DrawRectUV(Rect(-10, 0, 820, 600), 0, 0.8f, 0, 0.6f);
            device.PopMatrix();
            device.PopAlpha();
        }

        for (const Sprite& s : sprites) {
            fish[s.texture].Bind();
            device.PushMatrix();
            device.Translate(std::fmod(s.x + s.speed * t, 800.0f) - 64.0f, s.y + std::sin(t + s.phase) * 5.0f, 0);
            device.PushAlpha(0.9f);
            device.DrawRectUV(Rect(0, 0, 128, 96), 0, 1, 0, 0.75f);
            device.PopAlpha();
            device.PopMatrix();
        }

        for (int system = 0; system < PARTICLE_SYSTEMS; ++system) {
            particleTextures[system].Bind();
            bool additive = system % 2 == 1;
            device.SetBlendMode(additive ? RenderDevice::BLEND_ADDITIVE : RenderDevice::BLEND_NORMAL);
            for (int k = 0; k < PARTICLES_PER_SYSTEM; ++k) {
                const Particle& p = particles[std::size_t(system * PARTICLES_PER_SYSTEM + k)];
                SetQuad(&particleVertices[std::size_t(k) * 6], p.x, std::fmod(p.y + t * 30.0f, 600.0f), 16, 16,
                        p.angle + t, p.color);
            }
            std::uint8_t* data = nullptr;
            if (particleBuffer->Lock(0, 0, &data, 0) == d3d8::D3D_OK) {
                std::memcpy(data, particleVertices.data(), std::size_t(PARTICLES_PER_SYSTEM) * 6 * sizeof(DeviceVertex));
                particleBuffer->Unlock();
            }
            device.DrawVertexBuffer(particleBuffer, PARTICLES_PER_SYSTEM * 6);
            device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        }

        device.End2D();
        device.EndFrame();
    }
    double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    double process = Seconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;

    std::printf("frames: %d (background, 4 layers, %d sprites, %d particles)\n", FRAMES, SPRITES,
                PARTICLE_SYSTEMS * PARTICLES_PER_SYSTEM);
    std::printf("frames per second: %.1f\n", FRAMES / wall);
    std::printf("CPU time per frame: %.2f ms (main thread %.2f ms)\n", process * 1000.0 / FRAMES,
                thread * 1000.0 / FRAMES);

    particleBuffer->Release();
    background.Release();
    for (auto& texture : layers)
        texture.Release();
    for (auto& texture : fish)
        texture.Release();
    for (auto& texture : particleTextures)
        texture.Release();
    device.Release();
    window.Destroy();
    std::filesystem::remove_all(folder);
    return 0;
}
