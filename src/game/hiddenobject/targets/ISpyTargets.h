#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/hiddenobject/items/ISpyGroups.h"
#include "game/hiddenobject/items/ISpyItems.h"
#include "game/hiddenobject/targets/ISpyTarget.h"
#include "game/hiddenobject/ISpyTargetsReceiver.h"

#include <map>
#include <string>
#include <vector>

// The targets of a level, chosen when it starts in the way its mode asks:
// twelve groups of graded visibility in submersion, three single items per
// dive over ten dives, the one collection of ten, or a money counter over all
// gold items. Keeps the counts as items are found and tells the targets panel
// ("post:ISpyTargetsControl") everything it shows, in order.
class ISpyTargets {
public:
    using Targets = std::vector<ObjectSmartPointer<ISpyTarget>>;

    static constexpr int MODE_NONE = 0;
    static constexpr int MODE_SUBMERSION = 1;
    static constexpr int MODE_DIVER = 2;
    static constexpr int MODE_COLLECTOR = 3;
    static constexpr int MODE_GOLDRUSH = 4;

    static constexpr int SUBMERSION_TARGETS = 12;
    static constexpr int DIVER_TARGETS = 3;
    static constexpr int DIVES = 10;
    static constexpr int COLLECTION_ITEMS = 10;
    static constexpr int GOLD_ITEM_MONEY = 20;
    // The graded choice gathers at least this many groups when the level has them.
    static constexpr int MIN_CANDIDATES = 20;

    static constexpr const char* PANEL = ISpyTargetsReceiver::POST;
    static constexpr const char* GOLD_GROUP = "GOLD!!!";

    void SetGroups(ObjectWeakPointer<ISpyGroups> groups) { _groups = groups; }

    void SetSubmersion(ObjectSmartPointer<ISpyItems> items);
    // False, with nothing changed, once all dives were handed out.
    bool SetDiver(ObjectSmartPointer<ISpyItems> items);
    void ResetDiverCounter();
    void SetCollector(ObjectSmartPointer<ISpyItems> items);
    void SetGoldRush(ObjectSmartPointer<ISpyItems> items);
    // The candidates in range of the script's visibility bounds, then the
    // nearest ones outside, up to MIN_CANDIDATES; recently used groups left out.
    std::vector<std::string> SelectGroups(ObjectSmartPointer<ISpyItems> items,
                                          std::map<std::string, float> candidates) const;
    void OnGroupFound(const std::string& group);
    bool HasRemaining() const;
    void ShowDiverTargets();
    void SetDiverDone();
    void FlashTarget(const std::string& group);
    void SendToPanel(const std::string& text) const;

    int GetMode() const { return _mode; }
    const Targets& GetTargets() const { return _targets; }
    int GetDiveCounter() const { return _diveCounter; }

private:
    static void Shuffle(std::vector<std::string>& names);
    void AddTarget(const std::string& group, int restItems);

    int _mode = MODE_NONE;
    Targets _targets;
    ObjectWeakPointer<ISpyGroups> _groups;
    int _diveCounter = 0;
};
