/*
 * Checks how pictures and glass panes share presses and keys with the controls around them, and
 * when a glass or a darkening fade sends its message. Build puts the controls under test ahead of
 * the probe "under" in one list, so they are asked for input first and drawn last. Input goes in
 * through the root container; presses, keys and drawing are read back from the shared probe log,
 * messages from the list that a RecordingReceiver fills.
 */
#include "game/app/messages/Message.h"
#include "game/app/RecordingReceiver.h"
#include "game/controls/containers/CommonControls.h"
#include "game/gui/GuiFixture.h"
#include "game/media/textures/native/ReferenceCountingTexture.h"
#include "game/storage/StoreTestSupport.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

const int SIDE = 100;
// Covers pixels 40 to 59 on both axes; 60 is opaque again.
const Rect HOLE(40, 40, 20, 20);

// A 100x100 picture, opaque but for a transparent square hole in the middle;
// drawing it writes where it went.
class ShapeTexture : public CountingTexture {
public:
    using CountingTexture::CountingTexture;

    Rect GetRect() override { return Rect(0, 0, SIDE, SIDE); }
    void Draw(int x, int y) override
    {
        ProbeLog().push_back("picture:draw at " + std::to_string(x) + "," + std::to_string(y));
    }
    bool IsOpaquePixel(int x, int y) override { return IsInside(x, y) && !HOLE.Contains(x, y); }
    // Outside the picture this and IsOpaquePixel are both false, so neither is simply the opposite
    // of the other: pixel (100, 50) is neither opaque nor transparent.
    bool IsTransparentPixel(int x, int y) override { return IsInside(x, y) && HOLE.Contains(x, y); }

private:
    static bool IsInside(int x, int y) { return x >= 0 && y >= 0 && x < SIDE && y < SIDE; }
};

// Every input goes through a root container, as in the program; "under" is a
// probe behind the controls under test that takes whatever reaches it.
class TextureAndGlassControlsTest : public StoreTest {
protected:
    // The links are let go in TearDown.
    ~TextureAndGlassControlsTest() noexcept override {}

    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        RegisterCommonControls();
        LoadTestWorkbook();
        _shape = ObjectSmartPointer<Texture>(
            new ReferenceCountingTexture<ShapeTexture>(ParseElement("<texture upload=\"refcount\"/>")));
        // The manager is handed a weak pointer, so the fixture's own pointer is what keeps the
        // picture alive through the test.
        GetResourceManager().RegisterTexturePath("shape", ObjectWeakPointer<Texture>(_shape));
    }

    void TearDown() override
    {
        root = ObjectSmartPointer<ControlContainer>();
        _shape = ObjectSmartPointer<Texture>();
        StoreTest::TearDown();
    }

    void Build(const std::string& children)
    {
        root = MakeContainer("<ControlContainer><FixedChildrenListControl><children>" + children +
                             "<ProbeControl name=\"under\"><area x=\"0\" y=\"0\" width=\"400\" height=\"400\"/>"
                             "</ProbeControl></children></FixedChildrenListControl></ControlContainer>");
    }

    // What a click at the point reached.
    Lines Click(int x, int y)
    {
        ProbeLog().clear();
        root->OnLeftButtonDown(x, y);
        root->OnLeftButtonUp(x, y);
        return Downs();
    }

    Lines Key()
    {
        ProbeLog().clear();
        // The key goes in negated: "-65" is the press that a probe logs as "key 65".
        root->OnInputMessage(Message("KeyPress", "-65"));
        return Only("key");
    }

    Lines Downs() { return Only(":down"); }

    // Keeps the log's order, which the drawing test relies on. The text may match anywhere in a
    // line, so a probe whose name contained "key" would turn up among the keys.
    Lines Only(const std::string& what)
    {
        Lines seen;
        for (const std::string& line : ProbeLog())
            if (line.find(what) != std::string::npos)
                seen.push_back(line);
        return seen;
    }

    ObjectSmartPointer<ControlContainer> root;
    // Click and Key clear the probe log but not this list, so messages add up over several calls
    // until a test clears it.
    Lines heard;

private:
    ObjectSmartPointer<Texture> _shape;
};

// At (10, 10) the picture covers 10 to 109 and its hole 50 to 69. The child starts at 10 + 95 =
// 105 and ends at 124, so it sticks out past the picture's corner and (115, 115) is on the child
// alone.
const char* const PICTURE =
    "<StaticTextureControl><position x=\"10\" y=\"10\"/><texture textureId=\"shape\"/><children>"
    "<ProbeControl name=\"child\"><position x=\"95\" y=\"95\"/>"
    "<area x=\"0\" y=\"0\" width=\"20\" height=\"20\"/></ProbeControl>"
    "</children></StaticTextureControl>";

