#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/Control.h"

#include <utility>
#include <vector>

class Texture;
class TextureMesh;

// Pictures that ripple as if seen through moving water: each layer is a still
// texture or a grid whose points drift back and forth, each inside its own
// range, along smooth closed paths; at the end of each pass a layer may pick
// a new random reach. Synchronised layers share one time line and one reach.
// Takes no mouse input.
class MeshAnimatedControl : public Control {
public:
    // A new step is begun when a draw in [0, 1) reaches these.
    static constexpr float FREE_NEW_STEP = 0.6f;
    static constexpr float SYNCHRONIZED_NEW_STEP = 0.8f;

    struct MeshLayer {
        UsingPointer<Texture> texture;
        // Moving layers only.
        ObjectSmartPointer<TextureMesh> mesh;
        int columns = 0;
        int rows = 0;
        // Per grid point, column by column: the segment (min, max) it drifts
        // along, from its rest place.
        std::vector<std::pair<FPoint, FPoint>> knotRanges;
        std::vector<SplinePath<FPoint>> knotPaths;
        // Seconds into the current step.
        float timeLeft = 0;
        float stepLength = 0;
        // The step time the data gives; a step lasts 0.3 to 1 times it.
        float time = 0;
        FPoint position;
        bool isStatic = false;
        bool synchronized = false;
        int blendMode = 0;
    };

    MeshAnimatedControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MeshAnimatedControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override;
    void Update(float dt) override;

    const std::vector<MeshLayer>& GetLayers() const { return _layers; }
    // Where grid point (column, row) of the layer is now, from the layer's place.
    FPoint GetKnot(int layer, int column, int row) const;
    // Where it rests.
    FPoint GetRest(int layer, int column, int row) const;

    void NextDistortionStep(MeshLayer& layer);

private:
    void ReadLayer(ObjectWeakPointer<XmlElement> xe);
    void PlaceKnots(MeshLayer& layer);

    std::vector<MeshLayer> _layers;
    float _sharedTime = 0;
    float _sharedStepLength = 0;
    float _sharedFactor = 0;
    bool _sharedStepTaken = false;
    bool _firstStep = true;
};
