/*
 * Checks a text label that rises, grows and fades: first as a lone effect, then in an effect list
 * that runs out its delay and erases it, and last as made by a control from text messages. Time
 * moves through explicit updates, and drawn frames are read back pixel by pixel at places worked
 * out from a text box of known size. The pixel checks look at the label half way through its life,
 * where alpha and size are full, so plain white and black can be expected.
 */
#include "game/widgets/WidgetFixture.h"
#include "support/RenderDeviceInside.h"

#include "game/app/messages/MessageServer.h"
#include "game/media/particles/LayeredEffectList.h"
#include "game/widgets/panel/FloatingTextEffect.h"
#include "game/widgets/panel/MoneyEffectControl.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

// Where "AB" stands when drawn centred on x with its box's bottom at y, at the scale.
struct TextBox {
    float x, y, scale;

    // Half of the scaled width lies left of x: at x 400 and scale 1.5 the text is 36 wide and
    // starts at 382.
    float Left() const { return x - AB_WIDTH * scale / 2; }
    // Middle of "A" (2..12), of the gap (12..16) and of "B" (16..24).
    int AX() const { return int(Left() + 7 * scale); }
    int GapX() const { return int(Left() + 14 * scale); }
    int BX() const { return int(Left() + 20 * scale); }
    int MiddleY() const { return int(y + 8 * scale); }
    // Heights grow upwards from the box's bottom: for y 310 and scale 1.5 the top is at 334.
    int Top() const { return int(y + 16 * scale); }

    static constexpr int AB_WIDTH = 24;
};

} // namespace

class FloatingTextTest : public WidgetTest {
protected:
    // Whether the text's box at the scale is drawn in white at (x, y), and
    // nothing around it.
    static void ExpectText(const Frame& frame, TextBox box, const std::string& what)
    {
        EXPECT_EQ(frame.Scene(box.AX(), box.MiddleY()), WHITE) << what;
        EXPECT_EQ(frame.Scene(box.GapX(), box.MiddleY()), BLACK) << what;
        EXPECT_EQ(frame.Scene(box.BX(), box.MiddleY()), WHITE) << what;
        // Two pixels above the top and two below the bottom must stay black, which catches a text
        // that is too tall or has not risen as expected.
        EXPECT_EQ(frame.Scene(box.AX(), box.Top() + 2), BLACK) << what;
        EXPECT_EQ(frame.Scene(box.AX(), int(box.y) - 2), BLACK) << what;
    }

    static bool DrawsAnything(const Frame& frame)
    {
        // The highest byte is masked off, so a black pixel counts as nothing drawn whatever that
        // byte holds.
        for (std::uint32_t pixel : frame.pixels)
            if ((pixel & 0xFFFFFFu) != 0)
                return true;
        return false;
    }
};

TEST_F(FloatingTextTest, TheTextRisesGrowsAndFadesOverItsLife)
{
    FloatingTextEffect text(400, 300, "AB", 20, 1, 1.5f, "money23", 1.5f, 0);
    struct Case {
        float p, alpha, scale;
    };
    // Full alpha over the middle half; full size between the first and the
    // last fifth, overshooting a little on the way.
    const Case cases[] = {
        {0.0f, 0.0f, 0.2f}, {0.125f, 0.6328f, 0.7586f},  {0.25f, 1.0f, 1.05625f},    {4.0f / 15, 1.0f, 1.0593f},
        {0.5f, 1.0f, 1.0f}, {11.0f / 15, 1.0f, 1.0593f}, {0.875f, 0.6328f, 0.7586f}, {1.0f, 0.0f, 0.2f},
    };
    // The curves are the same from both ends, as with 0.125 and 0.875. The effect's own scale
    // multiplies the size curve: at 0.25 the result is 1.05625 x 1.5, about 1.584.
    for (const Case& c : cases) {
        EXPECT_NEAR(text.AlphaAt(c.p), c.alpha, 1e-3) << c.p;
        EXPECT_NEAR(text.ScaleAt(c.p), c.scale * 1.5f, 1e-3) << c.p;
    }

    text.Update(0.5f);
    EXPECT_FLOAT_EQ(text.GetRise(), 10);
    Frame middle = DrawFrame([&] { text.Draw(); });
    ExpectText(middle, TextBox{400, 310, 1.5f}, "half way: full size, risen by half");
    // Drawing has to leave the device with the normal blend mode and a single alpha on the stack,
    // or whatever is drawn next would inherit the label's state.
    EXPECT_EQ(device.GetBlendMode(), RenderDevice::BLEND_NORMAL);
    EXPECT_EQ(RenderDeviceInside::AlphaStack(device).size(), 1u);

    // At the end of life alpha is 0, so a finished label that is still drawn leaves no pixel.
    text.Update(0.5f);
    EXPECT_TRUE(text.IsFinished());
    EXPECT_FLOAT_EQ(text.GetRise(), 20);
    EXPECT_FALSE(DrawsAnything(DrawFrame([&] { text.Draw(); })));
}

