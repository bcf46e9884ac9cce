// The working watch's face as the game's tree paints it: the painted watch
// and the time in the tree's own font, placed as the watch writes it; and the
// watch itself in every mode, with the game's titles, over that face.
#include "ClockSamples.h"
#include "LevelPanelData.h"
#include "game/app/messages/MessageServer.h"
#include "game/core/text/Float.h"
#include "game/hiddenobject/clock/ISpyClockControl.h"
#include "game/hiddenobject/clock/LevelPanelControls.h"
#include "game/hiddenobject/field/ModeDouble.h"
#include "game/media/PngWriter.h"
#include "game/media/fonts/BitmapFont.h"
#include "game/media/render/DrawnShapes.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/RenderDeviceInside.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::string BUILT = CZ_BUILT_GAME_DATA_DIR;
const std::string GAME = CZ_GAME_DATA_DIR;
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
// Fewer pixels than this bright on the dial: no marks to measure against (the
// four painted marks light some twenty each).
constexpr int MARKED = 50;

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

    // The painted watch alone, centred where the working watch settles.
    Frame DrawFace()
    {
        UsingPointer<Texture> watch = GetResourceManager().GetTexture(WATCH);
        EXPECT_TRUE(watch != NULL);
        if (watch == NULL)
            return Frame();
        const Rect size = watch->GetRect();
        return DrawFrame([&] {
            device.PushMatrix();
            device.Translate(float(CENTRE.x), float(CENTRE.y), 0);
            watch->Draw(-(size.width / 2), -(size.height / 2));
            device.PopMatrix();
        });
    }

    static bool OnAMark(const Frame& face, int x, int y)
    {
        return OnTheDial(x, y) && Brightness(face.Scene(x, y)) > MARK_BRIGHTNESS;
    }

    // The pixels of the dial's marks: a face without them proves nothing.
    static int MarkPixels(const Frame& face)
    {
        int marks = 0;
        for (int y = CENTRE.y - WATCH_RADIUS; y <= CENTRE.y + WATCH_RADIUS; ++y)
            for (int x = CENTRE.x - WATCH_RADIUS; x <= CENTRE.x + WATCH_RADIUS; ++x)
                if (OnAMark(face, x, y))
                    ++marks;
        return marks;
    }

    // With CZ_LEVEL_SHOTS naming a folder, the watch around its centre is kept
    // there, four times its size, to look at.
    static void KeepCloseUp(const Frame& frame, const std::string& name)
    {
        const char* shots = std::getenv("CZ_LEVEL_SHOTS");
        if (shots == nullptr)
            return;
        constexpr int MAGNIFIED = 4;
        const int side = 2 * WATCH_RADIUS + 8;
        pictures::PngSpec spec{side * MAGNIFIED, side * MAGNIFIED, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, -1};
        for (int row = 0; row < side * MAGNIFIED; ++row)
            for (int column = 0; column < side * MAGNIFIED; ++column) {
                std::uint32_t p =
                    frame.Scene(CENTRE.x - side / 2 + column / MAGNIFIED, CENTRE.y + side / 2 - row / MAGNIFIED);
                spec.samples.insert(spec.samples.end(), {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
            }
        pictures::WritePng(std::string(shots) + "/" + name + ".png", spec);
    }
};

// The working watch as a level shows it: the painted watch with its icons and
// glass left out (they hold no words), the game's titles of the modes and the
// level's font for the title and the time. The resource manager and the
// device's fonts are the test program's for the whole run: the game's titles
// are taken in after the manager is emptied and go with it again at the end,
// and the fonts the other tests know under the watch's names come back.
class ClockLabelsTest : public ClockFaceTest {
protected:
    void SetUp() override
    {
        ClockFaceTest::SetUp();
        GetResourceManager().Clear();
        GetResourceManager().LoadText(GAME + "/LevelRoadText.xml");
        registered["ispy_watch"] = registered[WATCH];
        GetResourceManager().RegisterTexturePath("ispy_watch", registered["ispy_watch"]);
        GetResourceManager().RegisterTexturePath(WATCH, registered[WATCH]);
        for (const char* name : {"ispy_watch_shadow", "ispy_watch_blik", "icon_deep_diving", "icon_collector",
                                 "icon_diver", "icon_gold"}) {
            AddPicture(name, 8, 8, 0x00000000u);
            AddPicture(std::string(name) + "_small", 8, 8, 0x00000000u);
        }
        auto& fonts = RenderDeviceInside::Fonts(device);
        for (const char* name : {"name_of_level", "timer"}) {
            if (fonts.count(name) != 0)
                held.insert(fonts.extract(name));
            device.AddFontAlias(name, TIME_FONT);
        }
        RegisterLevelPanelControls();
        LoadClockThresholds();
        LoadClockSamples();
    }

    void TearDown() override
    {
        PermanentStorage::SetLocalBool("IsRelaxedMode", false);
        auto& fonts = RenderDeviceInside::Fonts(device);
        for (const char* name : {"name_of_level", "timer"})
            fonts.erase(name);
        while (!held.empty())
            fonts.insert(held.extract(held.begin()));
        GetResourceManager().Clear();
        ClockFaceTest::TearDown();
    }

    ModeDouble mode;
    std::map<std::string, DeviceFont> held;
};

} // namespace

