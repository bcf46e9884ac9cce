#pragma once

// How the landing net of a sold school gathers it. The first three quarters of
// the sale are cut into one equal share per fish: in the first the net rises
// along its lift path to the first follower, in each later one it sweeps on to
// the next fish, the leader last, and every fish it has reached rides on in
// it. The rest of the sale carries the whole catch off.
class SchoolNetRoute {
public:
    // The share of the sale after which the whole school is in the net.
    static constexpr float GATHER_END = 0.75f;

    struct Leg {
        // The fish the net is heading for (followers 0..n-1, then the leader
        // as n); the first leg comes up the lift path, the others start at
        // fish to - 1.
        int to;
        // How far along the leg the net is, 0..1.
        float progress;
        // How many fish (counted from follower 0) are already in the net.
        int caught;
    };

    // phase is the sale's timer phase (0..1), followers the number of
    // followers (0 or more).
    static Leg At(float phase, int followers);
};
