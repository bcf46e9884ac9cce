/*
 * Builds animations from XML text and checks their frame order, their refusals and how long they
 * hold their textures. The fixture takes the place of the resource lists: a base attribute is
 * looked up in its animations map, and textures that an animation publishes land in its published
 * map. A test builds an animation, puts it in use through a UsingPointer, reads frames, then drops
 * the use. The device's texture byte count is compared with 0 afterwards, so a frame that was not
 * released shows up as bytes left over.
 */
#include "game/media/animations/Animation.h"

#include "../TextureFixture.h"

#include "game/media/animations/AnimationFactory.h"
#include "game/media/textures/composite/PartialTexture.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;

// The finder and publisher installed here capture this, so they may be called only between SetUp
// and TearDown of the same test.
class AnimationTest : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        // The map is searched when the finder is called, so animations added after SetUp are found
        // too.
        SetAnimationFinder([this](const std::string& id) {
            auto found = animations.find(id);
            if (found == animations.end()) {
                // One of the tests compares this text whole, so a change of wording here has to be
                // made there as well.
                REPORT_ERROR("Animation '" + id + "' not found");
                return ObjectWeakPointer<Animation>();
            }
            return ObjectWeakPointer<Animation>(found->second);
        });
        // A second publication under the same name replaces the first.
        SetTexturePathPublisher(
            [this](const std::string& name, ObjectWeakPointer<Texture> texture) { published[name] = texture; });
    }

    void TearDown() override
    {
        // The animations go while the base fixture is still set up. The empty callbacks then
        // replace the ones that refer to this object, and the base TearDown runs last, the reverse
        // of SetUp.
        animations.clear();
        SetAnimationFinder(AnimationFinder());
        SetTexturePathPublisher(TexturePathPublisher());
        TextureTest::TearDown();
    }

    // An element read from text, as the resource lists give them.
    ObjectSmartPointer<Animation> Build(const std::string& xml)
    {
        // The document is a local that is let go on return, so the factory has to take what it
        // needs from the element during this call.
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(xml.data(), xml.data() + xml.size()));
        return AnimationFactory(document->GetRootElement());
    }

    // Building looks up base animations at once, so a base must be added before anything that
    // names it. Adding an id again replaces the animation in the map.
    ObjectSmartPointer<Animation>& Add(const std::string& id, const std::string& xml)
    {
        return animations[id] = Build(xml);
    }

    // A counting texture description: loaded only while something uses it.
    static std::string TextureXml(const std::string& path)
    {
        // The path is pasted in without escaping, so it must hold no quote or ampersand. The text
        // [frameId] passes through for the animation to fill in.
        return "<texture path=\"" + path + "\" upload=\"refcount\" storage=\"disk-preload\"/>";
    }

    // The tests look only at the sizes of frames and where they lie, so plain white is enough. The
    // returned path goes straight into TextureXml.
    std::string Sheet(const std::string& name, int width, int height)
    {
        return WritePicture(name, width, height, [](int, int) { return OPAQUE_WHITE; });
    }

    // Where a grid frame's lower-left corner lies in its sheet, in pixels.
    static Point CellOf(const UsingPointer<Texture>& frame, int sheetWidth, int sheetHeight)
    {
        // MapPoint answers in fractions of the sheet, so 0.25 of a 256 wide sheet is pixel 64. The
        // added half rounds to the nearest pixel; without it a product just under 64 would be cut
        // to 63. The frame must be a PartialTexture, because the cast result is used directly.
        FPoint at = frame.operator->().DynamicCast<PartialTexture>()->MapPoint(0, 0);
        return Point(int(at._x * sheetWidth + 0.5f), int(at._y * sheetHeight + 0.5f));
    }

    std::map<std::string, ObjectSmartPointer<Animation>> animations;
    std::map<std::string, ObjectWeakPointer<Texture>> published;
};

