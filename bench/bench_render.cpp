// libs: cz_media
// Draws a tank-like frame offscreen: a background, four full-screen alpha
// layers, 200 sprites of 128x96 and 2,000 particles of 16x16 in ten systems
// (every other one additive), all filtered linearly. The frame is drawn first
// through the render device, as the engine draws it, then through SDL2's own
// renderer (OpenGL driver, batching on) with the same pictures, blend modes
// and quad counts. Prints both frame rates, their ratio, and the CPU time a
// frame costs each.
#include "game/core/files/DataFolder.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/render/DeviceVertex.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/OldTexture.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"
#include "platform/d3d8/SdlRendererPeer.h"
#include "platform/win32/window/SystemWindow.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both renderers draw exactly these counts. Changing one changes the load for both, so the ratio
// stays fair, but the figures no longer compare with those of earlier runs.
const int SPRITES = 200;
const int FISH_PICTURES = 8;
const int LAYERS = 4;
const int PARTICLE_SYSTEMS = 10;
const int PARTICLES_PER_SYSTEM = 200;
// Each particle is a quad of two separate triangles, six vertices with no index buffer, so a
// system of 200 takes 1200.
const int VERTICES_PER_SYSTEM = PARTICLES_PER_SYSTEM * 6;
// Split evenly over ROUNDS: 300 / 10 gives 30 frames a turn. Keep it a multiple of ROUNDS, as the
// integer division drops a remainder and the printed frame count would then be too high.
const int FRAMES = 300;
const int WARM_UP_FRAMES = 20;
// Each renderer draws its frames in this many turns, taking turns with the other.
const int ROUNDS = 10;
// Converts between the two systems of coordinates: the device's scene has y going up, the SDL side
// counts y down from the top.
const float SCENE_HEIGHT = float(RenderDevice::SCENE_HEIGHT);
// The alpha the layers and the sprites are drawn with.
const float LAYER_ALPHA = 0.6f;
const float SPRITE_ALPHA = 0.9f;

// Only differences between two readings of the same clock mean anything here.
double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A picture as the decoder hands it to the device: ARGB words, row 0 first.
struct Picture {
    int width = 0, height = 0;
    bool alpha = false;
    std::vector<std::uint32_t> argb;
};

// Builds the picture by arithmetic alone, so every run uploads the same texels. The seed varies
// red and green, which makes pictures of one size differ.
Picture MakePicture(int width, int height, std::uint32_t seed, bool alpha)
{
    Picture picture{width, height, alpha, std::vector<std::uint32_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha rises from left to right and shifts by one with each row, wrapping at 256. In
            // a picture 128 wide, x 64 and y 10 give 127 + 10 = 137. An opaque picture gets 255
            // everywhere.
            std::uint32_t a = alpha ? std::uint32_t(((x * 255) / width + y) & 0xFF) : 0xFFu;
            picture.argb[std::size_t(y) * width + x] =
                (a << 24) | ((x * seed) & 0xFF) << 16 | ((y * 3 + seed) & 0xFF) << 8 | ((x ^ y) & 0xFF);
        }
    return picture;
}

// Position is in scene units and speed in units per second; phase sets the sprites' bobbing apart,
// and picture is an index into Scene::fish.
struct Sprite {
    float x, y, speed, phase;
    int picture;
};

struct Particle {
    float x, y, angle;
    // ARGB with alpha in the top byte. The device takes the word as it is, while the SDL side has
    // to split it into bytes.
    std::uint32_t color;
};

// What both renderers draw: the pictures and where everything is at time t.
struct Scene {
    // Filled once by the constructor and only read afterwards; motion comes from the static
    // functions below, so equal times give both renderers equal frames.
    Picture background;
    Picture layers[LAYERS];
    Picture fish[FISH_PICTURES];
    Picture particlePictures[PARTICLE_SYSTEMS];
    std::vector<Sprite> sprites;
    std::vector<Particle> particles;