TEST_F(TextureAndGlassControlsTest, APictureTakesPressesOnItsOpaquePixelsOnly)
{
    Build(PICTURE);
    struct Case {
        int x, y;
        Lines reached;
    } cases[] = {
        {30, 30, {}},               // opaque: the picture keeps it from the probe under it
        {60, 60, {"under:down"}},   // the hole lets it through
        {115, 115, {"child:down"}}, // a child outside the picture is asked first
        {300, 300, {"under:down"}}, // beside the picture
        {30, 30, {}},               // the capture was given back on release
    };
    for (const Case& c : cases)
        EXPECT_EQ(Click(c.x, c.y), c.reached) << c.x << "," << c.y;

    ProbeLog().clear();
    root->Draw();
    // The picture at its corner, its child over it; the probe under it first.
    EXPECT_EQ(Only(":draw"), (Lines{"under:draw", "picture:draw at 10,10", "child:draw"}));
}

// The probe "before" stands ahead of the glass and so still gets its presses and the key; the
// glass then stops the key before "under".
TEST_F(TextureAndGlassControlsTest, AGlassTakesEveryPressAndKeyThatReachesIt)
{
    Build("<ProbeControl name=\"before\"><area x=\"0\" y=\"0\" width=\"50\" height=\"50\"/></ProbeControl>"
          "<ZGlassControl/>");
    EXPECT_EQ(Click(10, 10), Lines{"before:down"});
    EXPECT_EQ(Click(200, 200), Lines{});
    EXPECT_EQ(Key(), Lines{"before:key 65"});
}

TEST_F(TextureAndGlassControlsTest, AMaskedGlassLetsPressesThroughItsHolesButNoKeys)
{
    Build("<MaskZGlassControl><texture textureId=\"shape\"/></MaskZGlassControl>");
    EXPECT_EQ(Click(50, 50), Lines{"under:down"});
    EXPECT_EQ(Click(20, 20), Lines{});
    EXPECT_EQ(Key(), Lines{});
    // The last click was on an opaque pixel; this puts the mouse over the hole, to show that the
    // key is held back there too.
    root->OnMouseMove(50, 50);
    EXPECT_EQ(Key(), Lines{});
}

TEST_F(TextureAndGlassControlsTest, AMessageGlassSendsOncePerPressAndOnKeysWhenAsked)
{
    RecordingReceiver recorder("Recorder", heard);
    for (bool interceptKeyDown : {true, false}) {
        heard.clear();
        Build(std::string("<MessageZGlassControl interceptKeyDown=\"") + (interceptKeyDown ? "true" : "false") +
              "\"><message receiver=\"Recorder\" value=\"clicked\"/></MessageZGlassControl>");
        EXPECT_EQ(Click(70, 70), Lines{});
        EXPECT_EQ(heard, Lines{"Recorder:clicked"});
        EXPECT_EQ(Key(), Lines{}) << "the key is swallowed either way";
        // One message came from the click, whose release adds none; the key adds a second only
        // when interceptKeyDown is true.
        EXPECT_EQ(heard.size(), interceptKeyDown ? 2u : 1u);
    }
}

// The update times add up: after 0.2 + 0.2 = 0.4 nothing has been sent, while 0.25 + 0.25, exactly
// 0.5 in floating point, is enough. Steps after that send nothing more.
TEST_F(TextureAndGlassControlsTest, DarkeningSendsItsMessageOnceWhenDark)
{
    RecordingReceiver recorder("Recorder", heard);
    struct Case {
        std::vector<float> steps;
        std::vector<size_t> heardAfter;
    } cases[] = {
        {{0.6f, 0.5f, 0.1f}, {1, 1, 1}},
        {{0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 1, 1}},
        {{0.25f, 0.25f, 0.25f}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        heard.clear();
        // Each case needs a new control, because a fade that has sent its message doesn't send it
        // again.
        Build("<DarkeningControl><message receiver=\"Recorder\" value=\"dark\"/></DarkeningControl>");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            root->Update(c.steps[i]);
            EXPECT_EQ(heard.size(), c.heardAfter[i]) << "after step " << i;
        }
        // Fades let the mouse through.
        EXPECT_EQ(Click(20, 20), Lines{"under:down"});
    }
    EXPECT_EQ(heard.back(), "Recorder:dark");
}

} // namespace

} // namespace CZ_TEST_FILE
