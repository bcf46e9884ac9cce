/*
 * Chooses the targets for each level mode and counts them down as items are found. A Set method
 * picks groups, marks their items, fills _targets and tells the panel by messages; OnGroupFound
 * then lowers the counts and sends the new text. The position in _targets is also the index sent
 * to the panel, so both sides must be filled in the same order. SelectGroups and Shuffle serve the
 * submersion and diver modes, while collector and gold rush take all enabled groups.
 */
#include "game/hiddenobject/targets/ISpyTargets.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Random.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"

#include <utility>

namespace {

const char* const CURRENT_STAGE = LevelStoreKeys::CURRENT_STAGE;

std::string InLevelFile()
{
    // With no locations there is no current level file to name, so the error text goes without
    // one.
    if (Locations::GetLocations().empty())
        return "";
    return " in level file \"" + Locations::GetCurrentLevelFile() + "\"";
}

std::string GoldName(int restItems)
{
    return restItems > 0 ? "$" + IntToString(restItems * ISpyTargets::GOLD_ITEM_MONEY) + " rest" : "";
}

} // namespace

void ISpyTargets::SendToPanel(const std::string& text) const { MessageServer::SendMessage(PANEL, text); }

// Walks up the list and swaps each name with one at a random position from 0 to i, itself
// included. Lists of none or one stay as they are.
void ISpyTargets::Shuffle(std::vector<std::string>& names)
{
    for (std::size_t i = 1; i < names.size(); ++i)
        std::swap(names[i], names[static_cast<std::size_t>(Random::Rand()) % (i + 1)]);
}

// Returns the groups whose visibility lies within the script's limits, then widens the range step
// by step if they are too few. The result can still fall short, so callers must check its size.
std::vector<std::string> ISpyTargets::SelectGroups(ObjectSmartPointer<ISpyItems> items,
                                                   std::map<std::string, float> candidates) const
{
    // The map is a by-value copy, so dropping the recently used groups leaves the caller's data
    // alone.
    for (const std::string& recent : Locations::GetCurrentLastObjects())
        candidates.erase(recent);
    float vmin = ScriptMap::CallLuaFunction<float>("GetVisibilityMin");
    float vmax = ScriptMap::CallLuaFunction<float>("GetVisibilityMax");

    ISpyItems::GroupVisibility sorted;
    for (const auto& pair : items->GetSortedGroupVisibility())
        if (candidates.count(pair.first) != 0)
            sorted.push_back(pair);

    std::vector<std::string> groupsArray;
    int size = static_cast<int>(sorted.size());
    int low = -1;
    int high = size;
    // Relies on ascending visibility: low ends at the last group below vmin and high at the first
    // above vmax, the two nearest outsiders.
    for (int i = 0; i < size; ++i) {
        float visibility = sorted[i].second;
        if (visibility < vmin)
            low = i;
        else if (visibility <= vmax)
            groupsArray.push_back(sorted[i].first);
        else if (high == size)
            high = i;
    }
    while (static_cast<int>(groupsArray.size()) < MIN_CANDIDATES) {
        bool hasLow = low >= 0;
        bool hasHigh = high < size;
        int next;
        // Takes the outsider with the smaller gap: with limits 0.3 and 0.6, a group at 0.25 (gap
        // 0.05) goes before one at 0.7 (gap 0.1). Equal gaps take the higher one.
        if (hasLow && hasHigh)
            next = (vmin - sorted[low].second) < (sorted[high].second - vmax) ? low : high;
        else if (hasLow)
            next = low;
        else if (hasHigh)
            next = high;
        else
            break;
        ASSERT_TEXT(0 <= next && next < size, "0 <= nextMin && nextMin < (int)arrayGroups2.size()");
        groupsArray.push_back(sorted[next].first);
        // Moving the used end outward keeps a group from being added twice.
        if (next == low)
            --low;
        else
            ++high;
    }
    return groupsArray;
}

void ISpyTargets::AddTarget(const std::string& group, int restItems)
{
    std::string name = _groups->GetName(group, restItems);
    _targets.push_back(ObjectSmartPointer<ISpyTarget>(new ISpyTarget(group, restItems, name)));
    SendToPanel(ISpyTargetsReceiver::AddTarget(name));
}