    Scene()
    {
        background = MakePicture(800, 600, 7, false);
        for (int i = 0; i < LAYERS; ++i)
            layers[i] = MakePicture(1024, 1024, 11 + i, true);
        for (int i = 0; i < FISH_PICTURES; ++i)
            fish[i] = MakePicture(128, 128, 23 + i, true);
        for (int i = 0; i < PARTICLE_SYSTEMS; ++i)
            particlePictures[i] = MakePicture(16, 16, 41 + i, true);
        sprites.resize(SPRITES);
        // The multipliers scatter the sprites without a random generator. Sprite 100 starts at x
        // 13700 % 700 = 400 and y 5900 % 520 = 180, moves 22 units a second and uses picture 4.
        for (int i = 0; i < SPRITES; ++i)
            sprites[i] = Sprite{float((i * 137) % 700), float((i * 59) % 520), 20.0f + float(i % 7), float(i) * 0.3f,
                                i % FISH_PICTURES};
        particles.resize(PARTICLE_SYSTEMS * PARTICLES_PER_SYSTEM);
        // The top byte is fixed at 0x80, about half opaque, and the multiplication spreads the
        // lower 24 bits into varied colours.
        for (std::size_t i = 0; i < particles.size(); ++i)
            particles[i] = Particle{float((i * 31) % 800), float((i * 17) % 600), float(i) * 0.1f,
                                    0x80000000u | std::uint32_t(i * 2654435761u & 0xFFFFFFu)};
    }

    // Stays within 4 units either way. The layers are drawn from -10 and 820 wide, so even when
    // shifted they reach from -6 or less to 806 or more and leave no uncovered strip at the edges.
    static float LayerShift(int layer, float t) { return std::sin(t + float(layer)) * 4.0f; }
    // Wraps after 800 units and starts 64 left of the scene, so x runs from -64 to just under 736.
    // A start of 690 at speed 22 gives 822 after 6 seconds, which wraps to 22 and ends at -42.
    static float SpriteX(const Sprite& s, float t) { return std::fmod(s.x + s.speed * t, 800.0f) - 64.0f; }
    static float SpriteY(const Sprite& s, float t) { return s.y + std::sin(t + s.phase) * 5.0f; }
    // Particles rise 30 units a second and come in again at the bottom after 600.
    static float ParticleY(const Particle& p, float t) { return std::fmod(p.y + t * 30.0f, 600.0f); }
    static bool Additive(int system) { return system % 2 == 1; }
};

// The four corners of one rotated particle quad, scene units with y up, and the
// order of its two triangles, as the particle renderer writes them.
struct Corners {
    float x[4], y[4];
    // Corners run bottom left, bottom right, top left, top right, and U and V follow the same
    // order.
    static constexpr float U[4] = {0, 1, 0, 1}, V[4] = {0, 0, 1, 1};
    // The two triangles share the diagonal from corner 1 to corner 2. They wind in opposite
    // directions, so both show only while back faces are not culled.
    static constexpr int ORDER[6] = {0, 1, 2, 1, 2, 3};

    Corners(float cx, float cy, float w, float h, float angle)
    {
        float c = std::cos(angle), s = std::sin(angle);
        const float dx[4] = {-w / 2, w / 2, -w / 2, w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
        for (int k = 0; k < 4; ++k) {
            // Turns each offset from the centre counterclockwise by the angle. At angle 0 a 16 by
            // 16 quad has corner 0 at (cx - 8, cy - 8).
            x[k] = cx + c * dx[k] - s * dy[k];
            y[k] = cy + s * dx[k] + c * dy[k];
        }
    }
};

// Wall and CPU time spent drawing the frames of one renderer.
struct Figures {
    // Sums over all timed turns of one renderer. Print divides by both frames and wall, so it
    // needs at least one timed turn first.
    int frames = 0;
    // The process clock also counts other threads, such as any the graphics driver runs; the
    // thread clock counts only the one calling Draw.
    double wall = 0, process = 0, thread = 0;

