#include "game/progression/TankIndicatorPercentControl.h"

#include "game/app/startup/PlayerProgressKeys.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/core/text/Int.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/ProgressionStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/talk/TankIndicatorsReceivers.h"
#include "game/widgets/PlayerRecordKeys.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const CURRENT_TANK = PlayerProgressKeys::CURRENT_TANK;
const char* const NO_CUP = "None";
const char* const SILVER = "Silver";
const char* const GOLD = "Gold";

constexpr int FULL = 100;
// Past the silver cup a row counts from the silver level, one cup's worth on.
constexpr int SILVER_PERCENT = 100;
// A stored value is 0 to 2; one edited far beyond that must still convert to
// an int without overflow, and still reads as far beyond.
constexpr float LARGEST_VALUE = 1.0e6f;

constexpr int ALIGN_RIGHT = 1;
constexpr float TEXT_SCALE = 1.0f;

const Color DONE_COLOR(0x00, 0xFF, 0x00);
const Color NONE_COLOR(0xFF, 0x60, 0x00);
const Color PART_COLOR(0xFF, 0xFF, 0xFF);

ObjectSmartPointer<PermanentVariable<Local, float>> Indicator(const std::string& tank, const char* name)
{
    return ObjectSmartPointer<PermanentVariable<Local, float>>(
        new PermanentVariable<Local, float>(ProgressionStoreKeys::Indicator(tank, name)));
}

// The whole percent of a value, truncated toward zero.
int Percent(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::max(-LARGEST_VALUE, std::min(value, LARGEST_VALUE)) * FULL);
}

int Shown(int percent, const std::string& cup)
{
    // Before the first cup a row is the way to silver: below nothing is
    // still nothing, as after the silver cup.
    if (cup == NO_CUP)
        return std::max(0, std::min(percent, FULL));
    if (cup == SILVER)
        return std::max(0, std::min(percent - SILVER_PERCENT, FULL));
    if (cup == GOLD)
        return FULL;
    return percent;
}

Color RowColor(int shown, const std::string& cup)
{
    if (cup == GOLD || shown >= FULL)
        return DONE_COLOR;
    if (shown <= 0)
        return NONE_COLOR;
    return PART_COLOR;
}

} // namespace

TankIndicatorPercentControl::TankIndicatorPercentControl(ObjectWeakPointer<Control> parent,
                                                         ObjectWeakPointer<XmlElement> xe)
    : InscribableControl(parent, xe)
{
    _vspace = xe->GetIntAttribute("vspace");
    _vstart = xe->GetIntAttribute("vstart");
    std::string tank =
        xe->HasAttribute("tankId") ? xe->GetStringAttribute("tankId") : PermanentStorage::GetLocalString(CURRENT_TANK);
    ObjectWeakPointer<XmlElement> fonts = xe->GetFirstChildElement("fonts");
    ASSERT_TEXT(fonts != NULL, "element <" + xe->GetName() + "> has no child <fonts>, which it needs" + xe->Place());
    _font = fonts->GetStringAttribute("white");
    _fishIndicator = Indicator(tank, TankIndicatorsReceivers::FISH_NAME);
    _beautyIndicator = Indicator(tank, TankIndicatorsReceivers::BEAUTY_NAME);
    _comfortIndicator = Indicator(tank, TankIndicatorsReceivers::COMFORT_NAME);
    _cup = ObjectSmartPointer<PermanentVariable<Local, std::string>>(
        new PermanentVariable<Local, std::string>(PlayerRecordKeys::Cup(tank)));
}

void TankIndicatorPercentControl::Draw()
{
    Point at = GetScreenPos();
    DrawRow(at.x, at.y + _vstart, _comfortIndicator->GetValue());
    DrawRow(at.x, at.y + _vstart + _vspace, _beautyIndicator->GetValue());
    DrawRow(at.x, at.y + _vstart + 2 * _vspace, _fishIndicator->GetValue());
}

void TankIndicatorPercentControl::DrawRow(int x, int y, float value)
{
    std::string cup = _cup->GetValue();
    int shown = Shown(Percent(value), cup);
    RenderDevice& device = GetRenderDevice();
    device.PushColor(RowColor(shown, cup));
    device.SetFont(_font);
    device.DrawString(x, y, IntToString(shown) + "%", TEXT_SCALE, ALIGN_RIGHT, false);
    device.PopColor();
}

void TankIndicatorPercentControl::Inscribe(std::vector<FPoint>& points)
{
    Point at = GetScreenPos();
    points.push_back(FPoint(float(at.x), float(at.y)));
}
