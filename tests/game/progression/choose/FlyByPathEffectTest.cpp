#include "game/widgets/GameWidgetFixture.h"

#include "game/app/FakeResourceBuilders.h"
#include "game/progression/choose/FlyByPathEffect.h"
#include "support/Failures.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Every kind of piece, about the centre (400, 300).
const char* const ALL_PIECES = "<paths>"
                               "<path n='0' timeMul='1' type='line' xB='0' yB='0' xE='100' yE='100'/>"
                               "<path n='1' timeMul='1' type='circle' radius='100' xC='400' yC='300'/>"
                               "<path n='2' timeMul='1' type='circle' reverce='true' radius='100' xC='400' yC='300'/>"
                               "<path n='3' timeMul='1' type='circle sin' sinTimeMul='1' sinAmplitude='50' "
                               "radius='100' xC='400' yC='300'/>"
                               "<path n='4' timeMul='1' type='circle sin' reverce='true' sinTimeMul='1' "
                               "sinAmplitude='50' radius='100' xC='400' yC='300'/>"
                               "<path n='6' timeMul='1' type='radius in' rStart='100' rEnd='0' xC='400' yC='300'/>"
                               "<path n='7' timeMul='1' type='radius out' rStart='50' rEnd='150' xC='400' yC='300'/>"
                               "<path n='8' timeMul='1' type='radius out2' rStart='50' rEnd='150' xC='400' yC='300'/>"
                               "<path n='9' timeMul='1' type='star' rBig='100' rSmall='40' xC='400' yC='300'/>"
                               "<path n='10' timeMul='1' type='to star' rBig='100' rSmall='40' rMiddle='70' "
                               "xC='400' yC='300'/>"
                               "</paths>";

const char* const WHITE_GROUP = "<itemsGroup textureId='white' count='1' deltaTime='0'>"
                                "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='1' startTime='0' "
                                "finishTime='1'/></itemsGroup>";

std::string Effect(const std::string& time, const std::string& paths, const std::string& groups)
{
    return "<cupEffect time='" + time + "'>" + paths + groups + "</cupEffect>";
}

// Animations whose frames are the fixture's pictures, named by the frames' paths.
class PictureAnimationBuilders : public FakeResourceBuilders {
public:
    explicit PictureAnimationBuilders(const std::map<std::string, ObjectSmartPointer<Texture>>& pictures)
        : _pictures(pictures)
    {
    }

    ObjectSmartPointer<Animation> CreateAnimation(ObjectWeakPointer<XmlElement> element) override
    {
        ObjectSmartPointer<FrameListAnimation> animation(new FrameListAnimation());
        for (ObjectWeakPointer<XmlElement> frame = element->GetFirstChildElement("frame"); frame != NULL;
             frame = frame->GetNextElement("frame"))
            animation->AddFrame(_pictures.at(frame->GetStringAttribute("path")));
        return animation;
    }

private:
    std::map<std::string, ObjectSmartPointer<Texture>> _pictures;
};

constexpr float PLACE_TOLERANCE = 0.01f;
constexpr float ANGLE_TOLERANCE = 0.01f;

} // namespace

class FlyByPathEffectTest : public GameWidgetTest {
protected:
    // The effect the text describes.
    static FlyByPathEffect Make(const std::string& text) { return FlyByPathEffect(ParseElement(text)); }
};

