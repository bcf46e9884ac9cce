/*
 * Makes the money text for a find in three steps: ParseHit reads the reported point, Place shifts
 * it to where the text fits, and Make builds the rising effect there. Nothing is kept between the
 * steps, so the caller carries the point along.
 */
#include "game/hiddenobject/field/MoneyText.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/widgets/panel/FloatingTextEffect.h"
#include "game/hiddenobject/GameFieldReceiver.h"

namespace {

const float HIT_LIFT = 15.0f;
// Under the panels of the bottom corners the text must stay lower.
const float CORNER_LEFT = 115.0f;
const float CORNER_RIGHT = 510.0f;
const float CORNER_TOP = 555.0f;
const float SCREEN_TOP = 600.0f;
const float TEXT_HEIGHT = 45.0f;
const float LEFT_EDGE = 25.0f;
const float LEFTMOST = 20.0f;
const float RIGHTMOST = 775.0f;

const char* const FONT = "money23";
const float RISE = 25.0f;
const float LIFE = 1.5f;
const float SCALE = 1.0f;
const float ALPHA_FACTOR = 1.0f;
const float NO_DELAY = 0.0f;
const float GLOW = 0.5f;

} // namespace

FPoint MoneyText::ParseHit(const std::string& report)
{
    std::string xText, yText;
    bool split = GameFieldReceiver::SplitPointText(report, xText, yText);
    ASSERT_TEXT(split, "colonPos != std::string::npos");
    // Without the colon, should play go on after the check, the result is (0, 15).
    float x = 0, y = 0;
    if (split) {
        Float::Scan(xText, x);
        Float::Scan(yText, y);
    }
    return FPoint(x, y + HIT_LIFT);
}

FPoint MoneyText::Place(FPoint hit)
{
    float limit = hit._x < CORNER_LEFT || hit._x > CORNER_RIGHT ? CORNER_TOP : SCREEN_TOP;
    // A hit at (600, 540) has the limit 555, and 540 + 45 goes over it, so y becomes 510. At (300,
    // 540) the limit is 600 and y stays.
    float y = hit._y + TEXT_HEIGHT > limit ? limit - TEXT_HEIGHT : hit._y;
    float x = hit._x;
    if (x < LEFT_EDGE)
        x = LEFTMOST;
    else if (x > RIGHTMOST)
        x = RIGHTMOST;
    return FPoint(x, y);
}

ObjectSmartPointer<EffectBase> MoneyText::Make(FPoint place, int price)
{
    FloatingTextEffect* text = new FloatingTextEffect(place._x, place._y, "+$" + std::to_string(price), RISE, LIFE,
                                                      SCALE, FONT, ALPHA_FACTOR, NO_DELAY);
    // Holds the new object from here on; the raw pointer serves only to reach SetAddCoeff.
    ObjectSmartPointer<EffectBase> effect(text);
    text->SetAddCoeff(GLOW);
    return effect;
}
