// libs: cz_media
// Runs 20 particle effects with 5,000 live particles in all under the effect
// observer and draws them offscreen, then draws the same quads once more
// through the device's plain quad path. Prints microseconds per frame for the
// update and for each way of drawing.
#include "game/core/geometry/Color.h"
#include "game/core/files/DataFolder.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/EffectList.h"
#include "game/media/particles/EffectObserver.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/media/particles/ParticleTextureCache.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/win32/window/SystemWindow.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int EFFECTS = 20;
const int PARTICLES_PER_EFFECT = 250;
const int FRAMES = 300;
// At 60 steps a second this is two seconds of effect time, past the effect's startTime of 1.
const int WARM_UP_FRAMES = 120;
// Particles advance by this fixed step however long a frame really takes, so the load does not
// depend on the machine's speed.
const float FRAME_STEP = 1.0f / 60.0f;
// Key of the texture in the particle texture cache. No such file is written: main fills the entry
// by hand, and the effect file names the texture as bench.png.
const char* const TEXTURE = "textures\\Particles\\bench.png";

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Draws a round white spot into the shared image buffer, describes it in the texture's image
// fields and then creates the device texture. The buffer must have room for side * side 32-bit
// words, and side must be at least 2 or the division below is by zero.
void MakeTexture(OldTexture& texture, int side)
{
    auto* words = reinterpret_cast<std::uint32_t*>(ImageBuffer::Data());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int dx = x - side / 2, dy = y - side / 2;
            // Alpha falls with the squared distance from the middle. With side 32 the divisor is
            // 256: the middle gets 255, a point 8 pixels away 255 - 63 = 192, and one 16 pixels
            // away 0. In the corners the value goes negative, so it is clamped at 0.
            std::uint32_t a = std::uint32_t(std::max(0, 255 - (dx * dx + dy * dy) * 255 / (side * side / 4)));
            // Alpha sits in the top byte over full white.
            words[y * side + x] = a << 24 | 0xFFFFFFu;
        }
    // The size and format are filled in before CreateTexture, which is given nothing but the
    // texture.
    texture.GetImage().width = side;
    texture.GetImage().height = side;
    texture.GetImage().components = 4;
    texture.GetImage().alphaChannel = true;
    GetRenderDevice().CreateTexture(&texture);
}

// Particles that live long against the start delay, so all of them are alive
// after the warm-up: a velocity fountain with colour curves.
std::string EffectFile()
{
    // XML attributes may use single quotes, which saves escaping them in the C++ string.
    return "<Effects><Effect name='bench'><ParticleSystem texture='bench.png' numOfParticles='" +
           std::to_string(PARTICLES_PER_EFFECT) +
           "' lifeInitial='3' lifeVariation='1' startTime='1' isVelocity='true' emitterType='ellipse' "
           "ellipseRHor='20' ellipseRVert='10' ellipseThickness='4' emitterAngle='90' emitterRange='60' "
           "orientParticles='true'>"
           "<Param name='size' initial='8' variation='2' d='2'/>"
           "<Param name='v' initial='60' variation='20' d='-10'/>"
           "<Param name='spin' initial='0' variation='10' d='5'/>"
           "<Param name='angle' initial='0' variation='180'/>"
           "<Param name='red'><spline><key initial='255'/><key initial='128' variation='20'/><key "
           "initial='40'/></spline></Param>"
           "<Param name='green' initial='200' variation='40'/>"
           "<Param name='blue' initial='100' d='30'/>"
           "<Param name='alpha'><spline><key initial='0'/><key initial='255'/><key initial='0'/></spline></Param>"
           "</ParticleSystem></Effect></Effects>";
}

// The quads of every live particle through DrawQuad3D, one call each.
void DrawPlainQuads(const std::vector<ParticleEffect*>& effects, RenderDevice& device)
{
    for (const ParticleEffect* effect : effects)
        for (const ParticleEffect::ScheduledSystem& scheduled : effect->Systems()) {
            // Texture and blend mode are set once for each system, not for each quad, and the mode
            // is put back to 0 after its particles.
            device.SetTexture(scheduled.system.GetTexture());
            device.SetBlendMode(2);
            for (const Particle& p : scheduled.system.Particles()) {
                // Skips particles with a negative age and those no longer alive. main counts live
                // particles by the same test, so the printed number matches the quads drawn here.
                if (p.age < 0 || !p.alive)
                    continue;
                float x = p.offsetX + p.baseX + p.displacementX, y = p.offsetY + p.baseY + p.displacementY;
                // The size is used as half the side: 8 gives a quad 16 units wide. The three
                // angles are added and taken as radians by cos and sin.
                float h = p.Value(PARAM_SIZE), angle = p.Value(PARAM_ANGLE) + p.Value(PARAM_SPIN) + p.direction;
                float c = std::cos(angle), s = std::sin(angle);
                // Rotates a corner offset about the particle's centre and moves it into place. At
                // a quarter turn the offset (h, 0) lands at (x, y + h).
                auto corner = [&](float dx, float dy) { return Vector3(x + c * dx - s * dy, y + s * dx + c * dy, 0); };
                // Each channel is cut to a whole number and keeps its low eight bits.
                Color color(int(p.Value(PARAM_RED)) & 0xFF, int(p.Value(PARAM_GREEN)) & 0xFF,
                            int(p.Value(PARAM_BLUE)) & 0xFF, int(p.Value(PARAM_ALPHA)) & 0xFF);
                // Corners go row by row, not around the edge: both with -h in y first, then both
                // with +h. Each quad shows the whole texture, 0 to 1 both ways.
                device.DrawQuad3D(corner(-h, -h), corner(h, -h), corner(-h, h), corner(h, h), color, color, color,
                                  color, 0, 1, 0, 1);
            }
            device.SetBlendMode(0);
        }
}

} // namespace