TEST_F(FlyByPathEffectTest, EveryKindOfPiecePlacesAndHeadsItsObjects)
{
    FlyByPathEffect effect = Make(Effect("10", ALL_PIECES, WHITE_GROUP));
    EXPECT_FLOAT_EQ(effect.GetTime(), 10);
    const std::map<int, FlyByPathEffect::PathPiece>& pieces = effect.GetPieces();
    const std::pair<int, int> kinds[] = {{0, FlyByPathEffect::LINE},
                                         {1, FlyByPathEffect::CIRCLE},
                                         {2, FlyByPathEffect::CIRCLE_REVERSED},
                                         {3, FlyByPathEffect::CIRCLE_SIN},
                                         {4, FlyByPathEffect::CIRCLE_SIN_REVERSED},
                                         {6, FlyByPathEffect::RADIUS_IN},
                                         {7, FlyByPathEffect::RADIUS_OUT},
                                         {8, FlyByPathEffect::RADIUS_OUT2},
                                         {9, FlyByPathEffect::STAR},
                                         {10, FlyByPathEffect::TO_STAR}};
    ASSERT_EQ(pieces.size(), 10u);
    for (const auto& kind : kinds)
        EXPECT_EQ(pieces.at(kind.first).kind, kind.second) << kind.first;
    struct Case {
        int n;
        float px, py; // where the object is
        float s, m;
        float x, y, heading;
    };
    const Case cases[] = {
        {0, 0, 0, 0.5f, 0, 50, 50, 45},
        {1, 0, 0, 0, 0, 500, 300, 90},
        {1, 0, 0, 0.25f, 0, 400, 400, 180},
        {2, 0, 0, 0, 0, 500, 300, -90}, // reversed circles head the other way from the start
        {2, 0, 0, 0.25f, 0, 400, 200, -180},
        {3, 0, 0, 0.5f, 0, 350, 300, 270}, // the sine pulls the radius in by its amplitude
        {4, 0, 0, 0.5f, 0, 350, 300, -270},
        {3, 0, 0, 1, 0, 500, 300, 450},
        // Spirals go from where the object is, in or out along its radius.
        {6, 400, 400, 0.5f, 0, 400, 350, 270},
        {6, 300, 300, 0.25f, 0, 325, 300, 360},
        {7, 500, 300, 0.25f, 0, 500, 300, 0},                    // never back inside
        {7, 500, 300, 0.75f, 0, 524.3755f, 287.5208f, -5.7296f}, // and winding back as it goes out
        {8, 500, 300, 0.75f, 0, 524.3755f, 312.4792f, 5.7296f},
        {7, 420, 300, 0.25f, 0, 444.7752f, 295.5075f, -5.7296f}, // inside the start: out by what it lacks
        // Stars start halfway along an edge and head along it.
        {9, 0, 0, 0, 0, 466.5740f, 309.2705f, -142.8326f},
        {9, 0, 0, 0.05f, 0, 438.0423f, 287.6393f, -73.1674f},
        {9, 0, 0, 0.2f, 0, 429.3893f, 239.5492f, 145.1674f},
        {9, 0, 0, 0.75f, 0, 400, 400, -70.8326f},
        // A growing star is a circle at first and the whole star at m = 1.
        {10, 0, 0, 0, 0, 466.5740f, 300, -90},
        {10, 0, 0, 0.05f, 0.5f, 452.3081f, 283.0041f, -92.5950f},
        {10, 0, 0, 0, 1, 466.5740f, 309.2705f, -142.8326f},
        {10, 0, 0, 0, 2, 466.5740f, 309.2705f, -142.8326f},
    };
    for (const Case& c : cases) {
        FlyByPathEffect::PiecePlace place = FlyByPathEffect::PlaceOnPiece(pieces.at(c.n), FPoint(c.px, c.py), c.s, c.m);
        EXPECT_NEAR(place.position._x, c.x, PLACE_TOLERANCE) << "piece " << c.n << " at " << c.s;
        EXPECT_NEAR(place.position._y, c.y, PLACE_TOLERANCE) << "piece " << c.n << " at " << c.s;
        EXPECT_NEAR(place.heading, c.heading, ANGLE_TOLERANCE) << "piece " << c.n << " at " << c.s;
    }
}

TEST_F(FlyByPathEffectTest, HeadingsTurnTheShortWaySmallTurnsAtOnceLargeOnesByTwoPercent)
{
    struct Case {
        float from, target, to;
    };
    const Case cases[] = {
        {0, 5, 5}, // within the snap limit: at once
        {0, -3, -3},
        {0, 100, 2},     // farther: 2 % of the way
        {10, 350, 9.6f}, // 340 degrees one way are 20 the other
        {-170, 170, -170.4f},
        {0, 250, 5},    // 250 is not yet the long way
        {0, 765, 0.9f}, // whole turns of the target count for nothing
        {0, -400, -0.8f},
        {720, 0, 720}, // nor those of the heading
    };
    for (const Case& c : cases) {
        FlyByPathEffect::SmoothedAngle heading{c.from, 5.0f, 0.02f};
        FlyByPathEffect::TurnTowards(heading, c.target);
        EXPECT_NEAR(heading.angle, c.to, 1e-4f) << c.from << " to " << c.target;
    }
}

