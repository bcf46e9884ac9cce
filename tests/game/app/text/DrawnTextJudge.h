#pragma once
#include "game/app/ScreenPixels.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"
#include "game/media/render/DrawnShape.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Which texts of a frame are seen and what each stands on, judged from the
// shapes the render device recorded as it drew the frame: a text cut by its
// clip, a text hidden by a picture drawn over it, a text seen through a
// frame's hole. The texts tour reads every screen through it; a small test
// feeds it planted shapes.
namespace textjudge {

// Less opaque than this, a text or a plate is on its way in or out.
constexpr float SEEN = 0.5f;
// A cover at least this opaque hides a text as it comes.
constexpr float HIDING = 0.1f;
// A plate this large (in pixels) is a backdrop of the scene, not a panel.
constexpr int BACKDROP = SCENE_WIDTH * SCENE_HEIGHT * 9 / 20;

// One text a screen shows, as its control lays it out (scene units, y up),
// and the plate it stands on: the picture under it, or the panel that holds it.
struct LaidText {
    std::string text;
    Rect lines;
    std::string plateName;
    Rect plate;
};

inline bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

inline bool Overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The quads of a frame as plates in drawing order: the quads of one picture
// drawn one after another (a panel drawn as a mesh) make one plate.
struct DrawnPlate {
    Rect rect;
    bool textured;
    float alpha;
    // The indices of its first and last quads among the frame's shapes.
    std::size_t first;
    std::size_t last;
    Rect clip;
};

inline std::vector<DrawnPlate> Plates(const std::vector<DrawnShape>& shapes)
{
    std::vector<DrawnPlate> plates;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DrawnShape& shape = shapes[i];
        if (shape.isText)
            continue;
        if (!plates.empty() && shape.texture != 0 && plates.back().last + 1 == i &&
            shapes[i - 1].texture == shape.texture) {
            DrawnPlate& plate = plates.back();
            const Rect& a = plate.rect;
            const Rect& b = shape.rect;
            int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
            int right = std::max(a.x + a.width, b.x + b.width), top = std::max(a.y + a.height, b.y + b.height);
            plate.rect = Rect(left, bottom, right - left, top - bottom);
            plate.alpha = std::max(plate.alpha, shape.alpha);
            plate.last = i;
        } else {
            plates.push_back({shape.rect, shape.textured, shape.alpha, i, i, shape.clip});
        }
    }
    return plates;
}

// Whether every quad of a plate that reaches into a text's box leaves it
// seen: its picture is clear there (a frame's hole).
inline bool ClearOver(const std::vector<DrawnShape>& shapes, const DrawnPlate& plate, std::size_t text)
{
    for (std::size_t k = plate.first; k <= plate.last; ++k) {
        if (!Overlaps(shapes[k].rect, shapes[text].rect))
            continue;
        const auto& over = shapes[k].overTexts;
        auto found =
            std::find_if(over.begin(), over.end(), [text](const DrawnShape::Over& o) { return o.text == text; });
        if (found == over.end() || found->alpha >= HIDING)
            return false;
    }
    return true;
}

// Whether a text its clip cuts stands on a card that the same clip cuts
// too: a strip scrolled on purpose shows part of a card, words and all.
inline bool OnScrolledCard(const std::vector<DrawnPlate>& plates, std::size_t text, const Rect& r, const Rect& clip)
{
    const Point middle(r.x + r.width / 2, r.y + r.height / 2);
    return std::any_of(plates.begin(), plates.end(), [&](const DrawnPlate& plate) {
        return plate.last < text && plate.clip == clip && plate.rect.Contains(middle.x, middle.y) &&
               !Inside(plate.rect, clip);
    });
}

// Texts that controls draw themselves, as the device drew them in a frame;
// those that measured says are laid out otherwise (the text controls') are
// left to their reader. Each stands on the last plate drawn before it under
// its middle that is at least twice as high and wide as its line (an icon or
// a spark under it is no plate) and smaller than nearly half the window (a
// backdrop is the window, and one drawn over a panel hides it). One that a
// later plate covers whole, even faintly, is not seen, unless that plate
// lies just on its own (the glass of a watch, a frame) or its picture is
// clear over the text (the hole of a frame). One that its clip cuts stands
// on the clip rectangle and so fails, unless the card it stands on is cut
// too (a strip scrolled on purpose); one cut away whole is not seen.
inline std::vector<LaidText> DrawnTexts(const std::vector<DrawnShape>& shapes,
                                        const std::function<bool(const Rect&)>& measured)
{
    const Rect window(0, 0, SCENE_WIDTH, SCENE_HEIGHT);
    const std::vector<DrawnPlate> plates = Plates(shapes);
    std::vector<LaidText> laid;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DrawnShape& text = shapes[i];
        const Rect& r = text.rect;
        if (!text.isText || text.alpha < SEEN || r.width <= 0 || r.height <= 0 || !Overlaps(r, window) ||
            !Overlaps(r, text.clip) || measured(r))
            continue;
        if (!Inside(r, text.clip)) {
            if (!OnScrolledCard(plates, i, r, text.clip))
                laid.push_back({text.text, r, "clip rectangle", text.clip});
            continue;
        }
        LaidText found{text.text, r, "window", window};
        const Point middle(r.x + r.width / 2, r.y + r.height / 2);
        bool covered = false;
        for (const DrawnPlate& plate : plates) {
            const Rect& p = plate.rect;
            if (plate.last < i && plate.alpha >= SEEN && p.Contains(middle.x, middle.y)) {
                if (p.width >= 2 * r.height && p.height >= 2 * r.height && Inside(p, window) &&
                    p.width * p.height <= BACKDROP) {
                    found.plateName = plate.textured ? "drawn picture" : "drawn plate";
                    found.plate = p;
                } else if (p.width * p.height > BACKDROP) {
                    // A backdrop drawn over a panel (a curtain) hides it.
                    found.plateName = "window";
                    found.plate = window;
                }
            }
            covered = covered || (plate.last > i && plate.alpha >= HIDING && Inside(r, p) && p != found.plate &&
                                  !ClearOver(shapes, plate, i));
        }
        if (!covered)
            laid.push_back(found);
    }
    return laid;
}

} // namespace textjudge
