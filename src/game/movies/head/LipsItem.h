#pragma once

// One entry of a speech's lips queue: which of the head's lip pictures shows,
// for how long, and which eyebrow picture goes with it (0 leaves the brows).
struct LipsItem {
    int number = 0;
    float time = 0.0f;
    int eyebrow = 0;
};
