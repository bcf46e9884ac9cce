#include "ShopFixture.h"
#include "support/RenderDeviceInside.h"

#include "game/core/text/Float.h"
#include "game/media/PictureWriters.h"
#include "game/media/fonts/BitmapFont.h"
#include "support/Failures.h"

#include <algorithm>

namespace CZ_TEST_FILE {

namespace {

// The amounts' font: digit d a white box 4 + 2d wide, 16 high.
void AddDigitFont()
{
    if (GetRenderDevice().HasFont("shop_digits"))
        return;
    static TempDir fontFolder;
    pictures::PngSpec spec{64, 64, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
    spec.samples.assign(std::size_t(64) * 64 * 4, 255);
    pictures::WritePng(fontFolder.File("shop_digits.png"), spec);
    std::string text = "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = 10\n";
    for (int d = 0; d < 10; ++d)
        text += "char = " + std::to_string('0' + d) + "; A = 0; B = " + std::to_string(4 + 2 * d) +
                "; C = 0; x = 0; y = 11; \n";
    TempDir::Write(fontFolder.File("shop_digits.txt"), text);
    BitmapFont font("shop_digits", 1, -1, fontFolder.Folder());
    GetRenderDevice().AddFont(font);
}

// The left edge of visible slot i, in the scene.
int SlotLeft(int slot) { return shop::STRIP.x + ButtonList::FIRST_SLOT_X + slot * shop::STEP; }

bool IsBlueSlot(std::uint32_t rgb) { return (rgb & 0xFF) > 0x70 && ((rgb >> 16) & 0xFF) < 0xA0; }
bool IsSandSlot(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 0xA0 && (rgb & 0xFF) < 0xB0; }
bool IsGreenMark(std::uint32_t rgb)
{
    return ((rgb >> 8) & 0xFF) > 0x80 && ((rgb >> 16) & 0xFF) < 0x50 && (rgb & 0xFF) < 0x70;
}

class ShopStripTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        AddDigitFont();
        RenderDeviceInside::Fonts(GetRenderDevice()).erase("russian");
        GetRenderDevice().AddFontAlias("russian", "shop_digits");
    }

    void TearDown() override
    {
        RenderDeviceInside::Fonts(GetRenderDevice()).erase("russian");
        GetRenderDevice().AddFontAlias("russian", "money23");
        ShopTest::TearDown();
    }

    Frame DrawPanel()
    {
        return DrawFrame([&] { panel->Draw(); });
    }

    // The width of the run of white pixels through the point's row around it.
    static int WhiteRun(const Frame& frame, int x, int y)
    {
        int run = 0;
        for (int at = x - 20; at < x + 20; ++at)
            if (frame.Scene(at, y) == WHITE)
                ++run;
        return run;
    }
};

} // namespace

// Fish slots show their amounts centred in the amounts' font; the slot under
// the pointer is raised: lifted up and left, with a half-black shadow to the
// lower right where the plain slot's own right edge was.
TEST_F(ShopStripTest, SlotsDrawnNormalAndRaisedWithTheirAmounts)
{
    BuildPanel();
    SetTab(SHOP_FISH);
    Panel().Update(0.0f);
    Frame plain = DrawPanel();
    int left = SlotLeft(0);
    int bottom = shop::STRIP.y;
    EXPECT_TRUE(IsBlueSlot(plain.Scene(left + 77, bottom + 40))) << std::hex << plain.Scene(left + 77, bottom + 40);
    EXPECT_FALSE(IsBlueSlot(plain.Scene(left - 1, bottom + 60)));
    // Two of Fish2, none of Fish3, one of Fish4: digit boxes 8, 4 and 6 wide.
    const int widths[] = {8, 4, 6};
    for (int slot : {0, 1, 2})
        EXPECT_EQ(WhiteRun(plain, SlotLeft(slot) + shop::SLOT_WIDTH / 2, bottom + 7 + 8), widths[slot]) << slot;

    MoveTo(SlotMiddle(0).x + 20, SlotMiddle(0).y);
    Panel().Update(0.0f);
    ASSERT_EQ(Strip().GetHovered(), 0);
    Frame raised = DrawPanel();
    std::uint32_t shadow = raised.Scene(left + 78, bottom + 10);
    std::uint32_t under = plain.Scene(left + 81, bottom + 10);
    EXPECT_FALSE(IsBlueSlot(shadow)) << std::hex << shadow;
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((shadow >> shift) & 0xFF), int((under >> shift) & 0xFF) / 2, 4)
            << std::hex << shadow << " " << under;
    EXPECT_TRUE(IsBlueSlot(raised.Scene(left - 1, bottom + 60))) << std::hex << raised.Scene(left - 1, bottom + 60);
    // The amount moves with the slot: 4 up, 4 left.
    EXPECT_EQ(WhiteRun(raised, left - 4 + shop::SLOT_WIDTH / 2, bottom + 11 + 8), 8);
    // The next slot stays plain.
    EXPECT_TRUE(IsBlueSlot(raised.Scene(SlotLeft(1) + 77, bottom + 40)));
}

