// Draws the fish of the tank and everything around them into a folder, at
// build time:
//   cz_fish_art <folder> [<contact sheet.png>]
// <folder>/fish/<kind>/side_N.png, front_N.png, back_N.png (and side_fast_N.png
// for a kind with a burst cycle), fish/<kind>_shadow.png, fish/bubble.png,
// wishes/..., net/..., Particles/...; the optional sheet shows every frame on
// water-coloured ground, for a person to look at.
#include "Extras.h"
#include "FishKind.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int SAMPLES = 3;
// A turn shows the fish spinning half a turn; each frame is drawn at the middle of its share.
constexpr float HALF_TURN = 180;
// Factor on the tail's sweep and the body's undulation in the burst cycle, which has as many
// frames as the normal one.
constexpr float DART_SWING = 1.7f;
constexpr int THREADS = 3;

// Frame numbers are padded to the width of the largest, as the animation loader expects.
std::string FrameName(const std::string& prefix, int index, int count)
{
    // The width comes from count - 1, the largest index: of 12 frames, number 3 becomes 03, while
    // 10 frames need one digit. The index must stay below count, or the unsigned subtraction could
    // wrap into a huge padding.
    std::string digits = std::to_string(count - 1);
    std::string number = std::to_string(index);
    return prefix + std::string(digits.size() - number.size(), '0') + number + ".png";
}

struct Frame {
    std::string file;
    std::vector<unsigned char> rgba;
};

// The work and results for one kind. A single worker fills it, so frames and ok need no lock; kind
// points into the list that FishKinds keeps for the whole run.
struct Strip {
    const FishKind* kind;
    FishFrameLayout layout;
    std::vector<Frame> frames;
    bool ok = true;
};

void PaintKind(Strip& strip, const std::string& folder)
{
    const FishKind& kind = *strip.kind;
    const FishFrameLayout& layout = strip.layout;
    auto paint = [&](const std::string& name, float phase, float turn, float swing) {
        Canvas canvas(layout.width, layout.height, SAMPLES);
        PaintFish(canvas, kind, layout, phase, turn, swing);
        Frame frame{folder + "/" + name, canvas.Resolve()};
        // Once a write fails the later ones are skipped, yet their frames are still painted and
        // collected.
        strip.ok = strip.ok && WritePngFile(frame.file, layout.width, layout.height, frame.rgba);
        strip.frames.push_back(std::move(frame));
    };
    // The phase stops one step short of 1, because 1 would repeat the pose of phase 0 and the loop
    // would hold it twice.
    for (int i = 0; i < kind.swimFrames; ++i)
        paint(FrameName("side_", i, kind.swimFrames), float(i) / kind.swimFrames, 0, 1);
    if (kind.dartFrames)
        for (int i = 0; i < kind.swimFrames; ++i)
            paint(FrameName("side_fast_", i, kind.swimFrames), float(i) / kind.swimFrames, 0, DART_SWING);
    for (int i = 0; i < kind.turnFrames; ++i) {
        // With 8 frames the turn runs from 11.25 to 168.75 degrees in steps of 22.5, leaving out
        // the plain side views at 0 and 180. The share is also the swim phase, which makes one
        // cycle per turn.
        float share = (i + 0.5f) / kind.turnFrames;
        paint(FrameName("front_", i, kind.turnFrames), share, HALF_TURN * share, 0.5f);
    }
    for (int i = 0; i < kind.turnFrames; ++i) {
        float share = (i + 0.5f) / kind.turnFrames;
        paint(FrameName("back_", i, kind.turnFrames), share, -HALF_TURN * share, 0.5f);
    }
}