// The pictures differ in width, 4, 8 and 16, so a frame's width tells which file it came from.
// Start 8, step 1 and count 3 give the numbers 8, 9 and 10, and the 8 and 9 have to be padded to
// find f_08.png and f_09.png.
TEST_F(AnimationTest, TextureSetsPadFrameIdsAndHoldTheirFramesOnlyWhileUsed)
{
    Sheet("f_08.png", 4, 4);
    Sheet("f_09.png", 8, 4);
    Sheet("f_10.png", 16, 4);
    ObjectSmartPointer<Animation> set = Build("<TextureSetAnimation start=\"8\" step=\"1\" count=\"3\">" +
                                              TextureXml(folder.File("f_[frameId].png")) + "</TextureSetAnimation>");
    EXPECT_EQ(DeviceTextureBytes(), 0) << "nothing is loaded before a use";
    // The frames exist only while the set is in use, so even asking for their count is refused
    // before that.
    EXPECT_EQ(Refusal([&] { set->GetFramesCount(); }), "Assertion failed in OwningAnimation.cpp");
    {
        UsingPointer<Animation> first(set);
        UsingPointer<Animation> second(set);
        EXPECT_EQ(set->GetFramesCount(), 3);
        EXPECT_GT(DeviceTextureBytes(), 0);
        EXPECT_EQ(set->GetFrame(0)->GetRect().width, 4);
        EXPECT_EQ(set->GetFrame(2)->GetRect().width, 16);
        // Locals are destroyed in reverse order: kept lets go of its frame first, then second ends
        // the last use of the set.
        UsingPointer<Texture> kept = set->GetFrame(1);
        // Assigning an empty pointer ends the first use here, while the second one goes on.
        first = ObjectWeakPointer<Animation>();
        EXPECT_EQ(set->GetFramesCount(), 3) << "the second user keeps it in use";
    }
    EXPECT_EQ(DeviceTextureBytes(), 0) << "the last user released every frame";
    EXPECT_EQ(Refusal([&] { set->GetFramesCount(); }), "Assertion failed in OwningAnimation.cpp");

    // The numbers run 10, 9, so frame 1 comes from f_09.png, which is 8 wide.
    ObjectSmartPointer<Animation> down = Build("<TextureSetAnimation start=\"10\" step=\"-1\" count=\"2\">" +
                                               TextureXml(folder.File("f_[frameId].png")) + "</TextureSetAnimation>");
    UsingPointer<Animation> use(down);
    EXPECT_EQ(down->GetFrame(1)->GetRect().width, 8) << "a negative step counts down";
}

