// libs: cz_media cz_theora_writer
// Model loading: a generated model of many faces parsed from its text and
// read from its binary cache, the saving the cache exists for. Video: a
// generated 640 x 480 clip's frames decoded, and converted from YUV to BGRA
// with the fixed-point tables, per frame against the frame time of 25 fps.
#include "game/media/render/AseReader.h"
#include "game/media/render/MeshCache.h"
#include "game/media/render/MeshData.h"
#include "game/media/video/TheoraStream.h"
#include "game/media/video/YuvTables.h"
#include "video/TheoraWriter.h"

#include <ctime>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The grid has 101 x 101 = 10,201 vertices, since each row and column needs one point more than it
// has cells.
constexpr int GRID = 100; // 2 x 100 x 100 faces
constexpr int MODEL_RUNS = 10;
constexpr int VIDEO_WIDTH = 640;
constexpr int VIDEO_HEIGHT = 480;
// At 25 fps these frames make one second of video, and each has 40 ms.
constexpr int VIDEO_FRAMES = 25;
constexpr int FPS = 25;
constexpr int CONVERSION_RUNS = 50;

// The processor time of this thread, which other work on the machine disturbs less than the wall clock.
double Seconds()
{
    // Only differences between two readings mean anything. Time spent waiting, or in other
    // threads, is not counted.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A square grid of GRID x GRID cells, two faces a cell, as a model exporter writes it.
std::string GridModel()
{
    std::string text = "*3DSMAX_ASCIIEXPORT\t200\n*GEOMOBJECT {\n\t*NODE_NAME \"grid\"\n\t*MESH {\n";
    // The longest line, a face, takes roughly 115 characters. snprintf would cut a longer one
    // rather than write past the buffer.
    char line[200];
    text += "\t\t*MESH_VERTEX_LIST {\n";
    // Both bounds are inclusive. Vertices are numbered row by row: i = 2, j = 1 gives 1 * 101 + 2
    // = 103, the numbering the faces rely on.
    for (int j = 0; j <= GRID; ++j)
        for (int i = 0; i <= GRID; ++i) {
            std::snprintf(line, sizeof line, "\t\t\t*MESH_VERTEX %5d\t%.4f\t%.4f\t%.4f\n", j * (GRID + 1) + i,
                          double(i), double(j), 0.0);
            text += line;
        }
    text += "\t\t}\n\t\t*MESH_FACE_LIST {\n";
    int face = 0;
    for (int j = 0; j < GRID; ++j)
        for (int i = 0; i < GRID; ++i) {
            // The corners of a cell, a and b on row j, c and d on the next. The first cell has a =
            // 0, b = 1, c = 101, d = 102 and yields the faces (0, 1, 101) and (1, 102, 101), which
            // share the edge b-c and wind the same way.
            int a = j * (GRID + 1) + i, b = a + 1, c = a + GRID + 1, d = c + 1;
            for (int half = 0; half < 2; ++half) {
                std::snprintf(line, sizeof line,
                              "\t\t\t*MESH_FACE %5d:    A: %5d B: %5d C: %5d AB:    1 BC:    1 CA:    0\t "
                              "*MESH_SMOOTHING 1 \t*MESH_MTLID 0\n",
                              face++, half ? b : a, half ? d : b, c);
                text += line;
            }
        }
    text += "\t\t}\n\t\t*MESH_TVERTLIST {\n";
    for (int j = 0; j <= GRID; ++j)
        for (int i = 0; i <= GRID; ++i) {
            // The same numbering as the vertices, with coordinates scaled to run from 0 to 1 over
            // the grid.
            std::snprintf(line, sizeof line, "\t\t\t*MESH_TVERT %5d\t%.4f\t%.4f\t0.0000\n", j * (GRID + 1) + i,
                          double(i) / GRID, double(j) / GRID);
            text += line;
        }
    text += "\t\t}\n\t\t*MESH_TFACELIST {\n";
    // Face numbers start again and the loops repeat the same order, so texture face n has the same
    // corners as face n.
    face = 0;
    for (int j = 0; j < GRID; ++j)
        for (int i = 0; i < GRID; ++i) {
            int a = j * (GRID + 1) + i, b = a + 1, c = a + GRID + 1, d = c + 1;
            for (int half = 0; half < 2; ++half) {
                std::snprintf(line, sizeof line, "\t\t\t*MESH_TFACE %5d\t%d\t%d\t%d\n", face++, half ? b : a,
                              half ? d : b, c);
                text += line;
            }
        }
    // The three braces close the texture face list, the mesh and the object.
    return text + "\t\t}\n\t}\n}\n";
}

void BenchModel()
{
    std::string text = GridModel();
    MeshData parsed;
    double start = Seconds();
    for (int run = 0; run < MODEL_RUNS; ++run) {
        // The reader hands over the mesh by reference and the callback copies it, so the result
        // outlives the reader. That copy is part of the parse time.
        AseReader reader("grid.ase", [&](const MeshData& mesh) { parsed = mesh; });
        reader.Read(text);
        // Both loops ask for the triangle list, so the two times cover the way to the same result.
        parsed.TriangleList();
    }
    double parse = (Seconds() - start) / MODEL_RUNS;
    // Composed from the last parsed mesh and kept in memory, so neither time includes disk access.
    std::string cache = MeshCache::Compose(parsed);
    start = Seconds();
    for (int run = 0; run < MODEL_RUNS; ++run) {
        // A fresh mesh in each run, so nothing is left over from the run before.
        MeshData read;
        MeshCache::Parse("grid.bin", cache, read);
        read.TriangleList();
    }
    double cached = (Seconds() - start) / MODEL_RUNS;
    std::printf("model %zu faces  text %zu KiB parsed %7.2f ms  cache %zu KiB read %7.2f ms  speed-up %.1fx\n",
                parsed.faces.size(), text.size() / 1024, parse * 1e3, cache.size() / 1024, cached * 1e3,
                parse / cached);
}

void BenchVideo()
{
    std::vector<clipenc::RgbFrame> frames;
    for (int f = 0; f < VIDEO_FRAMES; ++f) {
        clipenc::RgbFrame frame;
        frame.width = VIDEO_WIDTH;
        frame.height = VIDEO_HEIGHT;
        // A frame takes 640 * 480 * 3 = 921,600 bytes. The red gradient shifts by four pixels a
        // frame, so successive frames differ; x = 10 in frame 2 gives red 18. The masks wrap the
        // values at 256.
        for (int y = 0; y < VIDEO_HEIGHT; ++y)
            for (int x = 0; x < VIDEO_WIDTH; ++x)
                frame.rgb.insert(frame.rgb.end(), {std::uint8_t((x + 4 * f) & 0xFF), std::uint8_t((y * 2) & 0xFF),
                                                   std::uint8_t((x + y + f) & 0xFF)});
        frames.push_back(frame);
    }
    std::string clip = clipenc::EncodeOggTheora(frames, FPS, 1);
    std::vector<char> bytes(clip.begin(), clip.end());
    // The target is sized by DeviceSide, not by the video, with four bytes a pixel. Convert gets
    // the same sides, so buffer and call must change together.
    int width = TheoraStream::DeviceSide(VIDEO_WIDTH), height = TheoraStream::DeviceSide(VIDEO_HEIGHT);
    std::vector<std::uint8_t> target(std::size_t(width) * height * 4);
    YuvTables tables;

    TheoraStream stream;
    double start = Seconds();
    // If the start fails, both loops below are skipped.
    bool started = stream.Start(bytes, target.size());
    double setup = Seconds() - start;
    double decode = 0, convert = 0;
    YuvTables::Planes planes{};
    for (int f = 0; started && f < VIDEO_FRAMES; ++f) {
        // The timer restarts for each frame, and frames are asked for in ascending order.
        start = Seconds();
        if (!stream.DecodeTo(f) || !stream.GetPlanes(planes))
            break;
        decode += Seconds() - start;
    }
    start = Seconds();
    // Converts the planes of the last decoded frame over and over, so no decoding enters this
    // time.
    for (int run = 0; started && run < CONVERSION_RUNS; ++run)
        tables.Convert(planes, target.data(), width, height);
    convert = (Seconds() - start) / CONVERSION_RUNS;
    // Seconds of work for one frame. Multiplied by FPS and 100 it becomes a percentage: 0.002 s at
    // 25 fps is 5% of the 40 ms.
    double perFrame = decode / VIDEO_FRAMES + convert;
    std::printf("video %dx%d %d frames  %zu KiB  set-up %.2f ms  decode %.2f ms/frame  convert %.2f ms/frame  "
                "both %.1f%% of a %d fps frame time\n",
                VIDEO_WIDTH, VIDEO_HEIGHT, VIDEO_FRAMES, clip.size() / 1024, setup * 1e3, decode / VIDEO_FRAMES * 1e3,
                convert * 1e3, perFrame * FPS * 100, FPS);
}

} // namespace

int main()
{
    BenchModel();
    BenchVideo();
    return 0;
}
