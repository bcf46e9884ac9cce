#include "game/app/text/DrawnTextJudge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using namespace textjudge;

// The clip the device records while none is pushed: the whole plane.
const Rect UNCLIPPED(-100000, -100000, 200000, 200000);
// A panel's picture, and a strip's clip that cuts a card in it.
const Rect PANEL(100, 100, 300, 200);
const Rect STRIP(100, 100, 200, 100);
// The words' line on the panel; it reaches out of the strip on its right.
const Rect LINE(250, 150, 100, 20);
// A picture drawn after the words, over them whole.
const Rect COVER(200, 120, 200, 100);
// Words elsewhere on the panel, seen whatever happens to the others: a
// judge that sees no words at all fails where they are missing.
const Rect ASIDE(120, 260, 60, 20);
const std::uintptr_t PANEL_PICTURE = 1;
const std::uintptr_t COVER_PICTURE = 2;

DrawnShape Words(const std::string& words, const Rect& line, const Rect& clip = UNCLIPPED)
{
    DrawnShape shape;
    shape.text = words;
    shape.rect = line;
    shape.isText = true;
    shape.clip = clip;
    return shape;
}

// A quad of a picture (0: a plain colour), with how opaque its picture is
// over the texts drawn before it.
DrawnShape Quad(const Rect& rect, std::uintptr_t picture, float alpha = 1, const Rect& clip = UNCLIPPED,
                std::vector<DrawnShape::Over> over = {})
{
    DrawnShape shape;
    shape.rect = rect;
    shape.textured = picture != 0;
    shape.texture = picture;
    shape.alpha = alpha;
    shape.clip = clip;
    shape.overTexts = std::move(over);
    return shape;
}

// A text as the judge reports it: its words, what it stands on, and whether
// it leaves that (which fails the texts tour).
std::string Told(const LaidText& text)
{
    return text.text + " on " + text.plateName + (Inside(text.lines, text.plate) ? "" : ", leaving it");
}

struct Case {
    const char* what;
    std::vector<DrawnShape> shapes;
    std::vector<std::string> seen;
    // A line its control lays out itself: the judge leaves it to that reader.
    Rect measured = Rect();
};

} // namespace

// Planted frames: the words on a panel, cut by a strip's clip or covered by
// a picture drawn after them; what the judge reports is what the texts tour
// checks against its plate.
TEST(DrawnTextJudgeTest, TellsWhichDrawnWordsAreSeenAndWhatTheyStandOn)
{
    const float faint = HIDING / 2;
    // The cover's quad is opaque over the words (the text is the shapes' second).
    const std::vector<DrawnShape::Over> opaque{{1, 1.0f}};
    const std::vector<DrawnShape::Over> hole{{1, 0.0f}};
    const std::vector<Case> cases{
        {"within its clip and plate", {Quad(PANEL, PANEL_PICTURE), Words("hello", LINE)}, {"hello on drawn picture"}},
        {"cut by its clip",
         {Quad(PANEL, PANEL_PICTURE), Words("hello", LINE, STRIP)},
         {"hello on clip rectangle, leaving it"}},
        {"cut by its clip on a card the same clip cuts",
         {Quad(Rect(200, 120, 150, 70), PANEL_PICTURE, 1, STRIP), Words("hello", LINE, STRIP)},
         {}},
        {"cut away whole",
         {Quad(PANEL, PANEL_PICTURE), Words("hello", Rect(320, 150, 60, 20), STRIP), Words("aside", ASIDE)},
         {"aside on drawn picture"}},
        {"under a later opaque picture",
         {Quad(PANEL, PANEL_PICTURE), Words("hello", LINE), Quad(COVER, COVER_PICTURE, 1, UNCLIPPED, opaque),
          Words("aside", ASIDE)},
         {"aside on drawn picture"}},
        {"under a picture clear over it",
         {Quad(PANEL, PANEL_PICTURE), Words("hello", LINE), Quad(COVER, COVER_PICTURE, 1, UNCLIPPED, hole)},
         {"hello on drawn picture"}},
        {"under a faint wash",
         {Quad(PANEL, PANEL_PICTURE), Words("hello", LINE), Quad(COVER, 0, faint)},
         {"hello on drawn picture"}},
        {"laid out by its control",
         {Quad(PANEL, PANEL_PICTURE), Words("hello", LINE), Words("aside", ASIDE)},
         {"aside on drawn picture"},
         LINE},
    };
    for (const Case& c : cases) {
        std::vector<std::string> told;
        for (const LaidText& text : DrawnTexts(c.shapes, [&c](const Rect& line) { return line == c.measured; }))
            told.push_back(Told(text));
        EXPECT_EQ(told, c.seen) << c.what;
    }
}

} // namespace CZ_TEST_FILE