// Every frame of every kind, one row per kind, on the colour of tank water.
bool WriteSheet(const std::string& file, const std::vector<Strip>& strips)
{
    constexpr int GAP = 6;
    int width = 0, height = GAP;
    for (const Strip& strip : strips) {
        // Each frame brings a gap on its right and one more stands at the left edge; the longest
        // row decides the width.
        width = std::max(width, int(strip.frames.size()) * (strip.layout.width + GAP) + GAP);
        height += strip.layout.height + GAP;
    }
    std::vector<unsigned char> sheet(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &sheet[(std::size_t(y) * width + x) * 4];
            float t = float(y) / height;
            p[0] = static_cast<unsigned char>(20 + 20 * (1 - t));
            p[1] = static_cast<unsigned char>(80 + 60 * (1 - t));
            p[2] = static_cast<unsigned char>(100 + 50 * (1 - t));
            p[3] = 255;
        }
    int top = GAP;
    for (const Strip& strip : strips) {
        int left = GAP;
        for (const Frame& frame : strip.frames) {
            for (int y = 0; y < strip.layout.height; ++y)
                for (int x = 0; x < strip.layout.width; ++x) {
                    const unsigned char* s = &frame.rgba[(std::size_t(y) * strip.layout.width + x) * 4];
                    unsigned char* d = &sheet[(std::size_t(top + y) * width + left + x) * 4];
                    float a = s[3] / 255.0f;
                    // The frame's colours are not premultiplied, so they are weighted here. The
                    // ground's alpha of 255 is left alone.
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<unsigned char>(s[c] * a + d[c] * (1 - a));
                }
            left += strip.layout.width + GAP;
        }
        top += strip.layout.height + GAP;
    }
    return WritePngFile(file, width, height, sheet);
}

} // namespace

// Returns 2 for a wrong call, 1 when a picture could not be written and 0 on success. Folders and
// layouts come first, then the fish frames on the workers, then everything else on this thread
// once they have joined.
int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [<contact sheet.png>]\n", argv[0]);
        return 2;
    }
    std::string root = argv[1];
    namespace fs = std::filesystem;
    for (const char* folder : {"fish", "wishes", "net", "Particles"})
        fs::create_directories(fs::path(root) / folder);

    std::vector<Strip> strips;
    for (const FishKind& kind : FishKinds()) {
        fs::create_directories(fs::path(root) / "fish" / kind.stem);
        // The list must be complete before a worker starts: workers refer to its elements, and
        // growing it could move them.
        strips.push_back({&kind, LayOut(kind), {}, true});
    }
    std::vector<std::thread> workers;
    // t is captured by value because the loop goes on changing it. With six kinds, worker 0 takes
    // strips 0 and 3, worker 1 takes 1 and 4, and worker 2 takes 2 and 5, so none is shared.
    for (int t = 0; t < THREADS; ++t)
        workers.emplace_back([&, t] {
            for (std::size_t i = t; i < strips.size(); i += THREADS)
                PaintKind(strips[i], root + "/fish/" + strips[i].kind->stem);
        });
    for (std::thread& worker : workers)
        worker.join();

    bool ok = true;
    for (const Strip& strip : strips) {
        ok = ok && strip.ok;
        const FishKind& kind = *strip.kind;
        // Body plus part of the tail: 92 + 30 * 0.6 = 110 for Scalare. After a failure the shadow
        // is skipped, while the layout line below is still printed.
        ok = ok && PaintShadow(root + "/fish/" + kind.stem + "_shadow.png", kind.length + kind.tailLength * 0.6f);
        std::printf("%-8s frame %dx%d emotionX=\"%d\" emotionY=\"%d\" mouthX=\"%d\" mouthY=\"%d\"\n", kind.name.c_str(),
                    strip.layout.width, strip.layout.height, strip.layout.emotionX, strip.layout.emotionY,
                    strip.layout.mouthX, strip.layout.mouthY);
    }
    ok = ok && PaintWishes(root + "/wishes") && PaintNet(root + "/net") && PaintEffectPictures(root);
    if (ok && argc == 3)
        ok = WriteSheet(argv[2], strips);
    return ok ? 0 : 1;
}
