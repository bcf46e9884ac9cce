/*
 * Describes six fish kinds as plain data. Each builder starts from FishKind's defaults and sets
 * its own values, so a field left out keeps the one in the header. FishKinds gathers the results
 * once; LayOut sizes the frames from them and PaintFish draws them, so a changed length or fin
 * height can also move the frame size and the points derived from it.
 */
#include "FishKind.h"

namespace {

FishKind Scalare()
{
    FishKind k;
    k.name = "Scalare";
    k.stem = "scalare";
    k.length = 92;
    k.halfHeight = 34;
    k.peak = 0.38f;
    k.nose = 0.55f;
    k.fullness = 0.35f;
    k.peduncle = 0.2f;
    k.thickness = 0.22f;
    k.back = Rgb(150, 158, 150);
    k.belly = Rgb(232, 234, 222);
    // Smoky, see-through fins that carry the bands' dark on their edges:
    // pale ones read as a white sail round a small body.
    k.fin = Rgb(104, 110, 108, 0.58f);
    k.finEdge = Rgb(34, 38, 44, 0.7f);
    k.iris = Rgb(200, 40, 30);
    k.pattern = FishKind::Pattern::Bands;
    // The alphas weigh the pattern into the body's colour, 0.85 for a band and 0.35 for its
    // margins; the body itself stays opaque.
    k.patternColour = Rgb(30, 32, 36, 0.85f);
    k.patternColour2 = Rgb(80, 84, 84, 0.35f);
    // Tall for a fish of its size, as the kind is, but in proportion with
    // the other kinds: a little more than the body's half-height.
    k.dorsal = {0.3f, 0.85f, 36, 0.45f, 0.25f};
    // Its height of 38 is more than the threads need, 42 * 0.75 + 2 = 33.5, so this fin decides
    // the room LayOut leaves below the body.
    k.anal = {0.32f, 0.88f, 38, 0.4f, 0.3f};
    // The outermost rays grow to 1.52 times tailLength, about 46 pixels; LayOut reserves 1.55
    // times.
    k.tail = FishKind::Tail::Lyre;
    k.tailLength = 30;
    k.tailSpan = 26;
    k.ventralLength = 42;
    k.pectoral = 12;
    k.eyeAt = 0.16f;
    k.eyeRadius = 5;
    k.tailSwing = 22;
    k.wave = 0.8f;
    // Twelve frames give two-digit file names, side_00 to side_11; ten or fewer give one digit.
    k.swimFrames = 12;
    return k;
}

FishKind Neon()
{
    FishKind k;
    k.name = "Neon";
    k.stem = "neon";
    k.length = 68;
    k.halfHeight = 10.5f;
    k.peak = 0.36f;
    k.nose = 0.5f;
    k.fullness = 0.45f;
    k.peduncle = 0.32f;
    k.thickness = 0.55f;
    k.back = Rgb(96, 100, 78);
    k.belly = Rgb(226, 226, 230);
    k.fin = Rgb(220, 230, 235, 0.3f);
    k.finEdge = Rgb(240, 240, 245, 0.45f);
    k.iris = Rgb(60, 140, 220);
    // The first colour is the bright line just above the midline, the second the red of the lower
    // half towards the tail.
    k.pattern = FishKind::Pattern::NeonLine;
    k.patternColour = Rgb(40, 200, 255);
    k.patternColour2 = Rgb(225, 30, 45);
    k.dorsal = {0.45f, 0.6f, 11, 0.4f, 0.3f};
    k.anal = {0.62f, 0.85f, 8, 0.5f, 0.3f};
    k.tail = FishKind::Tail::Forked;
    k.tailLength = 22;
    k.tailSpan = 11;
    k.pectoral = 7;
    k.eyeAt = 0.12f;
    k.eyeRadius = 3.4f;
    k.tailSwing = 32;
    k.wave = 1.2f;
    k.swimFrames = 8;
    return k;
}

FishKind Clown()
{
    FishKind k;
    k.name = "Clown";
    k.stem = "clown";
    k.length = 88;
    k.halfHeight = 23;
    k.peak = 0.36f;
    k.nose = 0.45f;
    k.fullness = 0.5f;
    k.peduncle = 0.38f;
    k.thickness = 0.5f;
    k.back = Rgb(214, 84, 14);
    k.belly = Rgb(255, 168, 60);
    k.fin = Rgb(245, 130, 30, 0.8f);
    k.finEdge = Rgb(20, 14, 10, 0.9f);
    k.iris = Rgb(230, 120, 20);
    // Same three band positions as Scalare, but both colours are opaque, so the edges show at full
    // strength.
    k.pattern = FishKind::Pattern::Bands;
    k.patternColour = Rgb(252, 250, 245);
    k.patternColour2 = Rgb(20, 14, 10);
    k.dorsal = {0.28f, 0.88f, 20, 0.2f, 0.55f};
    k.anal = {0.58f, 0.86f, 16, 0.3f, 0.4f};
    k.tail = FishKind::Tail::Rounded;
    k.tailLength = 26;
    k.tailSpan = 20;
    k.pectoral = 13;
    k.eyeAt = 0.14f;
    k.eyeRadius = 4.5f;
    k.tailSwing = 30;
    k.wave = 1.4f;
    k.swimFrames = 10;
    return k;
}

FishKind Discus()
{
    FishKind k;
    k.name = "Discus";
    k.stem = "discus";
    k.length = 108;
    k.halfHeight = 46;
    k.peak = 0.45f;
    k.nose = 0.5f;
    // Nearer to 1 than in the other kinds, so the depth holds longer behind the peak before it
    // falls to the narrow tail root.
    k.fullness = 0.75f;
    k.peduncle = 0.18f;
    k.thickness = 0.2f;
    k.back = Rgb(150, 62, 34);
    k.belly = Rgb(212, 120, 64);
    k.fin = Rgb(170, 80, 45, 0.7f);
    k.finEdge = Rgb(60, 190, 210, 0.8f);
    k.iris = Rgb(210, 30, 20);
    // Waves reads patternColour alone, so the second colour stays at its default.
    k.pattern = FishKind::Pattern::Waves;
    k.patternColour = Rgb(60, 200, 215);
    k.dorsal = {0.28f, 0.96f, 17, 0.15f, 0.55f};
    k.anal = {0.34f, 0.96f, 16, 0.15f, 0.55f};
    k.tail = FishKind::Tail::Rounded;
    k.tailLength = 20;
    k.tailSpan = 18;
    k.pectoral = 11;
    k.eyeAt = 0.15f;
    k.eyeRadius = 5;
    k.tailSwing = 18;
    k.wave = 0.5f;
    k.swimFrames = 12;
    return k;
}

FishKind Danio()
{
    FishKind k;
    k.name = "Danio";
    k.stem = "danio";
    k.length = 80;
    k.halfHeight = 10;
    k.peak = 0.35f;
    k.nose = 0.55f;
    k.fullness = 0.3f;
    k.peduncle = 0.35f;
    k.thickness = 0.6f;
    k.back = Rgb(196, 182, 120);
    k.belly = Rgb(244, 238, 205);
    k.fin = Rgb(235, 230, 200, 0.35f);
    k.finEdge = Rgb(60, 70, 130, 0.55f);
    k.iris = Rgb(210, 200, 160);
    k.pattern = FishKind::Pattern::Stripes;
    k.patternColour = Rgb(36, 52, 120);
    k.dorsal = {0.46f, 0.62f, 10, 0.45f, 0.3f};
    k.anal = {0.56f, 0.82f, 9, 0.5f, 0.3f};
    k.tail = FishKind::Tail::Forked;
    k.tailLength = 24;
    k.tailSpan = 11;
    k.pectoral = 7;
    k.eyeAt = 0.12f;
    k.eyeRadius = 3.3f;
    k.tailSwing = 34;
    k.wave = 1.3f;
    k.swimFrames = 8;
    // Adds the side_fast_ frames; the other kinds here leave this false.
    k.dartFrames = true;
    return k;
}

FishKind Gourami()
{
    FishKind k;
    k.name = "Gourami";
    k.stem = "gourami";
    k.length = 104;
    k.halfHeight = 25;
    k.peak = 0.4f;
    k.nose = 0.6f;
    k.fullness = 0.55f;
    k.peduncle = 0.3f;
    k.thickness = 0.35f;
    k.back = Rgb(46, 86, 160);
    k.belly = Rgb(160, 196, 232);
    k.fin = Rgb(80, 120, 190, 0.6f);
    k.finEdge = Rgb(236, 170, 60, 0.8f);
    k.iris = Rgb(220, 80, 40);
    // The first colour makes two spots, near mid-body and at the tail root; the second is a
    // marbling under them, at most 0.18 of the mix.
    k.pattern = FishKind::Pattern::Spots;
    k.patternColour = Rgb(20, 30, 60);
    k.patternColour2 = Rgb(110, 150, 210);
    k.dorsal = {0.62f, 0.9f, 14, 0.5f, 0.4f};
    k.anal = {0.3f, 0.98f, 20, 0.35f, 0.7f};
    k.tail = FishKind::Tail::Rounded;
    k.tailLength = 30;
    k.tailSpan = 22;
    k.ventralLength = 70;
    // The threads drop 70 * 0.4 = 28 pixels while trailing about 60 back. With LayOut's 2 extra
    // that exceeds the anal fin's 20, so here they decide the room below.
    k.ventralDrop = 0.4f;
    k.pectoral = 11;
    k.eyeAt = 0.13f;
    k.eyeRadius = 4.5f;
    k.tailSwing = 22;
    k.wave = 0.9f;
    k.swimFrames = 10;
    return k;
}

} // namespace

// Built on the first call and kept until the program ends, so pointers to its elements stay valid.
// The order here is also that of the contact sheet's rows.
const std::vector<FishKind>& FishKinds()
{
    static const std::vector<FishKind> kinds = {Scalare(), Neon(), Clown(), Discus(), Danio(), Gourami()};
    return kinds;
}