TEST_F(FlyByPathEffectTest, ObjectsLeaveOneAfterAnotherAndFollowTheSameTrack)
{
    // Three objects 0.2 s apart after a pause of 0.45 s, along a line of 4 s.
    FlyByPathEffect effect = Make(Effect(
        "10",
        "<paths><path n='0' timeMul='0.1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
        "<path n='1' timeMul='0.4' type='line' xB='100' yB='100' xE='500' yE='100'/></paths>",
        "<itemsGroup textureId='white' count='3' deltaTime='0.2' pause='0.45' xS='50' yS='60' angleS='0'>"
        "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='1' startTime='0' finishTime='1'/></itemsGroup>"));
    std::vector<FlyByPathEffect::FlyingObject>& objects = effect.GetGroups()[0].GetObjects();
    struct Step {
        float x[3]; // 0 while waiting
    };
    // Every 0.1 s: the first leaves after 0.45 s, the others 0.2 s later each.
    const Step steps[] = {
        {{0, 0, 0}},   {{0, 0, 0}},     {{0, 0, 0}},     {{0, 0, 0}},       {{105, 0, 0}},
        {{115, 0, 0}}, {{125, 105, 0}}, {{135, 115, 0}}, {{145, 125, 105}}, {{155, 135, 115}},
    };
    for (std::size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        effect.Update(0.1f);
        for (std::size_t k = 0; k < objects.size(); ++k) {
            const FlyByPathEffect::FlyingObject& o = objects[k];
            if (steps[i].x[k] == 0) {
                // Waiting at the start, unseen.
                EXPECT_FLOAT_EQ(o.x, 50) << "step " << i << " object " << k;
                EXPECT_FLOAT_EQ(o.y, 60) << "step " << i << " object " << k;
                EXPECT_FLOAT_EQ(o.alpha, 0) << "step " << i << " object " << k;
            } else {
                EXPECT_NEAR(o.x, steps[i].x[k], 1e-3f) << "step " << i << " object " << k;
                EXPECT_FLOAT_EQ(o.y, 100) << "step " << i << " object " << k;
                EXPECT_FLOAT_EQ(o.alpha, 1) << "step " << i << " object " << k;
            }
        }
    }
    EXPECT_NEAR(effect.GetElapsedTime(), 1.0f, 1e-5f);
}

TEST_F(FlyByPathEffectTest, ObjectsFlyTheirPiecesInTurnAndHeadTheirWay)
{
    // A line of 1 s up to the circle's right side, a round of 1 s from its
    // second quarter to its end, then nothing left to fly.
    FlyByPathEffect effect =
        Make(Effect("10",
                    "<paths><path n='0' timeMul='0.1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
                    "<path n='1' timeMul='0.1' type='line' xB='500' yB='0' xE='500' yE='300'/>"
                    "<path n='2' timeMul='0.1' type='circle' radius='100' xC='400' yC='300'/></paths>",
                    "<itemsGroup textureId='white' count='1' deltaTime='0' angleS='90'>"
                    "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='1' startTime='0' finishTime='1'/>"
                    "<pathKey n='2' startTime='0.25' finishTime='1'/></itemsGroup>"));
    FlyByPathEffect::FlyingObject& o = effect.GetGroups()[0].GetObjects()[0];
    struct Step {
        float x, y, angle;
        int key;
    };
    // Every 0.25 s.
    const Step steps[] = {
        {500, 75, 90, 1},        {500, 150, 90, 1},
        {500, 225, 90, 1},       {400, 400, 91.8f, 2}, // onto the circle a quarter round on: turning towards 180
        {300, 300, 95.364f, 2},                        // and on towards 270
        {400, 200, 93.4567f, 2},                       // 360 is nearer the other way round
    };
    for (const Step& s : steps) {
        effect.Update(0.25f);
        EXPECT_NEAR(o.x, s.x, PLACE_TOLERANCE) << effect.GetElapsedTime();
        EXPECT_NEAR(o.y, s.y, PLACE_TOLERANCE) << effect.GetElapsedTime();
        EXPECT_NEAR(o.heading.angle, s.angle, ANGLE_TOLERANCE) << effect.GetElapsedTime();
        EXPECT_EQ(o.keyIndex, s.key) << effect.GetElapsedTime();
        EXPECT_FALSE(o.isFinished);
    }
    // Past the circle's end the group has no piece left.
    effect.Update(0.25f);
    EXPECT_TRUE(o.isFinished);
    EXPECT_FLOAT_EQ(o.alpha, 0);
    EXPECT_EQ(o.keyIndex, 3);
    Frame frame = DrawFrame([&] { effect.Draw(); });
    for (int x = 0; x < 800; x += 20)
        for (int y = 0; y < 600; y += 20)
            ASSERT_EQ(frame.Scene(x, y), BLACK) << x << "," << y;
}