    void Print(const char* name) const
    {
        std::printf("%-24s %6.1f frames per second, CPU time per frame %.2f ms (main thread %.2f ms)\n", name,
                    frames / wall, process * 1000.0 / frames, thread * 1000.0 / frames);
    }
};

// Draws frames at 60 steps a second from the renderer's own clock, timing them.
template <class Renderer>
void Measure(Renderer& renderer, int frames, float& t, Figures* figures)
{
    // All three clocks start before the first frame, and the closing readings come after Finish,
    // so the wait for pending drawing is charged to the renderer that caused it.
    double wall = Seconds(CLOCK_MONOTONIC), process = Seconds(CLOCK_PROCESS_CPUTIME_ID),
           thread = Seconds(CLOCK_THREAD_CPUTIME_ID);
    for (int frame = 0; frame < frames; ++frame) {
        // A fixed step, independent of how long drawing takes, so a fast and a slow renderer go
        // through the same scene times. The caller's t carries on from turn to turn.
        t += 1.0f / 60.0f;
        renderer.Draw(t);
    }
    // Drawing left pending would fall into the other renderer's turn.
    renderer.Finish();
    // A null pointer marks a warm-up turn, which draws and finishes like any other but leaves no
    // figures.
    if (!figures)
        return;
    figures->frames += frames;
    figures->wall += Seconds(CLOCK_MONOTONIC) - wall;
    figures->process += Seconds(CLOCK_PROCESS_CPUTIME_ID) - process;
    figures->thread += Seconds(CLOCK_THREAD_CPUTIME_ID) - thread;
}

void MakeTexture(OldTexture& texture, const Picture& picture)
{
    // The image buffer is shared by all textures, so each texture must be created before the next
    // picture is copied over it. The picture's size and format have to be set before CreateTexture
    // is called.
    std::memcpy(ImageBuffer::Data(), picture.argb.data(), picture.argb.size() * 4);
    texture.GetImage().width = picture.width;
    texture.GetImage().height = picture.height;
    texture.GetImage().components = 4;
    texture.GetImage().alphaChannel = picture.alpha;
    GetRenderDevice().CreateTexture(&texture);
}

// The frame through the render device, as the engine draws it.
class DeviceFrame {
public:
    explicit DeviceFrame(const Scene& scene) : scene(scene) {}

    // The order matters: the device needs the window's handle, and the textures and the vertex
    // buffer need the device. A false return makes main give up the whole comparison.
    bool Open()
    {
        if (!window.Create("bench", false)) {
            std::fprintf(stderr, "no window: %s\n", window.GetLastError().c_str());
            return false;
        }
        device.CreateDevice(window.GetHandle(), false);
        if (!device.IsDeviceCreated())
            return false;
        MakeTexture(background, scene.background);
        for (int i = 0; i < LAYERS; ++i)
            MakeTexture(layers[i], scene.layers[i]);
        for (int i = 0; i < FISH_PICTURES; ++i)
            MakeTexture(fish[i], scene.fish[i]);
        for (int i = 0; i < PARTICLE_SYSTEMS; ++i)
            MakeTexture(particleTextures[i], scene.particlePictures[i]);
        // Holds a single system; Draw refills it for each of the ten systems in turn.
        device.CreateVertexBuffer(&particleBuffer, VERTICES_PER_SYSTEM);
        return true;
    }

    void Draw(float t)
    {
        if (device.IsDeviceLost())
            return;
        device.BeginFrame();
        device.Begin2D();
        device.SetAlphaBlending(true);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);

