#pragma once

// Which edges of a clip rectangle clip, named for the scene's y-up coordinates:
// left is x, top is y + height, right is x + width, bottom is y.
struct ClipSides {
    bool left;
    bool top;
    bool right;
    bool bottom;

    static const ClipSides ALL;
    static const ClipSides LEFT;
    static const ClipSides TOP;
    static const ClipSides RIGHT;
    static const ClipSides BOTTOM;
    static const ClipSides LEFT_RIGHT;
    static const ClipSides TOP_BOTTOM;
};

inline const ClipSides ClipSides::ALL{true, true, true, true};
inline const ClipSides ClipSides::LEFT{true, false, false, false};
inline const ClipSides ClipSides::TOP{false, true, false, false};
inline const ClipSides ClipSides::RIGHT{false, false, true, false};
inline const ClipSides ClipSides::BOTTOM{false, false, false, true};
inline const ClipSides ClipSides::LEFT_RIGHT{true, false, true, false};
inline const ClipSides ClipSides::TOP_BOTTOM{false, true, false, true};
