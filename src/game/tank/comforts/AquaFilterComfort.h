#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/particles/EffectList.h"
#include "game/media/textures/Texture.h"
#include "game/tank/comforts/BackLightWatcher.h"
#include "game/tank/comforts/BaseComfort.h"
#include "game/tank/scenery/BaseSprite.h"

#include <memory>
#include <string>
#include <vector>

// The aqua filter: a stack of pictures with a spinning propeller, a looping
// work sound and glows that follow the tank's light. Before it is bought a
// glow marks its place while the light is on; on purchase the filter fades in
// as that glow fades out.
class AquaFilterComfort : public BaseComfort, public BackLightWatcher {
public:
    static constexpr const char* WORK_SOUND = "filter_work";
    static constexpr float SHOW_TIME = 1.0f;

    explicit AquaFilterComfort(ObjectWeakPointer<XmlElement> xe);
    // An installed filter takes its work sound with it.
    ~AquaFilterComfort() noexcept(false) override;

    void Show() override;
    // Restarts the work sound of an installed filter, so exactly one plays.
    void Refresh() override;
    void Update(float dt) override;
    void Draw() override;
    void OnLightOn() override;

private:
    // A picture at its place; empty when the data gives none.
    struct Glow {
        UsingPointer<Texture> texture;
        Point at;
    };
    struct NamedEffect {
        std::string name;
        Point at;
        EffectList effects;
    };

    static Glow ReadGlow(ObjectWeakPointer<XmlElement> xe, const char* name);
    static void ReadEffect(ObjectWeakPointer<XmlElement> xe, const char* name, NamedEffect& effect);
    void DrawGlowBefore();
    void DrawFilter();
    // The glow, faded in with the light when the light has just come on.
    void DrawLightGlow(const Glow& glow);

    std::vector<ObjectSmartPointer<BaseSprite>> _sprites;
    Glow _lightAfter;
    Glow _lightBefore;
    NamedEffect _work;
    NamedEffect _show;
    bool _lightOn;
    std::unique_ptr<FlarePosition> _showTransition;
    std::unique_ptr<FlarePosition> _lightTransition;
};
