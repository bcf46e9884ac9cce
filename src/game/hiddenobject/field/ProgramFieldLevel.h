#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/hiddenobject/field/FieldLevel.h"
#include "game/hiddenobject/items/ISpyGroups.h"
#include "game/hiddenobject/items/ISpyItemCommon.h"
#include "game/hiddenobject/items/ISpyItems.h"
#include "game/hiddenobject/targets/ISpyTargets.h"

// One level's items, groups and targets behind the field's FieldLevel.
class ProgramFieldLevel : public FieldLevel {
public:
    // The root element of the level file and the settings' "itemCommon".
    ProgramFieldLevel(ObjectWeakPointer<XmlElement> level, ObjectWeakPointer<XmlElement> itemCommon);
    // The field owns its level by the plain interface.
    ~ProgramFieldLevel() noexcept override;

    void SetCollector() override { _targets.SetCollector(_items); }
    void SetSubmersion() override { _targets.SetSubmersion(_items); }
    void SetGoldRush() override { _targets.SetGoldRush(_items); }
    bool StartDiver() override;
    bool SetDiver() override { return _targets.SetDiver(_items); }
    void ShowDiverTargets() override { _targets.ShowDiverTargets(); }
    void SetDiverDone() override { _targets.SetDiverDone(); }
    bool HasRemaining() override { return _targets.HasRemaining(); }
    void OnGroupFound(const std::string& group) override { _targets.OnGroupFound(group); }
    void ShowHorses(int count) override { _items->ShowHorses(count); }
    bool HitTest(FPoint p) override;
    void ClearTargetMarks() override { _items->ClearTargetMarks(); }
    bool IsAnyFoundItemShown() override { return _items->IsAnyFoundItemShown(); }
    void StartShine() override { _items->StartShine(); }
    bool IsShineRunning() override { return _items->IsShineActive(); }
    bool TakeNotFoundItem(std::string& id) override;
    bool PickTargetItem(FPoint& centre, std::string& id) override;
    void LockHint(const std::string& id) override { _items->GetItemById(id)->LockHint(); }
    void UnlockHint(const std::string& id) override { _items->GetItemById(id)->UnlockHint(); }
    void ShowHintBubbles(const std::string& id) override;
    bool FindNext() override;
    void FlashHintTarget() override { _targets.FlashTarget(_items->GetHintGroup()); }
    std::vector<FPoint> GetActiveHintPositions() override;
    void Update(float dt) override { _items->Update(dt); }
    void Draw() override;

    ISpyItems& GetItems() { return *_items.operator->(); }
    const ISpyTargets& GetTargets() const { return _targets; }

    // The opaque texel of the item under the field pixel at p, looked up
    // through the item's own placing so that clicks agree with the drawing.
    static bool IsOpaqueUnder(const ISpyItem& item, FPoint p);

private:
    // Exact over every wanted item first, then within each one's click radius.
    ObjectWeakPointer<ISpyItem> FindWantedAt(FPoint p) const;
    static bool IsNear(const ISpyItem& item, FPoint p);

    ObjectSmartPointer<ISpyItemCommon> _common;
    ObjectSmartPointer<ISpyItems> _items;
    ObjectSmartPointer<ISpyGroups> _groups;
    ISpyTargets _targets;
};
