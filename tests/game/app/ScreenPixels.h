#pragma once
#include "game/media/PngWriter.h"
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/DrawStatistics.h"
#include "support/FrameReader.h"

#include <chrono>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

constexpr int SCENE_WIDTH = 800;
constexpr int SCENE_HEIGHT = 600;

// The scene as it shows on screen now, inside the program: one 0xRRGGBB word
// a scene pixel, bottom row first, whatever the window's size and strips.
// Empty when the back buffer cannot be read. The pixels are taken through
// plain pointers: pixel by pixel through the frame's accessors, the looks took
// an unoptimised game test a twentieth of its processor time.
inline std::vector<std::uint32_t> ReadScenePixels()
{
    RenderDevice& device = GetRenderDevice();
    Frame frame = ReadFrame(device.GetD3dDevice());
    if (frame.pixels.empty())
        return {};
    Rect area = device.IsWideViewport() ? device.GetScreenArea() : Rect(0, 0, frame.width, frame.height);
    std::vector<int> columns(SCENE_WIDTH);
    for (int x = 0; x < SCENE_WIDTH; ++x)
        columns[std::size_t(x)] = area.x + x * area.width / SCENE_WIDTH;
    std::vector<std::uint32_t> scene(std::size_t(SCENE_WIDTH) * SCENE_HEIGHT);
    std::uint32_t* out = scene.data();
    const int* column = columns.data();
    for (int y = 0; y < SCENE_HEIGHT; ++y) {
        int row = area.y + (SCENE_HEIGHT - 1 - y) * area.height / SCENE_HEIGHT;
        const std::uint32_t* line = frame.pixels.data() + std::size_t(row) * std::size_t(frame.width);
        for (int x = 0; x < SCENE_WIDTH; ++x)
            *out++ = line[column[x]] & 0xFFFFFFu; // without the unused alpha byte
    }
    return scene;
}

// Scene pixels for the test outside the program: a line "scene", then the
// words as they lie in memory. A look a test keeps is nearly half a million
// pixels, which as text took a sanitized program and its test a second or two
// to write and read back; other lines may come before the line "scene".
constexpr const char* SCENE_MARK = "scene";

inline void WriteScenePixels(std::ostream& out, const std::vector<std::uint32_t>& scene)
{
    out << SCENE_MARK << "\n";
    out.write(reinterpret_cast<const char*>(scene.data()), std::streamsize(scene.size() * sizeof(std::uint32_t)));
}

// The next scene of the stream; empty when the stream holds none (a run that
// never looked, or was cut while it wrote).
inline std::vector<std::uint32_t> ReadScenePixels(std::istream& in)
{
    std::string mark;
    in >> mark;
    if (!in || mark != SCENE_MARK || in.get() != '\n')
        return {};
    std::vector<std::uint32_t> scene(std::size_t(SCENE_WIDTH) * SCENE_HEIGHT);
    const auto bytes = std::streamsize(scene.size() * sizeof(std::uint32_t));
    if (!in.read(reinterpret_cast<char*>(scene.data()), bytes))
        return {};
    return scene;
}

// The look kept as a picture at the path, top row first, for a person to look
// at after the run.
inline void KeepScenePicture(const std::vector<std::uint32_t>& scene, const std::string& path)
{
    if (scene.size() == std::size_t(SCENE_WIDTH) * SCENE_HEIGHT)
        pictures::WriteRgbPngBottomUp(path, SCENE_WIDTH, SCENE_HEIGHT, scene.data());
}

// Whether a frame was presented since the count was last seen (which it
// then holds).
inline bool NewFrameDrawn(std::uint64_t& seen)
{
    std::chrono::steady_clock::time_point last;
    const std::uint64_t presented = d3d8::FramesPresented(last);
    const bool drawn = presented != seen;
    seen = presented;
    return drawn;
}

inline std::uint32_t ScenePixel(const std::vector<std::uint32_t>& scene, int x, int y)
{
    return scene[std::size_t(y) * SCENE_WIDTH + std::size_t(x)];
}