void ISpyTargets::SetSubmersion(ObjectSmartPointer<ISpyItems> items)
{
    _mode = MODE_SUBMERSION;
    std::map<std::string, float> candidates = items->GetGroupVisibility();
    bool firstStage = PermanentStorage::GetLocalIntOrDef(CURRENT_STAGE, 0) == 0;
    std::string hintGroup;
    if (firstStage) {
        hintGroup = items->GetHintGroup();
        // Taking the hint group out of the candidates keeps it from being chosen a second time; it
        // is put back at the front below, after the shuffle, so it is sure to be among the
        // targets.
        if (candidates.erase(hintGroup) == 0) {
            REPORT_ERROR("The group \"" + hintGroup + "\" of the first target is not a group of enabled items" +
                         InLevelFile() + "\ncheck: i != groups.end()");
            return;
        }
    }
    std::vector<std::string> groupsArray = SelectGroups(items, candidates);
    Shuffle(groupsArray);
    if (firstStage)
        groupsArray.insert(groupsArray.begin(), hintGroup);
    // This check comes before the list is cleared and the panel told, so on failure the previous
    // targets remain.
    if (static_cast<int>(groupsArray.size()) < SUBMERSION_TARGETS) {
        REPORT_ERROR("A submersion level needs " + IntToString(SUBMERSION_TARGETS) + " groups to choose from, not " +
                     IntToString(static_cast<int>(groupsArray.size())) + InLevelFile() +
                     "\ncheck: groupsArray.size() >= 12");
        return;
    }
    _targets.clear();
    SendToPanel(ISpyTargetsReceiver::SetMode(ISpyTargetsReceiver::MODE_SUBMERSION));
    for (int i = 0; i < SUBMERSION_TARGETS; ++i) {
        int restItems = items->MarkGroupItems(groupsArray[i], i);
        ASSERT(restItems > 0);
        AddTarget(groupsArray[i], restItems);
    }
    // Sorting is requested once, after the last target has been added.
    SendToPanel(ISpyTargetsReceiver::SORT_TARGETS);
}

// Starts the next dive with newly chosen groups. False means that the dives are used up or that
// too few groups were found.
bool ISpyTargets::SetDiver(ObjectSmartPointer<ISpyItems> items)
{
    if (_diveCounter >= DIVES)
        return false;
    // Counted before the groups are chosen, so a dive that fails for lack of groups still uses up
    // its number.
    ++_diveCounter;
    _mode = MODE_DIVER;
    std::vector<std::string> groupsArray = SelectGroups(items, items->GetSingularGroupVisibility());
    if (static_cast<int>(groupsArray.size()) < DIVER_TARGETS) {
        REPORT_ERROR("A dive needs " + IntToString(DIVER_TARGETS) + " groups of a single item to choose from, not " +
                     IntToString(static_cast<int>(groupsArray.size())) + InLevelFile() +
                     "\ncheck: groupsArray.size() >= 3");
        return false;
    }
    Shuffle(groupsArray);
    SendToPanel(ISpyTargetsReceiver::SetMode(ISpyTargetsReceiver::MODE_DIVER));
    _targets.clear();
    // Marks of the previous dive must go first, or its items would still count as targets beside
    // the new ones.
    items->ClearTargetMarks();
    for (int i = 0; i < DIVER_TARGETS; ++i) {
        int restItems = items->MarkGroupItems(groupsArray[i], i);
        ASSERT(restItems == 1);
        AddTarget(groupsArray[i], 1);
    }
    return true;
}

void ISpyTargets::ResetDiverCounter()
{
    _diveCounter = 0;
    SendToPanel(ISpyTargetsReceiver::ZERO_DIVER_COUNTER);
}

