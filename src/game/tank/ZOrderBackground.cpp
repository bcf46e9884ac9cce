#include "game/tank/ZOrderBackground.h"

#include "game/core/Random.h"
#include "game/gui/TemplateLib.h"
#include "game/storage/PermanentStorage.h"
#include "game/storage/XmlElement.h"

#include <algorithm>

namespace {

// The shadows sway slowly, each axis at its own period.
constexpr float SHADOW_CYCLE_X = 7.0f;
constexpr float SHADOW_CYCLE_Y = 3.0f;
// Each frame the sway runs at a random rate up to about twice real time.
constexpr float SHADOW_RATE_MAX = 2.0f;
const Color WHITE(255, 255, 255, 255);

} // namespace

ZOrderBackground::ZOrderBackground()
    : _shadowCycleX(SHADOW_CYCLE_X), _shadowCycleY(SHADOW_CYCLE_Y), _color(WHITE)
{
}

void ZOrderBackground::LoadBackground()
{
    std::string tank = PermanentStorage::GetLocalString("Current Tank");
    ObjectWeakPointer<XmlElement> root = TemplateLib::GetTemplate(tank + " Background");
    _isLightLayer.clear();
    _fishZone = -1;
    for (ObjectWeakPointer<XmlElement> layer = root->GetFirstChildElement(); layer != NULL;
         layer = layer->GetNextElement()) {
        // A later marker replaces an earlier one.
        if (layer->GetFirstChildElement("fishZone") != NULL)
            _fishZone = GetLayerCount();
        _isLightLayer.push_back(layer->HasAttribute("name"));
    }
    if (_fishZone == -1)
        _fishZone = GetLayerCount();
    _color = root->GetColorAttribute("color");
}

void ZOrderBackground::DrawLayers(int pass) { ASSERT(pass == BEHIND_FISH || pass == IN_FRONT_OF_FISH); }

void ZOrderBackground::Update(float dt)
{
    _shadowCycleX.Update(dt * RandomFloat(SHADOW_RATE_MAX));
    _shadowCycleY.Update(dt * RandomFloat(SHADOW_RATE_MAX));
}

int ZOrderBackground::GetLightLayerCount() const
{
    return static_cast<int>(std::count(_isLightLayer.begin(), _isLightLayer.end(), true));
}
