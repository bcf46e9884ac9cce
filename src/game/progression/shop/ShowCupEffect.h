#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/particles/EffectBase.h"
#include "game/media/textures/Texture.h"

#include <vector>

// The glow over a newly won cup: copies of the picture, added to what is
// behind them, shrink one after another from an enlarged size onto the
// picture while the whole glow fades out at the end.
class ShowCupEffect : public EffectBase {
public:
    static constexpr int LAYER_COUNT = 8;

    // The centre is where the picture's middle lies in the owner's drawing space.
    ShowCupEffect(UsingPointer<Texture> texture, float centerX, float centerY, float maxScale);
    ~ShowCupEffect() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    bool IsFinished() override;

    // The alpha the whole glow is drawn with now.
    float GetOverallAlpha() const;
    float GetLayerScale(int layer) const { return _layers[layer].scale; }
    // The alpha of one layer and how many times the picture's size it has now.
    float GetLayerAlpha(int layer) const;
    float GetLayerZoom(int layer) const;

private:
    struct Layer {
        float scale;
        ObjectSmartPointer<FlarePosition> timer;
    };

    float LayerPhase(int layer) const;

    UsingPointer<Texture> _texture;
    float _centerX;
    float _centerY;
    std::vector<Layer> _layers;
    ObjectSmartPointer<FlarePosition> _overall;
};