void ISpyTargets::SetCollector(ObjectSmartPointer<ISpyItems> items)
{
    _mode = MODE_COLLECTOR;
    std::vector<std::string> groups = items->GetEnabledGroups();
    // A wrong number of groups is reported, but setup goes on and makes a target of each group
    // there is.
    if (groups.size() != 1)
        REPORT_ERROR("groups.size() = " + IntToString(static_cast<int>(groups.size())) + InLevelFile() +
                     ": a collector level has exactly one group of enabled items");
    SendToPanel(ISpyTargetsReceiver::SetMode(ISpyTargetsReceiver::MODE_COLLECT));
    _targets.clear();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        int restItems = items->MarkGroupItems(groups[i], static_cast<int>(i));
        if (restItems != COLLECTION_ITEMS)
            REPORT_ERROR("restItems = " + IntToString(restItems) + InLevelFile() + ": the collection of group \"" +
                         groups[i] + "\" has " + IntToString(COLLECTION_ITEMS) + " items");
        AddTarget(groups[i], restItems);
    }
}

void ISpyTargets::SetGoldRush(ObjectSmartPointer<ISpyItems> items)
{
    _mode = MODE_GOLDRUSH;
    std::vector<std::string> groups = items->GetEnabledGroups();
    SendToPanel(ISpyTargetsReceiver::SetMode(ISpyTargetsReceiver::MODE_GOLDRUSH));
    _targets.clear();
    int total = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        int restItems = items->MarkGroupItems(groups[i], static_cast<int>(i));
        if (restItems != 1) {
            REPORT_ERROR("The gold group \"" + groups[i] + "\" has " + IntToString(restItems) +
                         " items; every gold item is a group of its own" + InLevelFile() + "\ncheck: restItems == 1");
        }
        total += restItems;
    }
    // The whole rush is one target under GOLD_GROUP whose count is the sum over all groups: 12
    // single items give one entry with restItems 12.
    _targets.push_back(ObjectSmartPointer<ISpyTarget>(new ISpyTarget(GOLD_GROUP, total, GoldName(total))));
    SendToPanel(ISpyTargetsReceiver::SetOverallMoney(total));
}

// Takes one item off the matching target. In gold rush the found group is not looked up by name:
// the second branch lowers the common count whatever group was found.
void ISpyTargets::OnGroupFound(const std::string& group)
{
    for (std::size_t j = 0; j < _targets.size(); ++j) {
        ObjectWeakPointer<ISpyTarget> target = _targets[j];
        if (target->group == group) {
            ASSERT_TEXT(target->restItems > 0, "target->restItems > 0");
            if (target->restItems <= 0)
                return;
            --target->restItems;
            // The name is fetched anew because its text depends on how many items are left; at
            // zero it becomes empty.
            target->name = target->restItems > 0 ? _groups->GetName(group, target->restItems) : "";
            if (_mode == MODE_SUBMERSION || _mode == MODE_DIVER || _mode == MODE_COLLECTOR) {
                SendToPanel(ISpyTargetsReceiver::ChangeTarget(static_cast<int>(j), target->name));
                return;
            }
            ASSERT_TEXT(false, "false");
        } else if (_mode == MODE_GOLDRUSH) {
            ASSERT_TEXT(target->restItems > 0, "target->restItems > 0");
            if (target->restItems <= 0)
                continue;
            --target->restItems;
            target->name = GoldName(target->restItems);
            // The panel message is given the number of items left, while GoldName multiplies by
            // the money per item for the text.
            SendToPanel(ISpyTargetsReceiver::SetRestMoney(target->restItems));
        }
    }
}

// An empty list counts as nothing remaining.
bool ISpyTargets::HasRemaining() const
{
    for (const auto& target : _targets)
        if (target->restItems > 0)
            return true;
    return false;
}

void ISpyTargets::ShowDiverTargets()
{
    // SetDiver has already raised the counter, so the first dive after a reset sends 1.
    SendToPanel(ISpyTargetsReceiver::SetDiverCycle(_diveCounter));
    SendToPanel(ISpyTargetsReceiver::SHOW_TARGETS);
}

void ISpyTargets::SetDiverDone() { SendToPanel(ISpyTargetsReceiver::SET_DIVER_DONE); }

// Flashes the entries whose group matches; an unknown group sends nothing.
void ISpyTargets::FlashTarget(const std::string& group)
{
    for (std::size_t j = 0; j < _targets.size(); ++j)
        if (_targets[j]->group == group)
            SendToPanel(ISpyTargetsReceiver::FlashTarget(static_cast<int>(j)));
}