int main()
{
    // The last argument, 0, keeps a driver already chosen in the environment. It has to be set
    // before the window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "cz-bench-particles").string();
    std::filesystem::create_directories(folder);
    // Both files are complete once their statements end, since the unnamed streams close there, so
    // the loading calls below can read them.
    std::ofstream(folder + "/Storage.xml") << "<Storage><Globals/></Storage>";
    std::ofstream(folder + "/effects.xml") << EffectFile();
    SetDataFolderPath(folder + "/");
    PermanentStorage::Load();
    PermanentStorage::SetGlobalString("temp:locale", "English");

    win32::SystemWindow window;
    if (!window.Create("bench", false)) {
        std::fprintf(stderr, "no window: %s\n", window.GetLastError().c_str());
        return 1;
    }
    RenderDevice& device = GetRenderDevice();
    device.CreateDevice(window.GetHandle(), false);
    // The cache entry gets its picture before the effects that use it are loaded.
    MakeTexture(*GetParticleTextureCache().Get(TEXTURE), 32);
    GetEffectLibrary().LoadEffects(folder + "/effects.xml");

    Core::EffectObserver& observer = Core::GetEffectObserver();
    // Plain pointers to the effects made by the list below. They are not deleted here and not used
    // after the list's block ends.
    std::vector<ParticleEffect*> effects;
    {
        EffectList list;
        for (int i = 0; i < EFFECTS; ++i) {
            ParticleEffect* effect = list.Add("bench");
            // Five columns 160 apart and four rows 130 apart: effect 7 is in column 2, row 1, at
            // (360, 230).
            effect->x = float(40 + (i % 5) * 160);
            effect->y = float(100 + (i / 5) * 130);
            effect->Start();
            effects.push_back(effect);
        }

        double update = 0, draw = 0, plain = 0;
        long live = 0;
        // Warm-up frames do the same work as measured ones, and only their times are left out of
        // the sums.
        for (int frame = 0; frame < WARM_UP_FRAMES + FRAMES; ++frame) {
            bool measured = frame >= WARM_UP_FRAMES;
            Clock::time_point start = Clock::now();
            // One call on the observer moves the effects on; the loop does not update them one by
            // one.
            observer.Update(FRAME_STEP);
            Clock::time_point updated = Clock::now();

            device.BeginFrame();
            device.Begin2D();
            device.SetAlphaBlending(true);
            // Taken after the frame and 2D set-up, so neither way of drawing is charged for it.
            Clock::time_point drawStart = Clock::now();
            list.Draw();
            Clock::time_point drawn = Clock::now();
            // Drawn in the same frame with no update in between, so both ways see the particles in
            // the same state.
            DrawPlainQuads(effects, device);
            Clock::time_point plainDrawn = Clock::now();
            device.End2D();
            device.EndFrame();

            if (measured) {
                update += Microseconds(updated - start);
                draw += Microseconds(drawn - drawStart);
                plain += Microseconds(plainDrawn - drawn);
                // Counted after the last clock reading, so the count adds nothing to the times.
                for (const ParticleEffect* effect : effects)
                    for (const auto& scheduled : effect->Systems())
                        for (const Particle& p : scheduled.system.Particles())
                            live += p.age >= 0 && p.alive ? 1 : 0;
            }
        }
        // The count was summed over the measured frames, so dividing by FRAMES gives the average,
        // rounded down.
        std::printf("effects: %d, live particles per frame: %ld, frames: %d\n", EFFECTS, live / FRAMES, FRAMES);
        std::printf("update: %.1f us per frame\n", update / FRAMES);
        std::printf("draw through the particle vertex buffer: %.1f us per frame\n", draw / FRAMES);
        std::printf("draw of the same quads through the plain quad path: %.1f us per frame\n", plain / FRAMES);
    }

    // The device was created on the window's handle, so it is released before the window is
    // destroyed.
    device.Release();
    window.Destroy();
    std::filesystem::remove_all(folder);
    return 0;
}
