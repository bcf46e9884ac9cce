/*
 * Builds a level's items from its XML element and passes the game's calls on to them. An item is
 * shared by pointer: a hint item can stand in the full list, in the map by id and among the shown
 * hints at once. Update moves the clock that the shine is measured by, Draw paints the items in
 * place, and DrawOverlay paints the trails and the found items. A find enters through OnItemFound,
 * after which the item runs its own flight or spin, and that goes on only while both Update and
 * DrawOverlay are called.
 */
#include "game/hiddenobject/items/ISpyItems.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Random.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <set>

namespace {

// The divisor of the one-pass random choice: the k-th candidate replaces the
// choice when a generator value over it is at most 1 / k.
const float CHOICE_DIVISOR = 32800.0f;

// Lets one pass choose evenly without knowing the number of candidates. The second replaces the
// first with a chance of about 1/2 and the third replaces either with about 1/3, which leaves each
// at about 1/3. For k = 4 generator values up to 8200 pass.
bool TakesOver(int k) { return static_cast<float>(Random::Rand()) / CHOICE_DIVISOR <= 1.0f / static_cast<float>(k); }

std::string LevelFileText()
{
    // With no locations there is no current level file to ask for, so the reports go out without
    // this part.
    if (Locations::GetLocations().empty())
        return "";
    return " in level file \"" + Locations::GetCurrentLevelFile() + "\"";
}

} // namespace

ISpyItems::ISpyItems(ObjectWeakPointer<XmlElement> objects, ObjectWeakPointer<ISpyItemCommon> common) : _common(common)
{
    // Set before the early return, so that the iterator is valid even for a level without items.
    _nextHorse = _mapHorses.end();
    if (objects == NULL) {
        REPORT_ERROR("No \"objects\" element" + LevelFileText());
        return;
    }
    for (ObjectWeakPointer<XmlElement> child = objects->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement()) {
        ObjectSmartPointer<ISpyItem> item(new ISpyItem(common, child));
        // A hint item goes into this list too. One refused by the map below for a repeated id
        // stays here, so it is still updated and drawn.
        _listItems.push_back(item);
        if (!item->IsHint())
            continue;
        int id = 0;
        Int::Scan(item->GetId(), id);
        // Two hint items under one id would make one of them unreachable.
        if (!_mapHorses.insert(std::make_pair(id, item)).second)
            REPORT_ERROR("Two hint items have the object id " + IntToString(id) + LevelFileText() + child->Place() +
                         "\ncheck: _mapHorses.insert(std::make_pair(Int::Parse(item->GetId()), item)).second");
    }

    _nextHorse = _mapHorses.end();
    int k = 1;
    // Picks the hint item that ShowHorses starts from. With no hint items the iterator stays at
    // the end.
    for (HorseMap::iterator i = _mapHorses.begin(); i != _mapHorses.end(); ++i, ++k)
        if (TakesOver(k))
            _nextHorse = i;

    // In other modes GetSortedGroupVisibility returns an empty list. The order is worked out once,
    // here, and does not change as items are found.
    if (GetLevelMode().IsSubmersion() || GetLevelMode().IsDiver()) {
        std::map<std::string, float> groups = GetGroupVisibility();
        _groupVisibility.assign(groups.begin(), groups.end());
        // Least visible groups come first; equal ones keep the map's name order. So a 0.5, b 0.2,
        // c 0.5 becomes b, a, c.
        std::stable_sort(_groupVisibility.begin(), _groupVisibility.end(),
                         [](const std::pair<std::string, float>& a, const std::pair<std::string, float>& b) {
                             return a.second < b.second;
                         });
    }
}

std::map<std::string, float> ISpyItems::GetGroupVisibility() const
{
    std::map<std::string, float> groups;
    for (const auto& item : _listItems) {
        if (!item->IsEnabled() || item->IsHint())
            continue;
        float visibility = item->GetVisibility();
        // For a group already present insert changes nothing and returns its entry, which then
        // takes the lower value: 0.8 followed by 0.3 leaves 0.3.
        auto inserted = groups.insert(std::make_pair(item->GetGroup(), visibility));
        if (!inserted.second)
            inserted.first->second = std::min(inserted.first->second, visibility);
    }
    return groups;
}

std::map<std::string, float> ISpyItems::GetSingularGroupVisibility() const
{
    // Counting needs a full pass of its own: whether a group has a single item left is known only
    // at the end of the list.
    std::map<std::string, int> counts;
    for (const auto& item : _listItems)
        if (item->IsEnabled() && !item->IsFound())
            ++counts[item->GetGroup()];
    std::set<std::string> singular;
    for (const auto& entry : counts)
        if (entry.second == 1)
            singular.insert(entry.first);
    std::map<std::string, float> visibility;
    for (const auto& item : _listItems) {
        if (item->IsEnabled() && !item->IsFound() && singular.count(item->GetGroup()) != 0)
            visibility.insert(std::make_pair(item->GetGroup(), item->GetVisibility()));
    }
    return visibility;
}

// Found items count here as well, so a group stays in the result after its items are gone.
std::vector<std::string> ISpyItems::GetEnabledGroups() const
{
    std::set<std::string> groups;
    for (const auto& item : _listItems)
        if (item->IsEnabled())
            groups.insert(item->GetGroup());
    return std::vector<std::string>(groups.begin(), groups.end());
}