// A device already bought carries the green mark over its corner.
TEST_F(ShopStripTest, ABoughtDeviceShowsItsMark)
{
    PermanentStorage::SetLocalInt("1 AquaFilter", 1);
    BuildPanel();
    SetTab(SHOP_COMFORT);
    Frame frame = DrawPanel();
    int bottom = shop::STRIP.y;
    std::uint32_t bought = frame.Scene(SlotLeft(1) + 7, bottom + 12);
    std::uint32_t notBought = frame.Scene(SlotLeft(0) + 7, bottom + 12);
    EXPECT_TRUE(IsGreenMark(bought)) << std::hex << bought;
    EXPECT_TRUE(IsSandSlot(notBought)) << std::hex << notBought;
}

// Hovering an item sends its hint to its tab's indicator at once; moving on
// towards the next item keeps the hint for a second's grace, after which all
// the indicators are cleared.
TEST_F(ShopStripTest, TheHoverHintAndItsGrace)
{
    BuildPanel();
    SetTab(SHOP_FISH);
    heard.clear();
    MoveTo(SlotMiddle(0).x + 20, SlotMiddle(0).y);
    Panel().Update(0.0f);
    EXPECT_EQ(HeardBy("FishIndicator"), Lines{"hint value add " + Float::ToStoredString(300.0f / 2200 / 2)});
    EXPECT_EQ(sounds->Heard(), Lines{"over_shop_icon"});
    // Into the gap before the next slot, moving right.
    MoveTo(SlotLeft(1) - 1, SlotMiddle(0).y);
    Panel().Update(0.0f);
    ASSERT_EQ(Strip().GetHovered(), -1);
    Panel().Update(0.9f);
    EXPECT_EQ(HeardBy("FishIndicator"), Lines{});
    Panel().Update(0.2f);
    EXPECT_EQ(HeardBy("FishIndicator"), Lines{"hint value add " + Float::ToStoredString(0.0f)});
    EXPECT_EQ(HeardBy("ComfortIndicator"), Lines{"hint value add " + Float::ToStoredString(0.0f)});
    EXPECT_EQ(HeardBy("BeautyIndicator"), Lines{"hint value add " + Float::ToStoredString(0.0f)});
}

