#include "ItemLevelFixture.h"

#include "game/hiddenobject/items/ISpyItem.h"
#include "game/media/PngWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace CZ_TEST_FILE {

namespace {

const std::uint32_t GREY = 0xFF808080u;

int Red(std::uint32_t c) { return int((c >> 16) & 0xFF); }
int Green(std::uint32_t c) { return int((c >> 8) & 0xFF); }
int Blue(std::uint32_t c) { return int(c & 0xFF); }

// The frame as a PNG, for a person to look at.
void SaveFrame(const Frame& frame, const std::string& path)
{
    pictures::PngSpec spec{frame.width, frame.height, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, -1};
    for (int row = 0; row < frame.height; ++row)
        for (int column = 0; column < frame.width; ++column) {
            std::uint32_t c = frame.Rgb(column, row);
            spec.samples.insert(spec.samples.end(), {Red(c), Green(c), Blue(c)});
        }
    pictures::WritePng(path, spec);
}

} // namespace

// A grey square of 40 x 40 placed upright at (400, 300), drawn plain and
// with the gold shine at several phases.
class ItemDrawTest : public ItemLevelTest {
public:
    ~ItemDrawTest() noexcept override {}

protected:
    void SetUp() override
    {
        ItemLevelTest::SetUp();
        // The level's pearl texture becomes the grey square.
        WritePicture("levels/pictures/pearl.png", 40, 40, [](int, int) { return GREY; });
        PermanentStorage::SetLocalString("CurrentMode", "submersion");
        ASSERT_EQ(FailureOfLevel("<picture x='400' y='300' angle='0' xZoom='1' yZoom='1' enabled='true' "
                                 "color='#FFFFFF' alpha='255' objectId='square' textureId='pearl'/>"),
                  "");
        square = Item("square");
    }

    void TearDown() override
    {
        square = ObjectWeakPointer<ISpyItem>();
        ItemLevelTest::TearDown();
    }

    Frame DrawSquare()
    {
        Frame frame;
        Run([&] {
            StartFrame();
            items->Draw();
            frame = FinishFrame();
        });
        // SAVE_ITEM_FRAMES names a folder to keep the frames in.
        if (const char* keep = std::getenv("SAVE_ITEM_FRAMES"))
            SaveFrame(frame, std::string(keep) + "/shine" + std::to_string(saved++) + ".png");
        return frame;
    }

    ObjectWeakPointer<ISpyItem> square;
    int saved = 0;
};

TEST_F(ItemDrawTest, TheShineLaysAGoldBandOverThePictureAndSwellsIt)
{
    Frame plain = DrawSquare();
    ASSERT_EQ(plain.width, 800);
    // Scene points near the picture's corners (y up): (0, 0) of the texture
    // lies at the lower left, (39, 0) at the lower right.
    const int lowerLeft[2] = {382, 282};
    const int lowerRight[2] = {417, 282};
    const int upperLeft[2] = {382, 317};
    EXPECT_TRUE(Near(plain.Scene(400, 300), GREY, 2));
    EXPECT_TRUE(Near(plain.Scene(lowerLeft[0], lowerLeft[1]), GREY, 2));
    EXPECT_EQ(plain.Scene(422, 300), 0u) << "outside the picture";

    // At phase 0 the band lies off the picture and the picture keeps its size.
    square->SetShine(0);
    Frame before = DrawSquare();
    EXPECT_TRUE(Near(before.Scene(400, 300), GREY, 2));
    EXPECT_TRUE(Near(before.Scene(lowerLeft[0], lowerLeft[1]), GREY, 2));
    EXPECT_EQ(before.Scene(422, 300), 0u);

    // Half way the band's middle runs through the corners (0, 0) and (39, 39):
    // full gold added there, half at the other two, and nothing blue at full.
    square->SetShine(0.5f);
    Frame half = DrawSquare();
    std::uint32_t gold = half.Scene(lowerLeft[0], lowerLeft[1]);
    EXPECT_GE(Red(gold), 0xF0) << std::hex << gold;
    EXPECT_GE(Green(gold), 0xC8) << std::hex << gold;
    EXPECT_NEAR(Blue(gold), 0x80, 8) << std::hex << gold;
    std::uint32_t partial = half.Scene(lowerRight[0], lowerRight[1]);
    EXPECT_GT(Red(partial), 0xB0) << std::hex << partial;
    EXPECT_LT(Red(partial), Red(gold)) << std::hex << partial;
    EXPECT_LT(Green(partial), Green(gold)) << std::hex << partial;
    EXPECT_GT(Green(half.Scene(400, 300)), 0x90) << "the band crosses the middle";
    EXPECT_TRUE(Near(half.Scene(422, 300), 0, 0)) << "at its own size";
    EXPECT_GT(Red(half.Scene(upperLeft[0], upperLeft[1])), 0xB0);

    // At phase 0.3 the picture is drawn at 1.1 times its size: 44 wide.
    square->SetShine(0.3f);
    Frame swollen = DrawSquare();
    EXPECT_NE(swollen.Scene(421, 300), 0u) << "the picture reaches beyond its own edge";
    EXPECT_EQ(swollen.Scene(424, 300), 0u);

    // The band crosses from the corner nearest the line y = x + 1000, the
    // upper left, to the farthest, the lower right.
    square->SetShine(1.0f / 3);
    Frame early = DrawSquare();
    square->SetShine(2.0f / 3);
    Frame late = DrawSquare();
    EXPECT_GT(Green(early.Scene(upperLeft[0], upperLeft[1])), Green(late.Scene(upperLeft[0], upperLeft[1])));
    EXPECT_LT(Green(early.Scene(lowerRight[0], lowerRight[1])), Green(late.Scene(lowerRight[0], lowerRight[1])));
}

// Pictures earlier in the level file lie over later ones, as the visibility
// cache counts them: a thing listed before the scene shows on it, and a
// thing listed after the scene is hidden behind it.
TEST_F(ItemDrawTest, EarlierPicturesCoverLaterOnes)
{
    constexpr std::uint32_t RED = 0xFFFF0000u;
    WritePicture("levels/pictures/stone.png", 200, 200, [](int, int) { return RED; });
    ASSERT_EQ(FailureOfLevel("<picture x='400' y='300' angle='0' xZoom='1' yZoom='1' enabled='true' color='#FFFFFF' "
                             "alpha='255' objectId='square' textureId='pearl'/>"
                             "<picture x='400' y='300' angle='0' xZoom='1' yZoom='1' enabled='false' color='#FFFFFF' "
                             "alpha='255' objectId='scene' textureId='stone'/>"
                             "<picture x='450' y='300' angle='0' xZoom='1' yZoom='1' enabled='true' color='#FFFFFF' "
                             "alpha='255' objectId='behind' textureId='pearl'/>"),
              "");
    Frame frame = DrawSquare();
    EXPECT_TRUE(Near(frame.Scene(400, 300), GREY, 2)) << std::hex << frame.Scene(400, 300);
    EXPECT_TRUE(Near(frame.Scene(460, 300), RED, 2)) << std::hex << frame.Scene(460, 300);
    EXPECT_TRUE(Near(frame.Scene(350, 350), RED, 2)) << "the scene around the thing";
}

} // namespace CZ_TEST_FILE