// Every text a mode puts on the working watch's dial, as the watch lays it out
// once it has settled: the mode's title in a timed level and (but in a gold
// rush, always timed) in a relaxed one, and the time. No mark of the painted
// dial lies within the box of any of its lines.
TEST_F(ClockLabelsTest, EveryTextAModePutsOnTheDialStandsClearOfItsMarks)
{
    const Frame face = DrawFace();
    EXPECT_GT(MarkPixels(face), MARKED) << "the dial shows its marks";
    struct Case {
        const char* mode;
        bool relaxed;
    };
    const Case cases[] = {{"submersion", false}, {"collector", false}, {"diver", false}, {"goldrush", false},
                          {"submersion", true},  {"collector", true},  {"diver", true}};
    for (const Case& c : cases) {
        mode.mode = c.mode;
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        const std::string label = std::string(c.mode) + (c.relaxed ? " relaxed" : " timed");
        ObjectSmartPointer<Control> watch = Build(ClockXml("small_icon", CENTRE.x, CENTRE.y, "ISpyClockControl"));
        MessageServer::SendMessage("ISpyClockControl",
                                   "show at position " + std::to_string(CENTRE.x) + ":" + std::to_string(CENTRE.y));
        watch->Update(2.1f);
        const std::string title = As<ISpyClockControl>(watch)->GetTitle();
        // The time's widest digits are the other test's; one time stands for them here.
        MessageServer::SendMessage("ISpyClockControl", "Set time to " + Float::ToStoredString(299.0f));
        DrawnShapes::Keep(true);
        const Frame drawn = DrawFrame([&] { watch->Draw(); });
        const std::vector<DrawnShape> shapes = DrawnShapes::Get();
        DrawnShapes::Keep(false);
        std::string words;
        for (const DrawnShape& shape : shapes) {
            if (!shape.isText || shape.alpha <= 0)
                continue;
            words += (words.empty() ? "" : " ") + shape.text;
            const Rect& r = shape.rect;
            int onMarks = 0;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    if (OnAMark(face, x, y))
                        ++onMarks;
            EXPECT_EQ(onMarks, 0) << label << ": \"" << shape.text << "\" at " << r.x - CENTRE.x << ","
                                  << r.y - CENTRE.y << " " << r.width << "x" << r.height
                                  << " from the centre stands on the dial's marks";
        }
        EXPECT_NE(words.find(title.substr(0, title.find(' '))), std::string::npos)
            << label << ": the title \"" << title << "\" is drawn (" << words << ")";
        KeepCloseUp(drawn, "clock_title_" + std::string(c.mode) + (c.relaxed ? "_relaxed" : "_timed"));
    }
}

// The watch writes the time above its centre; the painted dial keeps its
// marks out of the way of every digit, of the widest time too.
TEST_F(ClockFaceTest, NoDigitOfTheTimeStandsOnAMarkOfTheDial)
{
    UsingPointer<Texture> watch = GetResourceManager().GetTexture(WATCH);
    ASSERT_TRUE(watch != NULL);
    const Frame face = DrawFace();
    EXPECT_GT(MarkPixels(face), MARKED) << "the dial shows its marks";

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