        background.Bind();
        device.DrawRectUV(Rect(0, 0, 800, 600), 0, 1, 0, 1);
        for (int i = 0; i < LAYERS; ++i) {
            layers[i].Bind();
            // Each push is matched by a pop within the same pass, so one layer's alpha and shift
            // do not build up on the next.
            device.PushAlpha(LAYER_ALPHA);
            device.PushMatrix();
            device.Translate(Scene::LayerShift(i, t), 0, 0);
            // The coordinates pick 0.8 and 0.6 of 1024, about 819 by 614 texels, which are
            // stretched slightly over 820 by 600 units.
            device.DrawRectUV(Rect(-10, 0, 820, 600), 0, 0.8f, 0, 0.6f);
            device.PopMatrix();
            device.PopAlpha();
        }

        for (const Sprite& s : scene.sprites) {
            fish[s.picture].Bind();
            device.PushMatrix();
            device.Translate(Scene::SpriteX(s, t), Scene::SpriteY(s, t), 0);
            device.PushAlpha(SPRITE_ALPHA);
            // Three quarters of the 128 rows are 96, so a sprite is drawn at one texel to a unit.
            device.DrawRectUV(Rect(0, 0, 128, 96), 0, 1, 0, 0.75f);
            device.PopAlpha();
            device.PopMatrix();
        }

        // Each system is computed, copied and drawn before the next, because all share one scratch
        // array and one vertex buffer.
        for (int system = 0; system < PARTICLE_SYSTEMS; ++system) {
            particleTextures[system].Bind();
            device.SetBlendMode(Scene::Additive(system) ? RenderDevice::BLEND_ADDITIVE : RenderDevice::BLEND_NORMAL);
            for (int k = 0; k < PARTICLES_PER_SYSTEM; ++k) {
                const Particle& p = scene.particles[std::size_t(system * PARTICLES_PER_SYSTEM + k)];
                Corners corners(p.x, Scene::ParticleY(p, t), 16, 16, p.angle + t);
                DeviceVertex* v = &particleVertices[std::size_t(k) * 6];
                for (int i = 0; i < 6; ++i) {
                    int c = Corners::ORDER[i];
                    v[i] = DeviceVertex{corners.x[c], corners.y[c], 0, p.color, Corners::U[c], Corners::V[c]};
                }
            }
            std::uint8_t* data = nullptr;
            if (particleBuffer->Lock(0, 0, &data, 0) == d3d8::D3D_OK) {
                // Copies the whole scratch array, so its length must stay equal to the count the
                // buffer was created with; both use VERTICES_PER_SYSTEM.
                std::memcpy(data, particleVertices.data(), particleVertices.size() * sizeof(DeviceVertex));
                particleBuffer->Unlock();
            }
            device.DrawVertexBuffer(particleBuffer, VERTICES_PER_SYSTEM);
            device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        }

        device.End2D();
        device.EndFrame();
    }

    // Reads the frame back, which waits for all the drawing so far.
    void Finish()
    {
        d3d8::IDirect3DSurface8* surface = nullptr;
        if (device.GetD3dDevice()->GetBackBuffer(0, d3d8::D3DBACKBUFFER_TYPE_MONO, &surface) != d3d8::D3D_OK)
            return;
        d3d8::D3DLOCKED_RECT locked{};
        if (surface->LockRect(&locked, nullptr, d3d8::D3DLOCK_READONLY) == d3d8::D3D_OK)
            surface->UnlockRect();
        surface->Release();
    }

    // Releases what was made on the device first, then the device, then its window. This also runs
    // after a failed Open, when the vertex buffer may still be null.
    ~DeviceFrame()
    {
        if (particleBuffer)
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
    }

private:
    const Scene& scene;
    win32::SystemWindow window;
    // The program's one shared device, the same that MakeTexture uses, not one owned by this
    // object.
    RenderDevice& device = GetRenderDevice();
    OldTexture background, layers[LAYERS], fish[FISH_PICTURES], particleTextures[PARTICLE_SYSTEMS];
    d3d8::IDirect3DVertexBuffer8* particleBuffer = nullptr;
    // Allocated once and reused, so that no allocation falls into the timed frames.
    std::vector<DeviceVertex> particleVertices = std::vector<DeviceVertex>(VERTICES_PER_SYSTEM);
};

