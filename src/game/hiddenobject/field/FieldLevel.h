#pragma once
#include "game/core/geometry/FPoint.h"

#include <string>
#include <vector>

// The items, groups and targets of one level as the search field drives them.
// The field knows nothing else of them: whoever builds them (FieldParts)
// answers for them.
class FieldLevel {
public:
    virtual ~FieldLevel() = default;

    // The targets of the mode; exactly one is called at the level start.
    virtual void SetCollector() = 0;
    virtual void SetSubmersion() = 0;
    virtual void SetGoldRush() = 0;
    // Diver mode: the dive counter from the start and the first set; the
    // next set after a dive. False when no set is left.
    virtual bool StartDiver() = 0;
    virtual bool SetDiver() = 0;
    // Posts the set to the targets panel.
    virtual void ShowDiverTargets() = 0;
    virtual void SetDiverDone() = 0;

    // Some target still wants items.
    virtual bool HasRemaining() = 0;
    virtual void OnGroupFound(const std::string& group) = 0;
    // Shows up to that many of the level's hint items.
    virtual void ShowHorses(int count) = 0;

    // The click at p finds a wanted item (which then reports its group and
    // itself to the field). False for a miss.
    virtual bool HitTest(FPoint p) = 0;
    // Nothing but the hint items is wanted any more (a diver's hit).
    virtual void ClearTargetMarks() = 0;
    // A found item is still on its way out of the picture.
    virtual bool IsAnyFoundItemShown() = 0;
    virtual void StartShine() = 0;
    virtual bool IsShineRunning() = 0;
    // The next item the player still had to find, no longer wanted; false
    // when none is left.
    virtual bool TakeNotFoundItem(std::string& id) = 0;
    // A random wanted item that is no hint item and has no seahorse on its
    // way, with its centre; false when there is none.
    virtual bool PickTargetItem(FPoint& centre, std::string& id) = 0;
    // A seahorse sets out for the item, and has shown it.
    virtual void LockHint(const std::string& id) = 0;
    virtual void UnlockHint(const std::string& id) = 0;
    virtual void ShowHintBubbles(const std::string& id) = 0;
    // The first item that is wanted, shown and not found is found as if
    // clicked; false when there is none.
    virtual bool FindNext() = 0;
    // The targets panel flashes the target of the group that the gameplay
    // constant "HintObjectId" names.
    virtual void FlashHintTarget() = 0;
    // Where the hint items wait that are wanted and not found, in the items'
    // order.
    virtual std::vector<FPoint> GetActiveHintPositions() = 0;

    virtual void Update(float dt) = 0;
    // Both passes: the items, then their overlay.
    virtual void Draw() = 0;
};