TEST_F(FlyByPathEffectTest, AKeyNotRecalculatedCarriesItsTimeOntoTheNextPiece)
{
    // The first line runs 1 s but ends halfway; the second would start at its beginning.
    const std::string paths = "<paths><path n='0' timeMul='0.1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
                              "<path n='1' timeMul='0.1' type='line' xB='0' yB='100' xE='100' yE='100'/>"
                              "<path n='2' timeMul='0.1' type='line' xB='0' yB='200' xE='100' yE='200'/></paths>";
    struct Case {
        const char* notRecalc;
        float x; // 0.25 s on the second line
    };
    const Case cases[] = {{"false", 25}, {"true", 75}};
    for (const Case& c : cases) {
        FlyByPathEffect effect =
            Make(Effect("10", paths,
                        std::string("<itemsGroup textureId='white' count='1' deltaTime='0'>"
                                    "<pathKey n='0' startTime='0' finishTime='1'/>"
                                    "<pathKey n='1' startTime='0' finishTime='0.5' notRecalc='") +
                            c.notRecalc + "'/><pathKey n='2' startTime='0' finishTime='1'/></itemsGroup>"));
        FlyByPathEffect::FlyingObject& o = effect.GetGroups()[0].GetObjects()[0];
        effect.Update(0.25f);
        EXPECT_FLOAT_EQ(o.x, 25) << c.notRecalc;
        EXPECT_FLOAT_EQ(o.y, 100) << c.notRecalc;
        effect.Update(0.25f); // the first line's half is over at 0.5 s
        EXPECT_FLOAT_EQ(o.y, 200) << c.notRecalc;
        EXPECT_NEAR(o.x, c.x - 25, 1e-3f) << c.notRecalc;
        effect.Update(0.25f);
        EXPECT_NEAR(o.x, c.x, 1e-3f) << c.notRecalc;
    }
}