// SDL's textures keep row 0 at the top of the window; the device's scene has y
// up. Flipping the rows on upload shows the same picture the same way up.
int MakePeerTexture(d3d8::SdlRendererPeer& peer, const Picture& picture)
{
    std::vector<std::uint32_t> flipped(picture.argb.size());
    // In a picture 128 high, row 0 goes to row 127 and row 127 to row 0.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(&flipped[std::size_t(picture.height - 1 - y) * picture.width],
                    &picture.argb[std::size_t(y) * picture.width], std::size_t(picture.width) * 4);
    return peer.CreateTexture(picture.width, picture.height, flipped.data(), true);
}

// Cuts off the fraction: 0.6 becomes 153 and 0.9 becomes 229.
std::uint8_t AlphaByte(float alpha) { return std::uint8_t(255 * alpha); }

// The same frame through SDL2's own renderer, on a window of its own.
class PeerFrame {
public:
    using Peer = d3d8::SdlRendererPeer;

    explicit PeerFrame(const Scene& scene) : scene(scene) {}

    bool Open()
    {
        if (!window.Create("bench peer", false)) {
            std::fprintf(stderr, "no window: %s\n", window.GetLastError().c_str());
            return false;
        }
        std::string error;
        if (!peer.Create(window.GetHandle(), error)) {
            std::fprintf(stderr, "no SDL renderer: %s\n", error.c_str());
            return false;
        }
        background = MakePeerTexture(peer, scene.background);
        for (int i = 0; i < LAYERS; ++i)
            layers[i] = MakePeerTexture(peer, scene.layers[i]);
        for (int i = 0; i < FISH_PICTURES; ++i)
            fish[i] = MakePeerTexture(peer, scene.fish[i]);
        for (int i = 0; i < PARTICLE_SYSTEMS; ++i)
            particleTextures[i] = MakePeerTexture(peer, scene.particlePictures[i]);
        return true;
    }

    void Draw(float t)
    {
        // The same texels as the device's texture coordinates pick, counted from the top.
        const Peer::Area wholeBackground{0, 0, 800, 600};
        // The device picks rows 0 to about 613. After the flip these lie at the bottom of the
        // picture, so the area starts at row 1024 - 614 = 410.
        const Peer::Area layerPart{0, 1024 - 614, 819, 614};
        const Peer::Area fishPart{0, 128 - 96, 128, 96};
        peer.Clear(0xFF000000u);
        peer.Copy(background, wholeBackground, wholeBackground, 255, Peer::BLEND_NORMAL);
        for (int i = 0; i < LAYERS; ++i)
            peer.Copy(layers[i], layerPart, Peer::Area{-10 + Scene::LayerShift(i, t), 0, 820, 600},
                      AlphaByte(LAYER_ALPHA), Peer::BLEND_NORMAL);
        // A sprite's y is its lower edge in the scene, while the area wants its upper edge from
        // the top. In a scene 600 high, y 100 gives 600 - 100 - 96 = 404.
        for (const Sprite& s : scene.sprites)
            peer.Copy(fish[s.picture], fishPart,
                      Peer::Area{Scene::SpriteX(s, t), SCENE_HEIGHT - Scene::SpriteY(s, t) - 96, 128, 96},
                      AlphaByte(SPRITE_ALPHA), Peer::BLEND_NORMAL);
        for (int system = 0; system < PARTICLE_SYSTEMS; ++system) {
            for (int k = 0; k < PARTICLES_PER_SYSTEM; ++k) {
                const Particle& p = scene.particles[std::size_t(system * PARTICLES_PER_SYSTEM + k)];
                // The corners are rotated in scene units first and flipped one by one afterwards,
                // so the quads turn the same way as on the device.
                Corners corners(p.x, Scene::ParticleY(p, t), 16, 16, p.angle + t);
                Peer::Vertex* v = &particleVertices[std::size_t(k) * 6];
                for (int i = 0; i < 6; ++i) {
                    int c = Corners::ORDER[i];
                    // Flips y for the window and V for the flipped texture, and splits the colour:
                    // 0x80123456 becomes red 0x12, green 0x34, blue 0x56 and alpha 0x80.
                    v[i] = Peer::Vertex{corners.x[c],
                                        SCENE_HEIGHT - corners.y[c],
                                        std::uint8_t(p.color >> 16),
                                        std::uint8_t(p.color >> 8),
                                        std::uint8_t(p.color),
                                        std::uint8_t(p.color >> 24),
                                        Corners::U[c],
                                        1.0f - Corners::V[c]};
                }
            }
            // One call per system, matching the device's one draw per system.
            peer.DrawTriangles(particleTextures[system], particleVertices.data(), VERTICES_PER_SYSTEM,
                               Scene::Additive(system) ? Peer::BLEND_ADDITIVE : Peer::BLEND_NORMAL);
        }
        peer.Present();
    }

