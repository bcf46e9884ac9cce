#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/curves/SplinePath.h"

#include <initializer_list>
#include <string>

// A text of a bonus effect that moves along a path while it grows and fades
// by curves, all over the life of one delay.
class BonusText {
public:
    BonusText(const std::string& font, const std::string& text);

    void SetPath(std::initializer_list<FPoint> keys);
    void SetScale(std::initializer_list<float> keys);
    void SetAlpha(std::initializer_list<float> keys);

    // At t (0..1) of its life: centred on the path's point.
    void Draw(float t) const;

    // Where a bonus shown for a find at the point starts: pulled in from the
    // screen's sides, and above the find unless that is too near the bottom
    // (below lowY), where it goes higher still.
    static FPoint StartPoint(FPoint find, float lowY);

private:
    std::string _font;
    std::string _text;
    SplinePath<FPoint> _path;
    SplinePath<float> _scale;
    SplinePath<float> _alpha;
};