TEST_F(AnimationTest, TextureSetChecks)
{
    // A frame number below 0, a start below 0, no step, no frames, and a
    // picture path without the frame number to fill in: each refusal names
    // the animation, and the last the parameter it lacks.
    struct Case {
        std::string attributes;
        std::string texture;
        // Texts that the refusal has to contain. The animation's tag is given with its id when it
        // has one and bare otherwise.
        std::vector<std::string> named;
    };
    std::string path = TextureXml(folder.File("f_[frameId].png"));
    // No picture is written in this test, so the descriptions alone must cause the refusals. The
    // first case counts 2, 1, 0, -1: only its fourth frame falls below 0, so checking the start
    // would not be enough.
    const Case cases[] = {
        {"id=\"down\" start=\"2\" step=\"-1\" count=\"4\"", path, {"<TextureSetAnimation id=\"down\">"}},
        {"start=\"-1\" step=\"1\" count=\"4\"", path, {"<TextureSetAnimation>"}},
        {"start=\"1\" step=\"0\" count=\"4\"", path, {"<TextureSetAnimation>"}},
        {"start=\"1\" step=\"1\" count=\"0\"", path, {"<TextureSetAnimation>"}},
        {"id=\"still\" start=\"1\" step=\"1\" count=\"1\"",
         TextureXml(folder.File("f_1.png")),
         {"<TextureSetAnimation id=\"still\">", "\"[frameId]\""}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(
            Refuses([&] { Build("<TextureSetAnimation " + c.attributes + ">" + c.texture + "</TextureSetAnimation>"); },
                    "TextureSetAnimation.cpp", c.named))
            << c.attributes;
    // An element name that stands for no kind of animation is refused by the factory, before any
    // animation class is involved.
    EXPECT_TRUE(Refuses([&] { Build("<MovieAnimation/>"); }, "AnimationFactory.cpp", {"kind <MovieAnimation>"}));
}

// The 256 x 128 sheet holds 256 / 64 = 4 columns and 128 / 64 = 2 rows, so 8 frames fill it
// exactly.
TEST_F(AnimationTest, GridFramesRunFromTheTopRowLeftToRight)
{
    std::string sheet = Sheet("grid.png", 256, 128);
    auto grid = [&](int count) {
        return Build("<OneTextureAnimation frameWidth=\"64\" frameHeight=\"64\" count=\"" + std::to_string(count) +
                     "\">" + TextureXml(sheet) + "</OneTextureAnimation>");
    };
    ObjectSmartPointer<Animation> animation = grid(8);
    UsingPointer<Animation> use(animation);
    // An assertion that stops the test, since the loop below reads eight frames.
    ASSERT_EQ(animation->GetFramesCount(), 8);
    // CellOf measures y from the bottom of the sheet, so the top row, which comes first, has y 64
    // and the lower row y 0.
    const Point expected[] = {{0, 64}, {64, 64}, {128, 64}, {192, 64}, {0, 0}, {64, 0}, {128, 0}, {192, 0}};
    for (int i = 0; i < 8; ++i) {
        Point cell = CellOf(animation->GetFrame(i), 256, 128);
        EXPECT_EQ(cell.x, expected[i].x) << i;
        EXPECT_EQ(cell.y, expected[i].y) << i;
    }
    EXPECT_GT(DeviceTextureBytes(), 0);
    use = ObjectWeakPointer<Animation>();
    EXPECT_EQ(DeviceTextureBytes(), 0);

    // A ninth frame would need a third row. The refusal comes when the animation is built, not
    // when the frame is asked for.
    EXPECT_EQ(Refusal([&] { grid(9); }), "Assertion failed in OneTextureAnimation.cpp");
    // A frame width of 0 is refused even for a single frame.
    EXPECT_EQ(Refusal([&] {
                  Build("<OneTextureAnimation frameWidth=\"0\" frameHeight=\"64\" count=\"1\">" + TextureXml(sheet) +
                        "</OneTextureAnimation>");
              }),
              "Assertion failed in OneTextureAnimation.cpp");
}

// The strip is one row of 256 / 32 = 8 frames with frame i at x = 32 * i, so the x of a cell
// divided by 32 gives the strip's frame number whatever chain of animations led to it.
TEST_F(AnimationTest, SubsetsAndJoinsReuseTheirBasesFrames)
{
    std::string sheet = Sheet("strip.png", 256, 64);
    Add("strip", "<OneTextureAnimation frameWidth=\"32\" frameHeight=\"64\" count=\"8\">" + TextureXml(sheet) +
                     "</OneTextureAnimation>");
    Add("middle", "<SubsetAnimation base=\"strip\" start=\"2\" count=\"4\"/>");
    // Starts add up along the chain: frame 1 here is frame 2 of "middle", which is frame 4 of
    // "strip".
    ObjectSmartPointer<Animation> inner = Build("<SubsetAnimation base=\"middle\" start=\"1\" count=\"2\"/>");
    // Covers strip frames 6 to 9, of which only 6 and 7 exist.
    ObjectSmartPointer<Animation> beyond = Build("<SubsetAnimation base=\"strip\" start=\"6\" count=\"4\"/>");
    // The parts follow one another: strip frames 5, 6 and 7, then frames 0 and 1 of "middle",
    // which are strip frames 2 and 3.
    ObjectSmartPointer<Animation> joined = Build("<CutJoinAnimation><part base=\"strip\" start=\"5\" count=\"3\"/>"
                                                 "<part base=\"middle\" start=\"0\" count=\"2\"/></CutJoinAnimation>");
    EXPECT_EQ(Refusal([&] { inner->GetFramesCount(); }), "Assertion failed in SubsetAnimation.cpp");
    {
        UsingPointer<Animation> use(inner);
        EXPECT_EQ(inner->GetFramesCount(), 2);
        EXPECT_EQ(animations["strip"]->GetFramesCount(), 8) << "the whole chain is in use";
        EXPECT_EQ(CellOf(inner->GetFrame(1), 256, 64).x, 4 * 32);
        // The subset checks an index against its own count of 2, although its base has further
        // frames.
        EXPECT_EQ(Refusal([&] { inner->GetFrame(2); }), "Assertion failed in SubsetAnimation.cpp");
    }
    // Ending the use of the outermost subset ends the use of its bases as well.
    EXPECT_EQ(Refusal([&] { animations["strip"]->GetFramesCount(); }), "Assertion failed in OwningAnimation.cpp");
    EXPECT_EQ(DeviceTextureBytes(), 0);

    {
        UsingPointer<Animation> use(beyond);
        EXPECT_EQ(beyond->GetFramesCount(), 4) << "accepted at load";
        EXPECT_EQ(CellOf(beyond->GetFrame(1), 256, 64).x, 7 * 32);
        // Index 2 is within the subset's own count of 4, but it maps to strip frame 8, and the
        // strip ends at 7.
        EXPECT_NE(FailureOf([&] { beyond->GetFrame(2); }), "") << "a frame past the base's end fails there";
    }

    {
        UsingPointer<Animation> use(joined);
        EXPECT_EQ(joined->GetFramesCount(), 5);
        EXPECT_EQ(CellOf(joined->GetFrame(2), 256, 64).x, 7 * 32);
        EXPECT_EQ(CellOf(joined->GetFrame(3), 256, 64).x, 2 * 32) << "the second part's first frame";
        EXPECT_EQ(Refusal([&] { animations["strip"]->GetFramesCount(); }), "Assertion failed in OwningAnimation.cpp")
            << "a join holds only the frames";
        EXPECT_GT(DeviceTextureBytes(), 0);
    }
    EXPECT_EQ(DeviceTextureBytes(), 0);

    // The base is looked up while the animation is built, so a missing one shows at once and not
    // at the first use.
    EXPECT_EQ(FailureOf([&] { Build("<SubsetAnimation base=\"nothing\" start=\"0\" count=\"1\"/>"); }),
              "Animation 'nothing' not found");
    // A join needs at least one part, and a part needs at least one frame.
    EXPECT_EQ(Refusal([&] { Build("<CutJoinAnimation/>"); }), "Assertion failed in CutJoinAnimation.cpp");
    EXPECT_EQ(
        Refusal([&] { Build("<CutJoinAnimation><part base=\"strip\" start=\"0\" count=\"0\"/></CutJoinAnimation>"); }),
        "Assertion failed in CutJoinAnimation.cpp");
}

TEST_F(AnimationTest, PackedFramesSitInTheirWholeFramesAndArePublishedByName)
{
    std::string sheet = Sheet("packed.png", 64, 32);
    // The frame list is found from the texture's path with the extension changed, here packed.png
    // to packed.xml, so both must lie in one folder under one name.
    TempDir::Write(folder.File("packed.xml"),
                   "<Frames count=\"2\" frameWidth=\"40\" frameHeight=\"50\">"
                   "<frame x=\"0\" y=\"0\" width=\"16\" height=\"32\" innerX=\"4\" innerY=\"6\"/>"
                   "<frame x=\"16\" y=\"8\" width=\"8\" height=\"8\" innerX=\"0\" innerY=\"0\"/></Frames>");
    ObjectSmartPointer<Animation> packed =
        Build("<PackedOneTextureAnimation>" + TextureXml(sheet) + "</PackedOneTextureAnimation>");
    {
        UsingPointer<Animation> use(packed);
        ASSERT_EQ(packed->GetFramesCount(), 2);
        Rect whole = packed->GetFrame(0)->GetRect();
        EXPECT_EQ(whole.width, 40);
        EXPECT_EQ(whole.height, 50);
        Rect inner = packed->GetFrame(0)->GetInnerRect();
        EXPECT_EQ(inner.x, 4);
        // The list measures innerY from the top and the rectangle from the bottom: 50 - 6 - 32 =
        // 12. The second frame, with innerY 0 and height 8, lands at 42.
        EXPECT_EQ(inner.y, 50 - 6 - 32) << "the list's y counts downwards";
        EXPECT_EQ(packed->GetFrame(1)->GetInnerRect().y, 50 - 8);
        EXPECT_GT(DeviceTextureBytes(), 0);
    }
    EXPECT_EQ(DeviceTextureBytes(), 0);

    // The same list again but with a count of 1 for two frames. Building reads the file anew and
    // fails.
    TempDir::Write(folder.File("packed.xml"),
                   "<Frames count=\"1\" frameWidth=\"40\" frameHeight=\"50\">"
                   "<frame x=\"0\" y=\"0\" width=\"16\" height=\"32\" innerX=\"4\" innerY=\"6\"/>"
                   "<frame x=\"16\" y=\"8\" width=\"8\" height=\"8\" innerX=\"0\" innerY=\"0\"/></Frames>");
    EXPECT_NE(
        FailureOf([&] { Build("<PackedOneTextureAnimation>" + TextureXml(sheet) + "</PackedOneTextureAnimation>"); }),
        "");
    // Without a dot in the path there is no extension to replace, so no list name can be made.
    EXPECT_EQ(Refusal([&] {
                  Build("<PackedOneTextureAnimation><texture path=\"nodot\" upload=\"refcount\" "
                        "storage=\"disk-onquery\"/></PackedOneTextureAnimation>");
              }),
              "Assertion failed in PackedFrames.cpp");

    // In this form each frame carries its own whole size and the name to publish it under. The
    // count promises 3 frames and only one is listed.
    TempDir::Write(folder.File("set.xml"),
                   "<Frames count=\"3\"><frame frameWidth=\"20\" frameHeight=\"30\" x=\"0\" y=\"0\" width=\"16\" "
                   "height=\"16\" innerX=\"0\" innerY=\"0\" path=\"a.png\"/></Frames>");
    std::string set = Sheet("set.png", 64, 32);
    ObjectSmartPointer<Animation> named = Build("<PackedOneTexture>" + TextureXml(set) + "</PackedOneTexture>");
    // Publishing happens while the animation is built, before anything uses it.
    ASSERT_EQ(published.count("a.png"), 1u) << "a path without a backslash publishes the bare name";
    UsingPointer<Animation> use(named);
    EXPECT_EQ(named->GetFramesCount(), 3) << "frames the file leaves out stay empty";
    // The published texture has the whole frame's width of 20, not the 16 of its cell in the
    // sheet.
    EXPECT_EQ(published["a.png"]->GetRect().width, 20);
}

} // namespace

} // namespace CZ_TEST_FILE