    void Finish() { peer.Finish(); }

private:
    const Scene& scene;
    // Members go in reverse: the renderer before the window it draws on.
    win32::SystemWindow window;
    Peer peer;
    int background = -1, layers[LAYERS]{}, fish[FISH_PICTURES]{}, particleTextures[PARTICLE_SYSTEMS]{};
    std::vector<Peer::Vertex> particleVertices = std::vector<Peer::Vertex>(VERTICES_PER_SYSTEM);
};

} // namespace

int main()
{
    // The final 0 keeps a driver already set in the environment, so the benchmark can be run on a
    // real display. It has to come before the first window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "cz-bench-render").string();
    std::filesystem::create_directories(folder);
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // and closed before PermanentStorage::Load runs.
    std::ofstream(folder + "/Storage.xml") << "<Storage><Globals/></Storage>";
    SetDataFolderPath(folder + "/");
    PermanentStorage::Load();

    // Declared outside the block below so that the figures outlive the renderers, which are torn
    // down before anything is printed.
    Figures device, peer;
    {
        // Both frames keep a reference to the scene, so it is declared first and destroyed last.
        Scene scene;
        DeviceFrame deviceFrame(scene);
        PeerFrame peerFrame(scene);
        // If the device fails to open, the SDL side is not tried. The folder is removed here
        // because this return skips the removal further down.
        if (!deviceFrame.Open() || !peerFrame.Open()) {
            std::filesystem::remove_all(folder);
            return 1;
        }
        // The two take turns, so that a change in the machine's load falls on both alike.
        float deviceTime = 0, peerTime = 0;
        // Both clocks advance by the same 20 steps, a third of a second, so the timed turns start
        // from equal scene times.
        Measure(deviceFrame, WARM_UP_FRAMES, deviceTime, nullptr);
        Measure(peerFrame, WARM_UP_FRAMES, peerTime, nullptr);
        for (int round = 0; round < ROUNDS; ++round) {
            Measure(deviceFrame, FRAMES / ROUNDS, deviceTime, &device);
            Measure(peerFrame, FRAMES / ROUNDS, peerTime, &peer);
        }
    }
    std::filesystem::remove_all(folder);

    std::printf("frames: %d each, in %d turns (background, %d layers, %d sprites, %d particles)\n", FRAMES, ROUNDS,
                LAYERS, SPRITES, PARTICLE_SYSTEMS * PARTICLES_PER_SYSTEM);
    device.Print("render device:");
    peer.Print("SDL2 renderer (opengl):");
    // Above 1 means the render device drew more frames per second than SDL's renderer.
    std::printf("render device / SDL2 renderer: %.2fx\n", (device.frames / device.wall) / (peer.frames / peer.wall));
    return 0;
}
