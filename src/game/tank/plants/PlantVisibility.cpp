#include "game/tank/plants/PlantVisibility.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <sstream>

PlantVisibility::PlantVisibility(ObjectWeakPointer<XmlElement> xe)
    : PlantVisibility(xe->GetFloatAttribute("visible"), xe->GetFloatAttribute("hide"), xe->GetFloatAttribute("change"),
                      xe->GetFloatAttribute("variety"))
{
}

PlantVisibility::PlantVisibility(float visible, float hide, float change, float variety)
    : _visible(visible), _hide(hide), _change(change), _variety(variety)
{
    StartCycle();
}

void PlantVisibility::StartCycle()
{
    _visibleNow = std::max(0.0f, _visible - _variety + RandomFloat(2 * _variety));
    _hideNow = std::max(0.0f, _hide - _variety + RandomFloat(2 * _variety));
    _timer = _hideNow + 2 * _change + _visibleNow;
}

void PlantVisibility::Update(float dt)
{
    _timer -= dt;
    if (_timer <= 0)
        StartCycle();
}

float PlantVisibility::GetAlpha() const
{
    const float c = _change;
    const float v = _visibleNow;
    const float t = _timer;
    if (t > 2 * c + v)
        return 0;
    if (t > c + v)
        return std::max(0.0f, 1 - (t - (c + v)) / c);
    if (t > c)
        return 1;
    if (t >= 0)
        // Without a fade the layer is simply gone at the end of its cycle
        // (and 0 / 0 would be no alpha at all).
        return c > 0 ? t / c : 0;
    // Only a negative fade time leaves the cycle with time below zero.
    std::ostringstream change;
    change << _change;
    ASSERT_TEXT(false, "a plant layer's visibility has the negative change \"" + change.str() + "\"");
    return 0;
}
