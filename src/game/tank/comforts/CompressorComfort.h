#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/particles/EffectList.h"
#include "game/media/textures/Texture.h"
#include "game/tank/comforts/BackLightWatcher.h"
#include "game/tank/comforts/BaseComfort.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// An aeration ornament (shell, amphora, barrel, geyser): pictures that, once
// bought, fade and slide into place and then keep their bubbles running. A
// picture may have a lit and a dark variant that cross-fade when the tank's
// light comes on.
class CompressorComfort : public BaseComfort, public BackLightWatcher {
public:
    static constexpr const char* WORK_SOUND = "compressor_work";
    static constexpr float SHOW_TIME = 0.8f;

    explicit CompressorComfort(ObjectWeakPointer<XmlElement> xe);

    void Show() override;
    // Stops the work sound, then rebinds.
    void Refresh() override;
    void Update(float dt) override;
    void Draw() override;
    void OnLightOn() override;

    bool IsShown() const { return _shown; }

private:
    struct Bubbles {
        std::string name;
        Point at;
        std::unique_ptr<EffectList> effects = std::make_unique<EffectList>();
    };
    struct Picture {
        UsingPointer<Texture> usual;
        Point at;
        UsingPointer<Texture> light;
        UsingPointer<Texture> dark;
        std::optional<SplinePath<FPoint>> path;
        SplinePath<float> alpha;
        std::optional<Rect> clip;
    };

    static std::vector<Bubbles> ReadBubbles(ObjectWeakPointer<XmlElement> xe, const char* name);
    static void StartAll(std::vector<Bubbles>& bubbles);
    static void DrawAll(std::vector<Bubbles>& bubbles);
    bool HasShowPaths() const;
    bool HasLightPictures() const;
    // Pushes the picture's transform, alpha and clip; answers whether it clipped.
    bool Place(const Picture& picture);
    void DrawPicture(const Picture& picture);
    void DrawLit(const Picture& picture);

    std::vector<Bubbles> _work;
    std::vector<Bubbles> _show;
    std::vector<Picture> _pictures;
    bool _shown;
    bool _lightOn;
    std::unique_ptr<FlarePosition> _lightTransition;
    std::unique_ptr<FlarePosition> _showTransition;
};
