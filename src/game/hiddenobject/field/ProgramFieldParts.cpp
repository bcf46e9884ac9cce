/*
 * Supplies the level and penalty layer a field plays with, through one static factory whose
 * address InstallProgramFieldParts hands to SetFieldParts. Each call builds a new object that the
 * caller owns, and the penalty layer made here forwards its calls to a PenaltyLayer.
 */
#include "game/hiddenobject/field/ProgramFieldParts.h"

#include "game/hiddenobject/fish/PenaltyLayer.h"
#include "game/hiddenobject/field/ProgramFieldLevel.h"
#include "game/hiddenobject/fish/ScriptPenaltyFishSpeeds.h"

namespace {

// The penalty layer with the script's speeds, which must outlive it.
class ProgramPenaltyLayer : public FieldPenaltyLayer {
public:
    ProgramPenaltyLayer() : _layer(new PenaltyLayer(_speeds)) {}
    // Drops the layer while _speeds is still alive.
    ~ProgramPenaltyLayer() noexcept override { _layer = ObjectSmartPointer<PenaltyLayer>(); }

    bool HitTest(FPoint p) override { return _layer->HitTest(p._x, p._y); }
    void AddBubble(FPoint p) override { _layer->AddBubble(p); }
    void SpawnFish(bool ignoresLifeTime) override { _layer->SpawnFish(ignoresLifeTime); }
    void ReleaseFish() override { _layer->ReleaseFish(); }
    void Update(float dt) override { _layer->Update(dt); }
    void Draw() override { _layer->Draw(); }

private:
    // Declared before _layer because members are built in this order, and the constructor passes
    // _speeds to the new layer.
    ScriptPenaltyFishSpeeds _speeds;
    ObjectSmartPointer<PenaltyLayer> _layer;
};

ProgramFieldParts programParts;

} // namespace

std::unique_ptr<FieldLevel> ProgramFieldParts::BuildLevel(ObjectWeakPointer<XmlElement> level,
                                                          ObjectWeakPointer<XmlElement> itemCommon)
{
    return std::make_unique<ProgramFieldLevel>(level, itemCommon);
}

std::unique_ptr<FieldPenaltyLayer> ProgramFieldParts::MakePenaltyLayer()
{
    return std::make_unique<ProgramPenaltyLayer>();
}

void InstallProgramFieldParts() { SetFieldParts(&programParts); }