// The balloon is the template "ShopItemDescription" with the item's name,
// description and price controls placed by their lines, and its size, stars
// and price defined for the screen that shows it; a bought device shows
// "Upgraded" and no stars or price.
TEST_F(ShopStripTest, TheDescriptionBalloonFromItsTemplate)
{
    PermanentStorage::SetLocalInt("1 AquaFilter", 1);
    BuildPanel();
    SetTab(SHOP_FISH);
    heard.clear();
    shop::BalloonKeeper* keeper = balloon.get();
    keeper->said.clear();
    MoveTo(SlotMiddle(0).x + 20, SlotMiddle(0).y);
    Panel().Update(0.0f);
    const int line = 16;
    // Name (1 line) + 30, description (2 lines) + 15, price (1 line) + 10, stars + 36.
    int height = line + 30 + 2 * line + 15 + line + 10 + 36;
    EXPECT_EQ(keeper->said,
              (Lines{"clear children list", "template tavo-template", "defineText [stars] 2",
                     "defineText [height] " + std::to_string(height - 10), "defineText [width] 230",
                     "defineText [cost] 300", "defineText [priceFont] price_gold", "create top instance"}));
    ASSERT_TRUE(keeper->tree != NULL);
    // The template's own root: the balloon control that sizes itself to the texts.
    EXPECT_EQ(keeper->tree->NameRef(), "DescriptionControl");
    // Each text control stands where its position puts it, as any control does.
    std::vector<std::string> placed;
    for (ObjectWeakPointer<XmlElement> c = keeper->tree->GetFirstChildElement("children")->GetFirstChildElement();
         c != NULL; c = c->GetNextElement()) {
        ObjectWeakPointer<XmlElement> at = c->GetFirstChildElement("position");
        ASSERT_TRUE(at != NULL) << c->GetStringAttribute("fontName");
        placed.push_back(c->GetStringAttribute("fontName") + " " + at->GetStringAttribute("x") + "," +
                         at->GetStringAttribute("y"));
    }
    EXPECT_EQ(placed, (Lines{"name_of_items 128," + std::to_string(height - 20),
                             "tutorial 128," + std::to_string(height - line - 30), "price_gold 128,38"}));
    EXPECT_FALSE(TemplateLib::IsTemplateRegistered("tavo-template"));
    EXPECT_EQ(HeardBy("Description"), (Lines{"hide", "fast", "show", "fast"}));

    SetTab(SHOP_COMFORT);
    keeper->said.clear();
    MoveTo(SlotMiddle(0).x + 20, SlotMiddle(0).y);
    Panel().Update(0.0f);
    MoveTo(SlotMiddle(1).x + 20, SlotMiddle(1).y);
    Panel().Update(0.0f);
    ASSERT_EQ(Strip().GetHovered(), 1);
    Lines last(keeper->said.end() - 5, keeper->said.end());
    EXPECT_EQ(last, (Lines{"template tavo-template", "defineText [stars] -1",
                           "defineText [height] " + std::to_string(line + 30 + line + 24 - 10),
                           "defineText [width] 230", "create top instance"}));
}

// On a screen without a "Description" receiver the balloon waits 0.13 s
// after the hover, and again after each slide of the strip; while the strip
// slides none is shown.
TEST_F(ShopStripTest, WithoutADescriptionReceiverTheBalloonWaits)
{
    DropListener("Description");
    BuildPanel();
    SetTab(SHOP_FISH);
    balloon->said.clear();
    MoveTo(SlotMiddle(1).x + 20, SlotMiddle(1).y);
    Panel().Update(0.0f);
    Panel().Update(0.12f);
    EXPECT_EQ(balloon->said, Lines{});
    Panel().Update(0.02f);
    ASSERT_FALSE(balloon->said.empty());
    EXPECT_EQ(balloon->said.back(), "create top instance");
    EXPECT_EQ(std::count(balloon->said.begin(), balloon->said.end(), "defineText [cost] 500"), 1);

    balloon->said.clear();
    Panel().ReceiveMessage("right");
    Panel().ReceiveMessage("stop");
    Panel().Update(0.1f);
    EXPECT_EQ(balloon->said, Lines{}) << "sliding";
    Panel().Update(0.11f);
    EXPECT_EQ(balloon->said, Lines{}) << "the slide ended just now";
    Panel().Update(0.14f);
    EXPECT_EQ(std::count(balloon->said.begin(), balloon->said.end(), "create top instance"), 1);
}

// A press on a decoration takes it when the money covers it, and the strip
// then leaves its icon out; too little money answers with the dialog and
// the refusal's sound.
TEST_F(ShopStripTest, ABeautyItemIsTakenOnlyWithTheMoneyForIt)
{
    shop::ResetPlayer(300);
    BuildPanel();
    Panel().Update(0.0f);
    ASSERT_EQ(Tab(), SHOP_BEAUTY);
    sounds->Heard();
    MoveTo(SlotMiddle(1).x + 20, SlotMiddle(1).y);
    Press();
    EXPECT_EQ(Strip().GetTaken(), 1);
    EXPECT_EQ(Strip().GetPressed(), 1);
    // The item goes with the pointer over the panel (out of it, the tank
    // takes it); its slot shows the bare background.
    const Point carried(500, 104);
    MoveTo(carried.x, carried.y, true);
    Frame dragging = DrawPanel();
    Point icon = SlotMiddle(1);
    EXPECT_TRUE(IsSandSlot(dragging.Scene(icon.x, icon.y))) << std::hex << dragging.Scene(icon.x, icon.y);
    std::uint32_t stone = dragging.Scene(carried.x, carried.y);
    EXPECT_NEAR(int((stone >> 16) & 0xFF), 0x80, 0x30) << std::hex << stone;
    EXPECT_NEAR(int(stone & 0xFF), 0x90, 0x30) << std::hex << stone;
    Release();
    Strip().ClearTaken();
    MoveTo(SlotMiddle(3).x + 20, SlotMiddle(3).y);
    heard.clear();
    Press();
    EXPECT_EQ(Strip().GetTaken(), -1);
    EXPECT_EQ(HeardBy("NotEnouthMoney"),
              (Lines{"clear children list", "template NotEnouthMoneyTemplate", "create top instance"}));
    EXPECT_EQ(sounds->Heard(), (Lines{"beauty_take", "not_allow"}));
    Release();
}