int ISpyItems::MarkGroupItems(const std::string& group, int targetNumber)
{
    int count = 0;
    for (const auto& item : _listItems) {
        if (item->IsEnabled() && item->GetGroup() == group) {
            item->SetTarget(targetNumber);
            ++count;
        }
    }
    return count;
}

void ISpyItems::ClearTargetMarks()
{
    // Hint items keep their mark, since CountWaitingHints goes by it.
    for (const auto& item : _listItems)
        if (item->IsWanted() && !item->IsHint())
            item->ClearTarget();
}

std::string ISpyItems::GetHintGroup() const
{
    std::string id = GameplayConst::GetString("HintObjectId");
    // Ids are compared as text and the first match wins. Without a match the fault is reported and
    // the group is empty.
    for (const auto& item : _listItems)
        if (item->GetId() == id)
            return item->GetGroup();
    REPORT_ERROR("No item has the object id \"" + id + "\" that the gameplay constant \"HintObjectId\" names" +
                 LevelFileText() + "\ncheck: false");
    return "";
}

void ISpyItems::ShowHorses(int n)
{
    // The limit keeps one call from showing an item twice and from touching the end iterator when
    // the map is empty. With ids 1, 2, 3 and the start at 3, n = 2 shows 3 and 1, and the next
    // call begins at 2.
    int count = std::min(n, static_cast<int>(_mapHorses.size()));
    for (int i = 0; i < count; ++i) {
        _nextHorse->second->ShowAsHint();
        _shownHints.push_back(_nextHorse->second);
        if (++_nextHorse == _mapHorses.end())
            _nextHorse = _mapHorses.begin();
    }
}

// A call during a running shine starts it again from phase 0.
void ISpyItems::StartShine()
{
    _shineActive = true;
    _shineStart = _time;
}

void ISpyItems::Update(float dt)
{
    _time += dt;
    _effects.Update(dt);
    float phase = 0;
    if (_shineActive) {
        // At 0.5 phases per second the sweep across and back takes 4 seconds. After 1 second the
        // phase is 0.5; after 3 seconds it is 1.5, which the items get as 0.5 on the way back.
        phase = (_time - _shineStart) * SHINE_SPEED;
        if (phase > SHINE_PHASES)
            _shineActive = false;
    }
    for (const auto& item : _listItems) {
        item->Update(dt);
        if (!_shineActive || !item->IsWanted() || item->IsHint())
            continue;
        if (0 <= phase && phase <= 1)
            item->SetShine(phase);
        else if (1 < phase && phase <= SHINE_PHASES)
            item->SetShine(SHINE_PHASES - phase);
        else
            ASSERT_TEXT(false, "false");
    }
}

// A level file lists its pictures top first: the visibility cache counts a
// pixel for the first picture that covers it, and the player must see the
// same picture there. So the last item is drawn first (the scene at the
// bottom) and the first one last.
void ISpyItems::Draw()
{
    for (auto item = _listItems.rbegin(); item != _listItems.rend(); ++item)
        (*item)->Draw();
}

// The trails are drawn first, so that the found items lie over them. For each item at most one of
// the two calls draws, as one wants a hint item and the other an ordinary one.
void ISpyItems::DrawOverlay()
{
    _effects.Draw();
    for (const auto& item : _listItems) {
        item->DrawFlight();
        item->DrawHintSpin();
    }
}

void ISpyItems::OnItemFound(ObjectWeakPointer<ISpyItem> item)
{
    // Without the mark the item gets no more shine and GetRandomTargetItem no longer picks it.
    item->ClearTarget();
    if (item->IsHint()) {
        item->OnHintFound();
        return;
    }
    FPoint center = item->GetCenter();
    // The trail stays in this collection, which updates and draws it, while the item gets a
    // pointer to move it along the flight.
    item->OnFound(_effects.Add(TRAIN_EFFECT, center._x, center._y));
}

ObjectWeakPointer<ISpyItem> ISpyItems::GetItemById(const std::string& objectId) const
{
    for (const auto& item : _listItems)
        if (item->GetId() == objectId)
            return item;
    // Callers must be ready for the empty pointer returned after this.
    ASSERT_TEXT(false, "the level has no item \"" + objectId + "\"");
    return ObjectWeakPointer<ISpyItem>();
}

ObjectWeakPointer<ISpyItem> ISpyItems::GetRandomTargetItem() const
{
    ObjectWeakPointer<ISpyItem> chosen;
    int k = 0;
    for (const auto& item : _listItems) {
        if (!item->IsEnabled() || !item->IsWanted() || item->IsHint() || item->IsHintLocked())
            continue;
        ++k;
        if (TakesOver(k))
            chosen = item;
    }
    // The first candidate has to pass at k = 1, which holds as long as the generator's values do
    // not exceed CHOICE_DIVISOR.
    ASSERT_TEXT(k == 0 || chosen != NULL, "randomItem != NULL");
    return chosen;
}

bool ISpyItems::IsAnyFoundItemShown() const
{
    ASSERT_TEXT(!_listItems.empty(), "_listItems.size() > 0");
    // An ordinary item counts until DrawFlight hides it, so the answer depends on DrawOverlay
    // being called.
    for (const auto& item : _listItems)
        if (item->IsFound() && item->IsShown())
            return true;
    return false;
}

int ISpyItems::CountWaitingHints() const
{
    int count = 0;
    for (const auto& entry : _mapHorses)
        if (entry.second->IsWanted() && !entry.second->IsFound())
            ++count;
    return count;
}