TEST_F(FloatingTextTest, ADelayedTextWaitsThenRunsItsFullLife)
{
    LayeredEffectList effects;
    // The list's smart pointer owns the effect. The plain pointer serves to look inside and must
    // not be used once the list has erased its entry.
    auto* text = new FloatingTextEffect(200, 100, "AB", 20, 1, 1, "money23", 1.5f, 0.5f);
    effects.emplace_back(1, ObjectSmartPointer<EffectBase>(text));
    for (int step = 0; step < 2; ++step) {
        EXPECT_FALSE(DrawsAnything(DrawFrame([&] { DrawEffects(effects, 1); }))) << step;
        UpdateEffects(effects, 0.25f);
    }
    // Two updates of 0.25 use up the delay of 0.5 exactly, and none of that counts as life. The
    // next 0.5 is therefore half of the life, with a rise of 10 from 100 to 110.
    EXPECT_FLOAT_EQ(text->GetTime(), 0);
    UpdateEffects(effects, 0.5f);
    ExpectText(DrawFrame([&] { DrawEffects(effects, 1); }), TextBox{200, 110, 1}, "half its life after the delay");
    UpdateEffects(effects, 0.5f);
    EXPECT_TRUE(text->IsFinished());
    // The update after the end erases it without moving it on.
    UpdateEffects(effects, 0.5f);
    EXPECT_TRUE(effects.empty());
}

TEST_F(FloatingTextTest, TheGlowTakesOnlyAlphasFromZeroToOne)
{
    FloatingTextEffect text(0, 0, "AB", 20, 1, 1, "money23", 1, 0);
    struct Case {
        float addCoeff;
        bool accepted;
    };
    // Both ends of the range are accepted, and the values just outside them are refused.
    const Case cases[] = {{0.0f, true}, {0.5f, true}, {1.0f, true}, {-0.01f, false}, {1.01f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { text.SetAddCoeff(c.addCoeff); }),
                  c.accepted ? "" : "Assertion failed in FloatingTextEffect.cpp")
            << c.addCoeff;
}

TEST_F(FloatingTextTest, TheMoneyEffectShowsTheLabelAtThePointOfItsMessage)
{
    ObjectSmartPointer<Control> control = Build(
        "<MoneyEffectControl><position x='50' y='50'/><messageReceiver name='Money effect'/></MoneyEffectControl>");
    auto money = ObjectWeakPointer<Control>(control).DynamicCast<MoneyEffectControl>();
    ASSERT_TRUE(money != NULL);

    struct Case {
        const char* message;
        float x, y;
    };
    // "%d" stops at the next comma, so a third one changes nothing.
    const Case cases[] = {{"AB,400,300", 400, 300}, {"AB,120,200,7", 120, 200}, {"AB, 600,-40", 600, -40}};
    for (const Case& c : cases) {
        MessageServer::SendMessage("Money effect", c.message);
        ASSERT_EQ(money->GetEffects().size(), 1u) << c.message;
        control->Update(0.5f);
        Frame frame = DrawFrame([&] { control->Draw(); });
        // At y -40 the label has risen to -30 and its top is at -6, still below the frame, so
        // there is no pixel to read.
        if (c.y >= 0)
            ExpectText(frame, TextBox{c.x, c.y + 10, 1.5f}, c.message);
        control->Update(0.5f);
        // The update that ends the life leaves the effect in the list, and the next one erases it
        // even with no time passing. The list is then empty for the following message's count of
        // one.
        control->Update(0.0f);
        EXPECT_TRUE(money->GetEffects().empty()) << c.message;
    }

    // Any number run at once.
    for (int i = 0; i < 3; ++i)
        MessageServer::SendMessage("Money effect", "AB," + std::to_string(100 * i) + ",100");
    // No update runs between the three messages, so none of the labels can have ended.
    EXPECT_EQ(money->GetEffects().size(), 3u);
}

TEST_F(FloatingTextTest, AMoneyMessageWithoutTwoCommasFails)
{
    ObjectSmartPointer<Control> control =
        Build("<MoneyEffectControl><messageReceiver name='Money effect'/></MoneyEffectControl>");
    struct Case {
        const char* message;
        const char* failure;
    };
    const Case cases[] = {
        {"+25", "Assertion failed in MoneyEffectControl.cpp"},
        {"+25,400", "Assertion failed in MoneyEffectControl.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { MessageServer::SendMessage("Money effect", c.message); }), c.failure) << c.message;
    auto money = ObjectWeakPointer<Control>(control).DynamicCast<MoneyEffectControl>();
    // A refused message must not leave a half-made effect behind.
    EXPECT_TRUE(money->GetEffects().empty());
}

} // namespace CZ_TEST_FILE
