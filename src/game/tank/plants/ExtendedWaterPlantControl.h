#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/media/particles/EffectList.h"
#include "game/media/textures/Texture.h"
#include "game/tank/plants/BottomControl.h"
#include "game/tank/plants/PlantLayer.h"
#include "game/tank/plants/PlantVisibility.h"

#include <string>
#include <vector>

// A water plant on the tank floor, drawn as a stack of animated layers. The
// player may drag, mirror and click it; it scares fish to a point beside it,
// or plays its own effect and then tells the tank where the action was.
class ExtendedWaterPlantControl : public BottomControl {
public:
    using LayerSet = std::vector<PlantLayer>;
    using Visible = PlantVisibility;

    // What every plant answers as its template name.
    static constexpr const char* TEMPLATE_NAME = "WaterPlant";

    ExtendedWaterPlantControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ExtendedWaterPlantControl() noexcept(false) override {}

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    // A short press that began a drag is a click.
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    // The plant as the layout stores it; nothing for a fixed plant or one in the hand.
    ObjectSmartPointer<XmlElement> SaveState() override;
    std::string GetTemplateName() override { return TEMPLATE_NAME; }
    float GetLeft() override { return float(_position.x); }
    float GetTop() override { return float(_position.y); }
    // The scaled size of the normal picture.
    float GetWidth() override;
    float GetHeight() override;
    // Whether the remembered mouse lies on (or one pixel beside) a solid pixel.
    bool IsMouseOver() override;
    // "mirror", "start fear effect", "startEffect", the query "is effect?",
    // and the floor items' commands.
    bool ExecuteCommand(const std::string& command) override;
    // Whether the local, unscaled point lies on a solid pixel of some layer.
    bool IsOpaqueAt(int x, int y) override;

    // Orders the fish to a random point of the fear area.
    void FearEffect();

    // One layer for each child of the element (nothing for none).
    void ReadLayers(ObjectWeakPointer<XmlElement> element, LayerSet& set);
    void UpdateLayers(LayerSet& set, float dt);
    // Under the transform that Draw sets up.
    void DrawLayers(LayerSet& set);

    bool IsMirrored() const { return _isMirrored; }
    bool IsMouseIgnored() const { return _isMouseIgnored; }
    const LayerSet& GetLayers() const { return _layers; }
    const EffectList& GetEffects() const { return _effects; }
    const EffectList& GetLoopingEffects() const { return _loopingEffects; }

protected:
    void SetMirrored(bool mirrored) { _isMirrored = mirrored; }

private:
    // False for an element of no known kind.
    bool ReadLayer(ObjectWeakPointer<XmlElement> xe, PlantLayer& layer);
    void ReadMeshLayer(ObjectWeakPointer<XmlElement> xe, PlantLayer& layer);
    void ReadRotationLayer(ObjectWeakPointer<XmlElement> xe, PlantLayer& layer);
    void StartLoopingEffect(PlantLayer& layer);
    void DrawLayer(PlantLayer& layer);
    static bool IsLayerOpaqueAt(PlantLayer& layer, int px, int py);
    void PlaceUnderMouse();
    bool StartEffect();
    void SendToTank(const std::string& message);
    void Click();
    // "x,y,z,5,angle" of a fish order to the point, facing from it to the
    // plant, mirrored with the plant.
    std::string OrderNumbers(int x, int y);
    void DrawDisallowedMark(Point screen);

    LayerSet _layers;
    LayerSet _mirroredLayers;
    EffectList _effects;
    EffectList _loopingEffects;
    ParticleEffect* _loopingEffect = nullptr;
    std::string _effectName;
    Point _effectPosition;
    Point _markCenter;
    bool _isMouseIgnored = true;
    bool _canBeMirrored = false;
    bool _isMirrored = false;
    float _dragTime = 0;
    float _minPause = DEFAULT_PAUSE;
    float _maxPause = DEFAULT_PAUSE;
    float _firstPause = 0;
    float _actionTime = 0;
    float _actionTimer = 0;
    bool _hasFear = false;
    Point _fearPoint;
    float _fearAngle = 0;
    float _fearArc = 0;
    bool _isFearSent = false;
    float _coolDown = 0;
    UsingPointer<Texture> _disallowedMark;

    // An hour: a fish effect that names no pause waits that long.
    static constexpr float DEFAULT_PAUSE = 3600;
};
