#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/gui/tree/TimedMessageQueue.h"
#include "game/hiddenobject/targets/CollectorBubble.h"
#include "game/hiddenobject/targets/DiverBubble.h"
#include "game/hiddenobject/targets/GoldBubble.h"
#include "game/hiddenobject/targets/TargetDisplay.h"
#include "game/media/textures/Texture.h"

#include <string>
#include <vector>

// The panel of a hidden-object level that lists what to find: the names of
// the targets (a grid of four columns in submersion levels, a row in diver
// levels) and, by mode, a row of ten bubbles: the dives of the diver cycle,
// the collected items, or the gold gauge. Driven by the messages of the
// field and of the statistics; it draws at fixed places of the screen.
class ISpyTargetsControl : public MouseTransparentControl, public MessageReceiver {
public:
    static constexpr int MODE_NONE = 0;
    static constexpr int MODE_SUBMERSION = 1;
    static constexpr int MODE_DIVER = 2;
    static constexpr int MODE_COLLECTOR = 3;
    static constexpr int MODE_GOLDRUSH = 4;

    ISpyTargetsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ISpyTargetsControl() noexcept(false) override {}

    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    const std::vector<ObjectSmartPointer<TargetDisplay>>& GetTargets() const { return _targets; }
    const std::vector<std::vector<ObjectSmartPointer<TargetDisplay>>>& GetTable() const { return _table; }
    const std::vector<ObjectSmartPointer<DiverBubble>>& GetDiverBubbles() const { return _diverBubbles; }
    const std::vector<ObjectSmartPointer<CollectorBubble>>& GetCollectorBubbles() const { return _collectorBubbles; }
    const std::vector<ObjectSmartPointer<GoldBubble>>& GetGoldBubbles() const { return _goldBubbles; }
    float GetShownMoney() const { return _shownMoney; }

private:
    void SetMode(const std::string& mode);
    void AddTarget(const std::string& name);
    void ChangeTarget(const std::string& argument);
    void ShowTargets();
    void SortTargets();
    void SetDiverCycle(int cycle);
    void SetBonusEffectPos(const std::string& argument);
    int TargetIndex(const std::string& text) const;
    void UpdateGauge(float dt);
    void DrawGoldTitle();

    Point _submersionPos;
    int _submersionHeight;
    int _submersionStepX;
    int _submersionStepY;
    int _submersionWidth;
    Point _diverPos;
    int _diverStepX;
    std::vector<ObjectSmartPointer<TargetDisplay>> _targets;
    std::vector<std::vector<ObjectSmartPointer<TargetDisplay>>> _table;
    int _mode = MODE_NONE;
    int _diverCycle = 0;
    std::vector<ObjectSmartPointer<DiverBubble>> _diverBubbles;
    std::vector<ObjectSmartPointer<CollectorBubble>> _collectorBubbles;
    std::vector<ObjectSmartPointer<GoldBubble>> _goldBubbles;
    int _overallMoney = 0;
    int _restMoney = 0;
    float _shownMoney = 0;
    UsingPointer<Texture> _hrTexture;
    TimedMessageQueue _messages;
    std::string _titleFont;
    std::string _moneyFont;
};