TEST_F(FlyByPathEffectTest, WhenTheTimeIsOverEveryObjectFliesTheClosingPieceAndFinishes)
{
    FlyByPathEffect effect =
        Make(Effect("2",
                    "<paths><path n='0' timeMul='0.5' type='line' xB='0' yB='500' xE='800' yE='500'/>"
                    "<path n='1' timeMul='10' type='line' xB='0' yB='100' xE='800' yE='100'/></paths>",
                    "<itemsGroup textureId='white' count='2' deltaTime='5' xS='1' yS='2'>"
                    "<pathKey n='0' startTime='0' finishTime='0.75'/><pathKey n='1' startTime='0' finishTime='1'/>"
                    "</itemsGroup>"));
    std::vector<FlyByPathEffect::FlyingObject>& objects = effect.GetGroups()[0].GetObjects();
    for (int i = 0; i < 7; ++i)
        effect.Update(0.25f);
    EXPECT_EQ(objects[0].keyIndex, 1);
    EXPECT_FLOAT_EQ(objects[0].y, 100);
    EXPECT_FLOAT_EQ(objects[1].alpha, 0);
    // At 2 s both go onto the closing piece from its start, and wait one step there.
    effect.Update(0.25f);
    for (const FlyByPathEffect::FlyingObject& o : objects) {
        EXPECT_EQ(o.keyIndex, 0);
        EXPECT_FLOAT_EQ(o.localTime, 0);
    }
    EXPECT_FLOAT_EQ(objects[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(objects[0].y, 100);
    // The closing piece runs 1 s of which three quarters are flown.
    const float xs[] = {200, 400};
    for (float x : xs) {
        effect.Update(0.25f);
        for (const FlyByPathEffect::FlyingObject& o : objects) {
            EXPECT_FLOAT_EQ(o.x, x);
            EXPECT_FLOAT_EQ(o.y, 500);
            EXPECT_FLOAT_EQ(o.alpha, 1);
            EXPECT_FALSE(o.isFinished);
        }
    }
    effect.Update(0.25f);
    for (const FlyByPathEffect::FlyingObject& o : objects) {
        EXPECT_TRUE(o.isFinished);
        EXPECT_FLOAT_EQ(o.x, 400);
    }
    // Finished objects stay so, and the effect goes on without them.
    effect.Update(10);
    EXPECT_TRUE(objects[0].isFinished);
    EXPECT_TRUE(objects[1].isFinished);
}

TEST_F(FlyByPathEffectTest, AGrowingStarGrowsOnceForTheWholeGroup)
{
    FlyByPathEffect effect = Make(Effect(
        "3",
        "<paths><path n='0' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
        "<path n='1' timeMul='0.25' type='line' xB='0' yB='0' xE='100' yE='0'/>"
        "<path n='2' timeMul='10' type='to star' rBig='100' rSmall='40' rMiddle='70' xC='400' yC='300'/></paths>",
        "<itemsGroup textureId='white' count='2' deltaTime='0.5'>"
        "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='1' startTime='0' finishTime='1'/>"
        "<pathKey n='2' startTime='0' finishTime='1'/></itemsGroup>"));
    std::vector<FlyByPathEffect::FlyingObject>& objects = effect.GetGroups()[0].GetObjects();
    // The first enters the star after 0.75 s, the second 0.5 s later.
    for (int i = 0; i < 3; ++i)
        effect.Update(0.25f);
    EXPECT_EQ(objects[0].keyIndex, 2);
    EXPECT_NEAR(objects[0].pathStartTime, 0.75f, 1e-4f);
    // Just entered: still on the decagon of the middle radius, halfway along an edge.
    EXPECT_NEAR((FPoint(objects[0].x, objects[0].y) - FPoint(400, 300)).Length(), 66.574f, 0.05f);
    for (int i = 0; i < 2; ++i)
        effect.Update(0.25f);
    EXPECT_EQ(objects[1].keyIndex, 2);
    EXPECT_NEAR(objects[1].pathStartTime, 0.75f, 1e-4f);
    // A second after the first came in the star is whole for both: at local
    // time 0 the second stands halfway along the edge of the full star.
    effect.Update(0.5f);
    effect.Update(0.001f);
    FlyByPathEffect::PiecePlace full =
        FlyByPathEffect::PlaceOnPiece(effect.GetPieces().at(2), FPoint(), objects[1].localTime / 30.0f, 1);
    EXPECT_NEAR(objects[1].x, full.position._x, PLACE_TOLERANCE);
    EXPECT_NEAR(objects[1].y, full.position._y, PLACE_TOLERANCE);
}

TEST_F(FlyByPathEffectTest, AnimatedObjectsShowTheirNextFrameEveryTenPixels)
{
    static FakeResourceBuilders builders;
    GetResourceManager().SetBuilders(&builders);
    GetResourceManager().LoadResources(
        ParseElement("<Resources><Animations><TextureSetAnimation id='flapper'><frame path='a'/><frame path='b'/>"
                     "<frame path='c'/></TextureSetAnimation></Animations></Resources>"));
    FlyByPathEffect effect = Make(Effect(
        "10",
        "<paths><path n='0' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
        "<path n='1' timeMul='1' type='line' xB='0' yB='0' xE='1000' yE='0'/></paths>",
        "<itemsGroup animationId='flapper' count='1' deltaTime='0'>"
        "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='1' startTime='0' finishTime='1'/></itemsGroup>"));
    FlyByPathEffect::FlyingObject& o = effect.GetGroups()[0].GetObjects()[0];
    // 1000 pixels in 10 s: 4 pixels a step of 0.04 s, the first from the start at 0.
    const int frames[] = {0, 0, 1, 1, 1, 2, 2, 2, 0, 0};
    const float distances[] = {4, 8, 0, 4, 8, 0, 4, 8, 0, 4};
    for (std::size_t i = 0; i < sizeof(frames) / sizeof(frames[0]); ++i) {
        effect.Update(0.04f);
        EXPECT_EQ(o.frameIndex, frames[i]) << "step " << i;
        EXPECT_NEAR(o.distance, distances[i], 1e-3f) << "step " << i;
    }
    // Drawing takes the current frame (the fake frames show nothing).
    DrawFrame([&] { effect.Draw(); });
}

TEST_F(FlyByPathEffectTest, ObjectsAreDrawnCentredTurnedToTheirHeadingWithTheirAlpha)
{
    // A 20x10 picture, red behind and white in front, flying up a line of 4
    // s, and a white one flying right.
    AddPicture("arrow", 20, 10, [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFFFFFFFFu; });
    FlyByPathEffect effect = Make(Effect(
        "10",
        "<paths><path n='0' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
        "<path n='1' timeMul='0.4' type='line' xB='400' yB='300' xE='400' yE='700'/>"
        "<path n='2' timeMul='0.4' type='line' xB='100' yB='100' xE='500' yE='100'/></paths>",
        "<itemsGroup textureId='arrow' count='2' deltaTime='1' angleS='90'>"
        "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='1' startTime='0' finishTime='1'/></itemsGroup>"
        "<itemsGroup textureId='white' count='1' deltaTime='0'>"
        "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='2' startTime='0' finishTime='1'/></itemsGroup>"));
    effect.Update(0.25f);
    // Up at (400, 325): 10 wide and 20 high. Right at (125, 100): 20 wide, 10 high.
    Frame frame = DrawFrame([&] { effect.Draw(); });
    struct Pixel {
        int x, y;
        std::uint32_t colour;
    };
    const Pixel pixels[] = {
        {400, 327, WHITE},
        {404, 334, WHITE},
        {400, 323, RED},
        {396, 316, RED},
        {394, 325, BLACK},
        {406, 325, BLACK},
        {400, 313, BLACK},
        {400, 337, BLACK},
        {116, 96, WHITE},
        {134, 104, WHITE},
        {125, 107, BLACK},
        {113, 100, BLACK},
        {137, 100, BLACK},
        // The second of the first group still waits, unseen, at (0, 0).
        {2, 2, BLACK},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(frame.Scene(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(FlyByPathEffectTest, BrokenElementsAreReportedByName)
{
    // A missing element is refused by the effect, naming the element.
    struct Case {
        std::string text;
        std::string named;
    };
    const std::string line = "<path n='0' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/>";
    const Case cases[] = {
        {Effect("1", "", WHITE_GROUP), "paths"},
        {Effect("1", "<paths/>", WHITE_GROUP), "path"},
        {Effect("1", "<paths>" + line + "</paths>", ""), "itemsGroup"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refuses([&] { Make(c.text); }, "FlyByPathEffect.cpp", {c.named})) << c.text;
    EXPECT_EQ(FailedCheck([&] {
                  Make(Effect("1", "<paths>" + line + "<path n='1' timeMul='1' type='spiral' xC='0' yC='0'/></paths>",
                              WHITE_GROUP));
              }),
              "Assertion failed: path 1 has an unknown type 'spiral'");
    EXPECT_EQ(FailedCheck([&] { Make(Effect("1", "<paths>" + line + "</paths>", WHITE_GROUP)); }),
              "Error: itemsGroup has a pathKey to path 1, which paths does not hold");
    // Missing attributes fail in the reader.
    EXPECT_NE(FailedCheck([&] {
                  Make(Effect("1", "<paths>" + line + "<path n='1' timeMul='1' type='circle' xC='0' yC='0'/></paths>",
                              WHITE_GROUP));
              }),
              "");
    EXPECT_NE(FailedCheck([&] { Make("<cupEffect><paths>" + line + "</paths>" + WHITE_GROUP + "</cupEffect>"); }), "");
}

TEST_F(FlyByPathEffectTest, AGroupOfTheClosingKeyAloneFliesNothing)
{
    FlyByPathEffect effect = Make(
        Effect("1", "<paths><path n='0' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/></paths>",
               "<itemsGroup textureId='white' count='2' deltaTime='0'><pathKey n='0' startTime='0' finishTime='1'/>"
               "</itemsGroup>"));
    for (int i = 0; i < 8; ++i)
        effect.Update(0.25f);
    for (const FlyByPathEffect::FlyingObject& o : effect.GetGroups()[0].GetObjects()) {
        EXPECT_TRUE(o.isFinished);
        EXPECT_FLOAT_EQ(o.x, 0);
        EXPECT_FLOAT_EQ(o.alpha, 0);
    }
}

TEST_F(FlyByPathEffectTest, PiecesOfNoTimeArePassedAtOnceAndLeaveEverythingFinite)
{
    const std::string keys = "<itemsGroup textureId='white' count='1' deltaTime='0'>"
                             "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='1' startTime='0' "
                             "finishTime='1'/><pathKey n='2' startTime='0' finishTime='1'/></itemsGroup>";
    const std::string effects[] = {
        Effect("0",
               "<paths><path n='0' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
               "<path n='1' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
               "<path n='2' timeMul='1' type='to star' rBig='100' rSmall='40' rMiddle='70' xC='400' yC='300'/>"
               "</paths>",
               keys),
        Effect("1",
               "<paths><path n='0' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
               "<path n='1' timeMul='0' type='line' xB='0' yB='0' xE='10' yE='0'/>"
               "<path n='2' timeMul='0' type='to star' rBig='100' rSmall='40' rMiddle='70' xC='400' yC='300'/>"
               "</paths>",
               keys),
    };
    for (const std::string& text : effects) {
        FlyByPathEffect effect = Make(text);
        const FlyByPathEffect::FlyingObject& o = effect.GetGroups()[0].GetObjects()[0];
        for (int i = 0; i < 4; ++i) {
            effect.Update(0.25f);
            EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.heading.angle)) << text;
        }
        EXPECT_TRUE(o.isFinished) << text;
    }
}

TEST_F(FlyByPathEffectTest, AnimatedObjectsAreDrawnSmallerAndMirrored)
{
    // Frames of 40x40: red, then blue. A frame is mirrored and scaled to 28x28
    // about the picture's corner before it is moved by half its size, so it
    // lies left of and around the object's place.
    static PictureAnimationBuilders builders(registered);
    GetResourceManager().SetBuilders(&builders);
    GetResourceManager().LoadResources(ParseElement("<Resources><Animations><TextureSetAnimation id='wings'>"
                                                    "<frame path='red'/><frame path='blue'/></TextureSetAnimation>"
                                                    "</Animations></Resources>"));
    FlyByPathEffect effect = Make(Effect(
        "10",
        "<paths><path n='0' timeMul='1' type='line' xB='0' yB='0' xE='10' yE='0'/>"
        "<path n='1' timeMul='1' type='line' xB='400' yB='300' xE='1400' yE='300'/></paths>",
        "<itemsGroup animationId='wings' count='1' deltaTime='0' xS='400' yS='300'>"
        "<pathKey n='0' startTime='0' finishTime='1'/><pathKey n='1' startTime='0' finishTime='1'/></itemsGroup>"));
    struct Pixel {
        int x, y;
        std::uint32_t colour;
    };
    // 4 pixels on: the first frame over x 356..384, y 280..308.
    effect.Update(0.04f);
    Frame first = DrawFrame([&] { effect.Draw(); });
    const Pixel firstPixels[] = {{357, 281, RED},   {383, 307, RED},   {370, 294, RED},   {355, 294, BLACK},
                                 {385, 294, BLACK}, {370, 279, BLACK}, {370, 309, BLACK}, {404, 300, BLACK}};
    for (const Pixel& p : firstPixels)
        EXPECT_EQ(first.Scene(p.x, p.y), p.colour) << p.x << "," << p.y;
    // 12 pixels on the second frame shows, 8 pixels farther right.
    for (int i = 0; i < 2; ++i)
        effect.Update(0.04f);
    Frame second = DrawFrame([&] { effect.Draw(); });
    EXPECT_EQ(second.Scene(378, 294), BLUE);
    EXPECT_EQ(second.Scene(362, 294), BLACK);
}

} // namespace CZ_TEST_FILE
