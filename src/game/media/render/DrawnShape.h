#pragma once
#include "game/core/geometry/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

// One thing a frame drew and where it landed in the scene (y up): a text
// with its words and the box of its line, or a quad with a picture or a
// plain colour. The device keeps them only for a reader that asks, to see
// what each text stands on.
struct DrawnShape {
    // Empty for a quad.
    std::string text;
    std::string font;
    Rect rect;
    bool isText = false;
    bool textured = false;
    // Which picture a quad was drawn with (0: none): the shapes of one
    // picture drawn one after another (a panel drawn as a mesh) are one plate.
    std::uintptr_t texture = 0;
    // The clip rectangles in force, met: what is drawn outside is cut away.
    Rect clip;
    // The alpha the shape was drawn with, 0 to 1.
    float alpha = 1;
    // How opaque a textured quad's picture is over each text drawn before it
    // in the frame whose box it spans whole: the most opaque of its texels
    // there times the quad's alpha, 0 to 1. A frame drawn over a text may
    // leave it seen through a hole (a porthole's glass).
    struct Over {
        std::size_t text;
        float alpha;
    };
    std::vector<Over> overTexts;
};
