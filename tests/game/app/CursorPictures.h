#pragma once
#include "game/app/frame/Cursor.h"
#include "game/media/PngWriter.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The four pointer pictures the application loads from its game folder, as
// small solid pictures of their own colour each, so that a drawn frame tells
// which one was drawn and where.
struct CursorPictures {
    static constexpr int WIDTH = 8;
    static constexpr int HEIGHT = 16;

    static std::uint32_t ColorOf(Cursor::Picture picture)
    {
        constexpr std::uint32_t COLORS[] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
        return COLORS[picture];
    }

    // Writes them below the folder, where a program started there finds them.
    static void Write(const TempDir& folder)
    {
        std::filesystem::create_directories(folder.File("textures"));
        for (Cursor::Picture picture : {Cursor::NORMAL, Cursor::ACTIVE, Cursor::PRESSED, Cursor::FORBIDDEN}) {
            std::uint32_t color = ColorOf(picture);
            pictures::PngSpec spec{WIDTH, HEIGHT, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
            for (int i = 0; i < WIDTH * HEIGHT; ++i)
                spec.samples.insert(spec.samples.end(),
                                    {int(color >> 16) & 0xFF, int(color >> 8) & 0xFF, int(color) & 0xFF, 0xFF});
            std::string name = Cursor::GetFileName(picture);
            name.replace(name.find('\\'), 1, "/");
            pictures::WritePng(folder.File(name), spec);
        }
    }
};
