#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/hiddenobject/items/ISpyItem.h"
#include "game/hiddenobject/items/ISpyItemCommon.h"
#include "game/media/particles/ParticleEffectCollection.h"

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class XmlElement;

// All items of one level: built from the level file's "objects", with the
// hint items kept apart by their numeric ids. Answers the target choice's
// questions about groups and visibility, marks the items of a target, drives
// the items' updates and both drawing passes, starts a found item's flight
// with its trail, runs the gold shine over the wanted items and picks items
// for the hints.
class ISpyItems : public Interface {
public:
    using ItemList = std::list<ObjectSmartPointer<ISpyItem>>;
    using GroupVisibility = std::vector<std::pair<std::string, float>>;

    // The trail that follows a found item's flight.
    static constexpr const char* TRAIN_EFFECT = "ISpyTrain";

    ISpyItems(ObjectWeakPointer<XmlElement> objects, ObjectWeakPointer<ISpyItemCommon> common);
    ~ISpyItems() noexcept(false) override {}

    // Each group of the enabled non-hint items with the lowest visibility among them.
    std::map<std::string, float> GetGroupVisibility() const;
    // The groups with exactly one enabled item not yet found, with its visibility.
    std::map<std::string, float> GetSingularGroupVisibility() const;
    // The distinct groups of the enabled items, in byte order.
    std::vector<std::string> GetEnabledGroups() const;
    GroupVisibility GetSortedGroupVisibility() const { return _groupVisibility; }
    // Marks every enabled item of the group with the target; how many.
    int MarkGroupItems(const std::string& group, int targetNumber);
    void ClearTargetMarks();
    // The group of the item the gameplay constant "HintObjectId" names.
    std::string GetHintGroup() const;
    // Shows up to n hint items, going on cyclically from the random start.
    void ShowHorses(int n);
    void StartShine();
    void Update(float dt);
    void Draw();
    void DrawOverlay();
    void OnItemFound(ObjectWeakPointer<ISpyItem> item);
    ObjectWeakPointer<ISpyItem> GetItemById(const std::string& objectId) const;
    // A wanted, enabled, unlocked ordinary item; empty when there is none.
    ObjectWeakPointer<ISpyItem> GetRandomTargetItem() const;
    // A found item (hint items too) is still pulsing, flying or spinning.
    bool IsAnyFoundItemShown() const;
    int CountWaitingHints() const;

    const ItemList& GetItems() const { return _listItems; }
    const std::list<ObjectSmartPointer<ISpyItem>>& GetShownHints() const { return _shownHints; }
    bool IsShineActive() const { return _shineActive; }

    // The shine sweeps over an item in this many seconds per unit of phase.
    static constexpr float SHINE_SPEED = 0.5f;
    // Across and back: the phase runs 0..1 and back to 0.
    static constexpr float SHINE_PHASES = 2.0f;

private:
    using HorseMap = std::map<int, ObjectSmartPointer<ISpyItem>>;

    ItemList _listItems;
    GroupVisibility _groupVisibility;
    HorseMap _mapHorses;
    std::list<ObjectSmartPointer<ISpyItem>> _shownHints;
    float _time = 0;
    ObjectWeakPointer<ISpyItemCommon> _common;
    ParticleEffectCollection _effects;
    HorseMap::iterator _nextHorse;
    float _shineStart = 0;
    bool _shineActive = false;
};
