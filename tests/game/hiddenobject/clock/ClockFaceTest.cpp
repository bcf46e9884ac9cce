// The working watch's face as the game's tree paints it: the painted watch
// and the time in the tree's own font, placed as the watch writes it.
#include "game/hiddenobject/clock/ISpyClockControl.h"
#include "game/media/PngWriter.h"
#include "game/media/fonts/BitmapFont.h"
#include "game/widgets/GameWidgetFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace CZ_TEST_FILE {

namespace {

const std::string BUILT = CZ_BUILT_GAME_DATA_DIR;
// The font the tree's "timer" stands for, and the watch under a name of the test's own.
const char* const TIME_FONT = "level_text";
const char* const WATCH = "painted ispy_watch";
const Point CENTRE(400, 300);
constexpr int WATCH_RADIUS = 48;
constexpr int CENTRED = 2;
// Within this share of the radius lies the dial; its brass rim outside.
constexpr float DIAL = 0.88f;
// The three channels summed: the dial stays below 220, its pale marks above
// this; a digit lights its pixels above the black around it.
constexpr int MARK_BRIGHTNESS = 330;
constexpr int DIGIT_BRIGHTNESS = 96;

int Brightness(std::uint32_t rgb) { return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF); }

class ClockFaceTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        registered[WATCH] = TextureFactory(Description({{"path", BUILT + "/textures/level/ispy_watch.png"},
                                                        {"upload", "always"},
                                                        {"storage", "disk-preload"},
                                                        {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath(WATCH, registered[WATCH]);
        if (!device.HasFont(TIME_FONT))
            device.AddFont(BitmapFont(TIME_FONT, 0, -1, BUILT + "/local/English/fonts/"));
    }

    // Whether a scene point lies on the dial, inside the rim.
    static bool OnTheDial(int x, int y)
    {
        return std::hypot(float(x - CENTRE.x), float(y - CENTRE.y)) < DIAL * float(WATCH_RADIUS);
    }
};

} // namespace

// The watch writes the time above its centre; the painted dial keeps its
// marks out of the way of every digit, of the widest time too.
TEST_F(ClockFaceTest, NoDigitOfTheTimeStandsOnAMarkOfTheDial)
{
    UsingPointer<Texture> watch = GetResourceManager().GetTexture(WATCH);
    ASSERT_TRUE(watch != NULL);
    const Rect size = watch->GetRect();
    Frame face = DrawFrame([&] {
        device.PushMatrix();
        device.Translate(float(CENTRE.x), float(CENTRE.y), 0);
        watch->Draw(-(size.width / 2), -(size.height / 2));
        device.PopMatrix();
    });
    int marks = 0;
    for (int y = CENTRE.y - WATCH_RADIUS; y <= CENTRE.y + WATCH_RADIUS; ++y)
        for (int x = CENTRE.x - WATCH_RADIUS; x <= CENTRE.x + WATCH_RADIUS; ++x)
            if (OnTheDial(x, y) && Brightness(face.Scene(x, y)) > MARK_BRIGHTNESS)
                ++marks;
    EXPECT_GT(marks, 100) << "the dial shows its marks";

    for (const char* time : {"4:59", "2:00", "10:00", "0:07"}) {
        Frame digits = DrawFrame([&] {
            device.PushMatrix();
            device.Translate(float(CENTRE.x), float(CENTRE.y) + ISpyClockControl::TIME_RISE, 0);
            device.SetFont(TIME_FONT);
            device.DrawString(FPoint(0, 0), time, 1, CENTRED, true);
            device.PopMatrix();
        });
        int lit = 0, onMarks = 0;
        for (int y = CENTRE.y - WATCH_RADIUS; y <= CENTRE.y + WATCH_RADIUS; ++y)
            for (int x = CENTRE.x - WATCH_RADIUS; x <= CENTRE.x + WATCH_RADIUS; ++x) {
                if (Brightness(digits.Scene(x, y)) <= DIGIT_BRIGHTNESS)
                    continue;
                ++lit;
                if (OnTheDial(x, y) && Brightness(face.Scene(x, y)) > MARK_BRIGHTNESS)
                    ++onMarks;
            }
        // With CZ_LEVEL_SHOTS naming a folder, the face with the time is kept there to look at.
        if (const char* shots = std::getenv("CZ_LEVEL_SHOTS")) {
            pictures::PngSpec spec{face.width, face.height, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, -1};
            for (std::size_t i = 0; i < face.pixels.size(); ++i) {
                std::uint32_t pixel =
                    Brightness(digits.pixels[i] & 0xFFFFFFu) > DIGIT_BRIGHTNESS ? digits.pixels[i] : face.pixels[i];
                spec.samples.insert(spec.samples.end(),
                                    {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)});
            }
            std::string name = time;
            std::replace(name.begin(), name.end(), ':', '-');
            pictures::WritePng(std::string(shots) + "/clock_" + name + ".png", spec);
        }
        EXPECT_GT(lit, 50) << time << " is drawn";
        EXPECT_EQ(onMarks, 0) << time << ": digit pixels on the dial's marks";
    }
}

} // namespace CZ_TEST_FILE