// The guide picture fades in with the balloon; moving on towards the next
// item it stays half a second before it fades, leaving the strip it fades at
// once; coming back while it fades turns the fade round from where it is.
TEST_F(ShopStripTest, TheGuidePictureFadesInAndOut)
{
    // The panel higher up, so that the guide below it is on the screen.
    const int lift = 300;
    BuildPanel(PanelText({{"<messageReceiver", "<position x=\"0\" y=\"300\"/><messageReceiver"}}));
    SetTab(SHOP_BEAUTY);
    // A point of the circle, (20, -110) of the panel, left of the guide.
    const Point circle(20 + 10, lift - 110 + 45);
    auto moveTo = [&](int x, int y) {
        MoveTo(x, y + lift);
        Panel().Update(0.0f);
    };
    const Point away(SlotMiddle(0).x, SlotMiddle(0).y + 200);
    Frame before = DrawPanel();
    moveTo(SlotMiddle(0).x + 20, SlotMiddle(0).y);
    EXPECT_EQ(Strip().GetGuideState(), ButtonList::GUIDE_FADING_IN);
    EXPECT_FLOAT_EQ(Strip().GetGuideTimer(), ButtonList::FADE_TIME);
    Panel().Update(0.14f);
    EXPECT_EQ(Strip().GetGuideState(), ButtonList::GUIDE_SHOWN);
    Frame shown = DrawPanel();
    std::uint32_t lit = shown.Scene(circle.x, circle.y);
    EXPECT_NE(lit, before.Scene(circle.x, circle.y));
    EXPECT_GT(lit & 0xFF, 0x80u) << std::hex << lit;

    // Into the gap towards the next item: held for half a second.
    moveTo(SlotLeft(1) - 1, SlotMiddle(0).y);
    EXPECT_EQ(Strip().GetGuideState(), ButtonList::GUIDE_FADING_OUT);
    Panel().Update(0.45f);
    EXPECT_EQ(DrawPanel().Scene(circle.x, circle.y), lit) << "still held";
    moveTo(SlotMiddle(1).x + 20, SlotMiddle(1).y);
    EXPECT_EQ(DrawPanel().Scene(circle.x, circle.y), lit);

    // Off the strip: fading at once.
    moveTo(away.x, away.y);
    EXPECT_EQ(Strip().GetGuideState(), ButtonList::GUIDE_FADING_OUT);
    EXPECT_LE(Strip().GetGuideTimer(), ButtonList::FADE_TIME);
    Panel().Update(0.05f);
    float left = Strip().GetGuideTimer();
    // Back on an item: fading in from the same alpha.
    moveTo(SlotMiddle(1).x + 20, SlotMiddle(1).y);
    EXPECT_EQ(Strip().GetGuideState(), ButtonList::GUIDE_FADING_IN);
    EXPECT_NEAR(Strip().GetGuideTimer(), ButtonList::FADE_TIME - left, 1e-4f);
    Panel().Update(0.2f);
    moveTo(away.x, away.y);
    Panel().Update(0.14f);
    EXPECT_EQ(Strip().GetGuideState(), ButtonList::GUIDE_HIDDEN);
    EXPECT_EQ(DrawPanel().Scene(circle.x, circle.y), before.Scene(circle.x, circle.y));
}

} // namespace CZ_TEST_FILE
