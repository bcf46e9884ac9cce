/*
 * Turns messages into short-lived floating texts. ReceiveMessage splits the message and adds an
 * effect to the layered list; Update and Draw then run whatever the list holds.
 */
#include "game/widgets/panel/MoneyEffectControl.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/widgets/panel/FloatingTextEffect.h"

namespace {

// ReceiveMessage files effects under this layer and Draw asks for the same one, so both must use
// one value.
constexpr int LAYER = 1;
constexpr float RISE = 20;
constexpr float DURATION = 1;
constexpr float SCALE = 1.5f;
const char* const FONT = "money23";
// Full alpha over the middle half of the life.
constexpr float ALPHA_FACTOR = 1.5f;

// The leading number of the text as "%d" reads it; a text without one
// places the amount at 0.
int LeadingInt(const std::string& text)
{
    int value = 0;
    Int::Scan(text, value);
    return value;
}

} // namespace

MoneyEffectControl::MoneyEffectControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

void MoneyEffectControl::Draw() { DrawEffects(_effects, LAYER); }

void MoneyEffectControl::Update(float dt) { UpdateEffects(_effects, dt); }

void MoneyEffectControl::ReceiveMessage(const std::string& message)
{
    // The first two commas split the message: "+50,120,80" gives the label "+50" at (120, 80). The
    // label itself can hold no comma: "1,000,5,5" would read as the label "1" at (0, 5).
    std::string::size_type firstCommaPos = message.find(',');
    ASSERT(firstCommaPos != std::string::npos);
    // Should the assertion let execution go on, a malformed message adds no effect.
    if (firstCommaPos == std::string::npos)
        return;
    std::string::size_type secondCommaPos = message.find(',', firstCommaPos + 1);
    ASSERT(secondCommaPos != std::string::npos);
    if (secondCommaPos == std::string::npos)
        return;
    std::string label = message.substr(0, firstCommaPos);
    int x = LeadingInt(message.substr(firstCommaPos + 1, secondCommaPos - firstCommaPos - 1));
    int y = LeadingInt(message.substr(secondCommaPos + 1));
    ObjectSmartPointer<EffectBase> effect(new FloatingTextEffect(static_cast<float>(x), static_cast<float>(y), label,
                                                                 RISE, DURATION, SCALE, FONT, ALPHA_FACTOR, 0));
    _effects.emplace_back(LAYER, effect);
}
