/*
 * Tracks the player's way through the hidden-object levels and settles what follows each finished
 * one. The levels file is read first and fills the locations, the scripted stages and the mode
 * weights; the player's stored progress is then laid over them, matched by location id. "Next"
 * records the finished level, then either takes the next scripted stage or draws a mode, narrows
 * the locations and picks one by weight. The current location, mode and stage are read from the
 * player's local store at each query, while play counts and recent lists live in memory and reach
 * the store through Save.
 */
#include "game/hiddenobject/levels/Locations.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/core/text/String.h"
#include "game/core/time/TimeCounter.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/levels/LevelModes.h"
#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/Locale.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const CURRENT_LOCATION = LevelStoreKeys::CURRENT_LOCATION;
const char* const CURRENT_MODE = LevelStoreKeys::CURRENT_MODE;
const char* const CURRENT_STAGE = LevelStoreKeys::CURRENT_STAGE;
const char* const OLD_MODE = LevelStoreKeys::OLD_MODE;
const char* const PLAYS_COUNT = LevelStoreKeys::PLAYS_COUNT;
const char* const LOCATIONS_LAST = LevelStoreKeys::LOCATIONS_LAST;
const char* const LAST_OBJECTS = LevelStoreKeys::LAST_OBJECTS;

const char* const USINGS_IN = "Get current location usings in ";
const char* const USINGS = "Get current location usings";
const char* const CURRENT_MODE_WORD = "current mode";

// The modes of the usings query, in its order.
const char* const QUERY_MODES[] = {LevelModes::SUBMERSION, LevelModes::COLLECTOR, LevelModes::DIVER,
                                   LevelModes::GOLDRUSH};

// A diver level needs a location already searched this often in the classic mode.
constexpr int DIVER_CLASSIC_PLAYS = 2;
// Where the search for the fewest collector plays starts.
constexpr int COLLECTOR_PLAYS_START = 1000;
// The draw's scale: r * (total - margin) / RANDOM_MAX stays below the total.
constexpr float DRAW_MARGIN = 0.001f;
constexpr float RANDOM_SCALE = 1.0f / 32767.0f;

const char* const MANY_NEW_LOCATIONS = "More than one NEW location on level number ";

// ChooseNext and ChooseMode read the current location and mode without a default, so their names
// are checked first.
void CheckDefined(const std::string& name)
{
    ASSERT_TEXT(PermanentStorage::IsLocalNameDefined(name), "PermanentStorage::IsLocalNameDefined(\"" + name + "\")");
}

// The child the levels file must have; its absence is an error naming the file.
ObjectWeakPointer<XmlElement> RequiredChild(ObjectWeakPointer<XmlElement> parent, const std::string& name,
                                            const std::string& file)
{
    // The report does not end the matter: NULL goes back to the caller, which has to test it
    // before use.
    ObjectWeakPointer<XmlElement> child = parent->GetFirstChildElement(name);
    if (child == NULL)
        REPORT_ERROR("Levels file \"" + file + "\": element \"" + parent->NameRef() + "\" has no child \"" + name +
                     "\"");
    return child;
}

// Maps a Rand() of 0 to 32767 onto 0 up to just under the total. With a total of 1.5 the highest
// draw is 32767 * 1.499 / 32767 = 1.499, so the total itself is not reached.
float Draw(float total) { return float(Random::Rand()) * (total - DRAW_MARGIN) * RANDOM_SCALE; }

} // namespace

std::string Locations::_levelsFile;
Locations::Weights Locations::_weights;
int Locations::_lastLocationsSize = 0;
Locations::LocationMap Locations::_locationsMap;
// Pairs of location id and mode. The stored stage number is the index, so the order in the levels
// file is the order of play.
std::vector<std::pair<std::string, std::string>> Locations::_stages;
// Location ids, oldest first: ChooseNext appends at the back and trims at the front.
std::list<std::string> Locations::_lastLocations;
// The destructor does not lower it, so a second object fails the check even after the first is
// gone.
int Locations::_constructionCount = 0;

Locations::Locations(ObjectWeakPointer<XmlElement> xe)
    : Definition(xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ++_constructionCount;
    ASSERT_TEXT(_constructionCount == 1, "a second <Locations> element: one chooser serves the whole run");
    // The locations must exist before Load, which matches the stored counts and lists against
    // their ids.
    ReadLevelsFile(xe->GetStringAttribute("path"));
    Load();
}

Locations::~Locations() noexcept(false)
{
    AllowDestruction();
    _locationsMap.clear();
    _stages.clear();
    _lastLocations.clear();
    GetLevelResourceManager().DropTextures();
}

void Locations::ForgetConstructionsForTest()
{
    _constructionCount = 0;
    _locationsMap.clear();
    _stages.clear();
    _lastLocations.clear();
}

std::string Locations::NoLocations()
{
    return "Levels file \"" + _levelsFile + "\": \"LocationsList\" has no \"Location\"";
}

std::string Locations::NotListed(const std::string& location)
{
    return "the current location \"" + location + "\" is not in levels file \"" + _levelsFile + "\"";
}

void Locations::ReadLevelsFile(const std::string& path)
{
    // Set before the checks, since the texts built by NoLocations and NotListed name this path.
    _levelsFile = path;
    TimeCounter time("Read levels xml files time = ");
    XmlDocumentRead document(path);
    ObjectWeakPointer<XmlElement> root = document.GetRootElement();
    // Replaced before the attributes are read, so the level paths below may contain the
    // placeholder.
    TemplateLib::SubstituteText(root, "[locale]", GetLocale());
    ObjectWeakPointer<XmlElement> list = RequiredChild(root, "LocationsList", path);
    ObjectWeakPointer<XmlElement> stages = RequiredChild(root, "StagesList", path);
    ObjectWeakPointer<XmlElement> settings = RequiredChild(root, "RandomSettings", path);
    // Leaving here keeps the locations, stages and settings of an earlier reading, because they
    // are replaced only further down.
    if (list == NULL || stages == NULL || settings == NULL)
        return;

    _locationsMap.clear();
    for (ObjectWeakPointer<XmlElement> item = list->GetFirstChildElement("Location"); item != NULL;
         item = item->GetNextElement("Location")) {
        ObjectSmartPointer<Location> location(new Location(item));
        // On a duplicate id insert keeps the first location, and the level files of the second are
        // not read.
        if (!_locationsMap.insert(LocationMap::value_type(location->GetId(), location)).second) {
            REPORT_ERROR("Location #" + location->GetId() + " is already exists");
            continue;
        }
        LevelResourceManager& resources = GetLevelResourceManager();
        resources.ReadLevelResources(location->GetLevelDive());
        resources.ReadLevelResources(location->GetLevelCollect());
        resources.ReadLevelResources(location->GetLevelGold());
    }
    time.WriteToLog();

    _stages.clear();
    for (ObjectWeakPointer<XmlElement> stage = stages->GetFirstChildElement("Stage"); stage != NULL;
         stage = stage->GetNextElement("Stage"))
        _stages.emplace_back(stage->GetStringAttribute("location"), stage->GetStringAttribute("mode"));
    // The first stage gives a new player's location and mode: there is no other source.
    if (_stages.empty())
        REPORT_ERROR("Levels file \"" + path + "\": \"StagesList\" has no \"Stage\"");

    struct Setting {
        const char* name;
        float* value;
    };
    const Setting weights[] = {{"WeightClassic", &_weights.classic},
                               {"WeightDiver", &_weights.diver},
                               {"WeightGold", &_weights.gold},
                               {"WeightCollector0", &_weights.collector0},
                               {"WeightCollector1", &_weights.collector1}};
    for (const Setting& setting : weights) {
        // A missing weight keeps its former value, which is 0 unless an earlier reading set it. A
        // weight of 0 adds nothing to the range DrawMode draws from.
        ObjectWeakPointer<XmlElement> item = RequiredChild(settings, setting.name, path);
        if (item != NULL)
            *setting.value = item->GetFloatAttribute("value");
    }
    ObjectWeakPointer<XmlElement> size = RequiredChild(settings, "LastLocationsSize", path);
    // With a size of 0 ChooseNext empties the recent list at once, and only the location last
    // played in the drawn mode is still kept out.
    _lastLocationsSize = size != NULL ? size->GetIntAttribute("value") : 0;
    // The recent list is trimmed down to this size, which a negative one never reaches.
    if (_lastLocationsSize < 0) {
        REPORT_ERROR("Levels file \"" + path + "\": \"LastLocationsSize\" value " + IntToString(_lastLocationsSize) +
                     " is negative");
        _lastLocationsSize = 0;
    }
}

std::string Locations::FirstStageLocation()
{
    ASSERT_TEXT(!_stages.empty(), "Levels file \"" + _levelsFile + "\": \"StagesList\" has no \"Stage\"");
    return _stages.empty() ? std::string() : _stages.front().first;
}

std::string Locations::FirstStageMode()
{
    ASSERT_TEXT(!_stages.empty(), "Levels file \"" + _levelsFile + "\": \"StagesList\" has no \"Stage\"");
    return _stages.empty() ? std::string() : _stages.front().second;
}

void Locations::ReceiveMessage(const std::string& message)
{
    if (message == "Next") {
        ChooseNext();
    } else if (message == "Upload") {
        GetLevelResourceManager().UploadGroup(GetCurrentLevelFile());
    } else if (message == "Release") {
        GetLevelResourceManager().Release();
    } else {
        ASSERT_TEXT(false, "Locations has no message \"" + message + "\"");
    }
}

// Answers with a number as text, or "" when the current location is unknown or the query is
// refused. The bare query gives the plays of all modes together, the longer one those of a single
// mode, where "current mode" stands for the stored one. For a location finished 3 times in classic
// and once as a diver level, the bare query answers "4", and the one for the current mode answers
// "1" during a diver level.
std::string Locations::ReceiveMessageReply(const std::string& query)
{
    ObjectWeakPointer<Location> location = FindCurrentLocation();
    if (query == USINGS)
        return location != NULL ? IntToString(location->GetTotalPlays()) : "";
    std::string mode = query;
    // IsHeadCut also removes the prefix it finds, which leaves the bare mode word in mode.
    if (String::IsHeadCut(mode, USINGS_IN)) {
        if (mode == CURRENT_MODE_WORD) {
            mode = GetCurrentMode();
            bool known = false;
            for (const char* word : QUERY_MODES)
                known = known || mode == word;
            // Checked apart from the words below so that the message names the stored mode, not
            // just the query.
            if (!known) {
                ASSERT_TEXT(false, "the current mode \"" + mode + "\" has no plays count");
                return "";
            }
        }
        for (const char* word : QUERY_MODES)
            if (mode == word)
                return location != NULL ? IntToString(location->Plays(mode)) : "";
    }
    ASSERT_TEXT(false, "Locations has no answer to \"" + query + "\"");
    return "";
}

std::string Locations::GetCurrentMode()
{
    // FirstStageMode is evaluated on each call, whether or not a mode is stored, so an empty stage
    // list fails its check here too.
    return PermanentStorage::GetLocalStringOrDef(CURRENT_MODE, FirstStageMode());
}

bool Locations::IsSubmersion() { return GetCurrentMode() == LevelModes::SUBMERSION; }
bool Locations::IsDiver() { return GetCurrentMode() == LevelModes::DIVER; }
bool Locations::IsCollector() { return GetCurrentMode() == LevelModes::COLLECTOR; }
bool Locations::IsGoldRush() { return GetCurrentMode() == LevelModes::GOLDRUSH; }

std::string Locations::GetCurrentLocation()
{
    ASSERT_TEXT(!_locationsMap.empty(), NoLocations());
    return PermanentStorage::GetLocalStringOrDef(CURRENT_LOCATION, FirstStageLocation());
}

ObjectWeakPointer<Location> Locations::FindCurrentLocation()
{
    std::string current = GetCurrentLocation();
    LocationMap::const_iterator i = _locationsMap.find(current);
    ASSERT_TEXT(i != _locationsMap.end(), NotListed(current));
    // The map keeps ownership. Callers get a weak pointer and have to test it for NULL.
    if (i == _locationsMap.end())
        return ObjectWeakPointer<Location>();
    return ObjectWeakPointer<Location>(i->second);
}

std::string Locations::GetCurrentLevelFile()
{
    ObjectWeakPointer<Location> location = FindCurrentLocation();
    if (location == NULL)
        return "";
    return location->LevelFile(GetCurrentMode());
}

std::string Locations::GetModeDescription()
{
    std::string mode = GetCurrentMode();
    if (mode == LevelModes::SUBMERSION)
        return GetStringResource("DeepDivingDesc");
    // The collector text depends on the place: a location with the id "reef" needs a string
    // resource "CollectorDescreef".
    if (mode == LevelModes::COLLECTOR)
        return GetStringResource("CollectorDesc" + GetCurrentLocation());
    if (mode == LevelModes::DIVER)
        return GetStringResource("DiverDesc");
    if (mode == LevelModes::GOLDRUSH)
        return GetStringResource("GoldRushDesc");
    ASSERT_TEXT(false, "the mode \"" + mode + "\" has no description");
    return "";
}

std::list<std::string> Locations::GetCurrentLastObjects()
{
    ObjectWeakPointer<Location> location = FindCurrentLocation();
    return location != NULL ? location->GetLastObjects() : std::list<std::string>();
}

// Moves the player on by one level. The finished level is recorded first, because the choice that
// follows reads the counts, the recent list and the last location of the mode written here. The
// raised stage number then decides: inside the scripted list the next level is simply looked up,
// beyond it ChooseMode, Candidates and PickWeighted settle it. Both ways end in Save.
void Locations::ChooseNext()
{
    CheckDefined(CURRENT_LOCATION);
    CheckDefined(CURRENT_MODE);
    CheckDefined(CURRENT_STAGE);
    std::string current = PermanentStorage::GetLocalString(CURRENT_LOCATION);
    std::string mode = PermanentStorage::GetLocalString(CURRENT_MODE);
    PermanentStorage::GetLocalStringOrDef(OLD_MODE, "");

    // Stored before the draw, so that if the same mode comes up again Candidates drops this
    // location even when the recent list has size 0.
    PermanentStorage::SetLocalString(LevelStoreKeys::LocationLastIn(mode), current);
    LocationMap::iterator played = _locationsMap.find(current);
    ASSERT_TEXT(played != _locationsMap.end(), NotListed(current));
    if (played != _locationsMap.end())
        ++played->second->Plays(mode);
    _lastLocations.push_back(current);
    // A loop, because a loaded list may be longer than the size the levels file now gives. With
    // size 3, the list A B C and a new D leave B C D.
    while (int(_lastLocations.size()) > _lastLocationsSize)
        _lastLocations.pop_front();

    // Stages count from 0: with 5 scripted stages, numbers 1 to 4 are looked up here and 5 is the
    // first to be drawn.
    int stage = PermanentStorage::GetLocalIntOrDef(CURRENT_STAGE, 0) + 1;
    PermanentStorage::SetLocalInt(CURRENT_STAGE, stage);
    // CURRENT_N advances only for the exits "win" and "time", while the stage above advances on
    // each "Next".
    std::string exitType = PermanentStorage::GetLocalStringOrDef(LevelRunKeys::EXIT_TYPE, "none");
    if (exitType == "win" || exitType == "time")
        PermanentStorage::SetLocalInt(LevelStoreKeys::CURRENT_N,
                                      PermanentStorage::GetLocalIntOrDef(LevelStoreKeys::CURRENT_N, 0) + 1);

    // A scripted stage sets place and mode without regard to weights, minimum stages or recent
    // locations, and leaves OLD_MODE as it was.
    if (stage < int(_stages.size())) {
        PermanentStorage::SetLocalString(CURRENT_LOCATION, _stages[stage].first);
        PermanentStorage::SetLocalString(CURRENT_MODE, _stages[stage].second);
        Save();
        return;
    }

    // Drawn while the store still holds the finished level's mode, since ChooseMode compares its
    // draws with CURRENT_MODE and OLD_MODE.
    std::string next = ChooseMode();
    LocationMap candidates = Candidates(stage, next);
    // Diver is kept only where the classic plays reach 2. A newly opened location can be the
    // single candidate, and if it has no classic plays yet, diver has to give way to another mode.
    if (next == LevelModes::DIVER) {
        LocationMap experienced;
        for (const auto& entry : candidates)
            if (entry.second->GetClassicPlays() >= DIVER_CLASSIC_PLAYS)
                experienced.insert(entry);
        if (!experienced.empty()) {
            candidates = experienced;
        } else {
            // ChooseMode may name diver again, so it is asked until another mode comes up. The
            // limit ends the loop when the draws keep giving diver.
            int draws = 0;
            while (next == LevelModes::DIVER && draws++ < MAX_MODE_DRAWS)
                next = ChooseMode();
            if (next == LevelModes::DIVER) {
                GetLog().WriteError("No mode but diver comes up while no location allows it; taking the first mode");
                next = LevelModes::FIRST;
            }
        }
    }
    // Spreads collector levels evenly: of three candidates with 2, 1 and 1 collector plays, the
    // two with 1 remain. Those left share one count, so the weighted pick below treats them alike.
    if (next == LevelModes::COLLECTOR) {
        int fewest = COLLECTOR_PLAYS_START;
        for (const auto& entry : candidates)
            fewest = Math::Min(fewest, entry.second->GetCollectorPlays());
        LocationMap balanced;
        for (const auto& entry : candidates)
            if (entry.second->GetCollectorPlays() == fewest)
                balanced.insert(entry);
        candidates = balanced;
        ASSERT_TEXT(!candidates.empty(), "no location is left to choose for the mode \"" + next + "\"");
    }
    std::string chosen = PickWeighted(candidates, next);
    // Without a choice the player keeps the same location and mode, though the raised stage number
    // and counts are still saved.
    if (!chosen.empty()) {
        PermanentStorage::SetLocalString(CURRENT_LOCATION, chosen);
        PermanentStorage::SetLocalString(CURRENT_MODE, next);
        // Written together with the new mode, so the next draw can compare the level then finished
        // with the one before it.
        PermanentStorage::SetLocalString(OLD_MODE, mode);
    }
    Save();
}

// Narrows the locations for a drawn level: out go the recent ones, the last one played in this
// mode and those whose minimum stage is still ahead. What is left at exactly its minimum stage
// pushes the others aside. A location with a minimum of 12 is barred at stage 11, preferred at 12
// and an ordinary candidate from 13 on. The result may be empty, which PickWeighted has to handle.
Locations::LocationMap Locations::Candidates(int stage, const std::string& mode)
{
    // The map is a copy, but its pointers lead to the same Location objects, so the counts seen
    // through it are the live ones.
    LocationMap candidates = _locationsMap;
    for (const std::string& id : _lastLocations)
        candidates.erase(id);
    candidates.erase(PermanentStorage::GetLocalStringOrDef(LevelStoreKeys::LocationLastIn(mode), ""));
    LocationMap fresh;
    // Walks the full map, not the copy: erasing from the copy would invalidate an iterator
    // standing on the erased entry.
    for (const auto& entry : _locationsMap) {
        if (candidates.count(entry.first) == 0)
            continue;
        if (stage < entry.second->GetMinStage())
            candidates.erase(entry.first);
        else if (stage == entry.second->GetMinStage())
            fresh.insert(entry);
    }
    if (fresh.empty())
        return candidates;
    // All of them stay candidates after the report. Those not picked now have no such priority at
    // later stages.
    if (fresh.size() > 1)
        REPORT_ERROR(MANY_NEW_LOCATIONS + IntToString(stage));
    return fresh;
}

std::string Locations::PickWeighted(const LocationMap& candidates, const std::string& mode)
{
    ASSERT_TEXT(!candidates.empty(), "no location is left to choose for the mode \"" + mode + "\"");
    float sum = 0;
    std::string chosen;
    for (const auto& entry : candidates) {
        // The added 1 keeps the divisor above zero for a location not yet played in this mode.
        float weight = 1.0f / float(entry.second->Plays(mode) + 1);
        sum += weight;
        // For the first entry the sum equals its weight, so a draw below the sum succeeds and a
        // map with entries yields an id.
        if (Draw(sum) <= weight)
            chosen = entry.first;
    }
    return chosen;
}

// One location without a collector play makes this false, and an empty map makes it true.
// ChooseMode uses it to switch between the two collector weights.
bool Locations::IsCollectorPlayedEverywhere()
{
    for (const auto& entry : _locationsMap)
        if (entry.second->GetCollectorPlays() == 0)
            return false;
    return true;
}

std::string Locations::DrawMode(float total, const std::string& current)
{
    float v = Draw(total);
    std::string mode;
    // Each later condition first subtracts the stretch already passed, so the tests depend on
    // their order.
    if (v < _weights.classic) {
        mode = LevelModes::SUBMERSION;
    } else if ((v -= _weights.classic) < _weights.diver) {
        mode = LevelModes::DIVER;
    } else if ((v -= _weights.diver) < _weights.gold) {
        mode = LevelModes::GOLDRUSH;
    } else {
        mode = LevelModes::COLLECTOR;
    }
    // A repeat of the current mode turns into submersion, which makes submersion the one mode this
    // draw can give twice running.
    return mode == current ? LevelModes::SUBMERSION : mode;
}

std::string Locations::ChooseMode()
{
    // The same collector weight must go into the total, because DrawMode gives collector whatever
    // the other three leave over.
    float collector = IsCollectorPlayedEverywhere() ? _weights.collector1 : _weights.collector0;
    float total = _weights.gold + _weights.diver + _weights.classic + collector;
    CheckDefined(CURRENT_MODE);
    std::string current = PermanentStorage::GetLocalString(CURRENT_MODE);
    std::string old = PermanentStorage::GetLocalStringOrDef(OLD_MODE, "");
    for (int draws = 0; draws < MAX_MODE_DRAWS; ++draws) {
        std::string mode = DrawMode(total, current);
        // Only a third submersion running is drawn again.
        if (current != old || mode != current)
            return mode;
    }
    GetLog().WriteError("The mode draw keeps repeating \"" + current + "\"; taking the first mode");
    return LevelModes::FIRST;
}

// Replaces the progress in memory with that of the present player, at construction and after a
// player change. Counts, recent locations and found objects are emptied before the stored ones are
// read, so nothing carries over from the player before, and an entry missing from the store means
// none.
void Locations::Load()
{
    PermanentStorage::GetLocalIntOrDef(CURRENT_STAGE, 0);
    ASSERT_TEXT(!_locationsMap.empty(), NoLocations());
    // Both are needed to go on: the defaults below come from the first stage, and the stored
    // entries need locations to attach to.
    if (_locationsMap.empty() || _stages.empty())
        return;
    PermanentStorage::GetLocalStringOrDef(CURRENT_LOCATION, FirstStageLocation());
    PermanentStorage::GetLocalStringOrDef(CURRENT_MODE, FirstStageMode());
    PermanentStorage::GetLocalStringOrDef(OLD_MODE, "");

    // Stored entries of locations the levels file no longer has are passed
    // over: the player's other counts stay usable.
    for (auto& entry : _locationsMap)
        entry.second->ResetPlays();
    if (PermanentStorage::IsLocalNameDefined(PLAYS_COUNT)) {
        ObjectWeakPointer<XmlElement> plays = PermanentStorage::GetLocalXml(PLAYS_COUNT);
        for (ObjectWeakPointer<XmlElement> item = plays->GetFirstChildElement("Location"); item != NULL;
             item = item->GetNextElement("Location")) {
            LocationMap::iterator i = _locationsMap.find(item->GetStringAttribute("id"));
            if (i != _locationsMap.end())
                i->second->ReadPlaysCount(item);
        }
    }
    _lastLocations.clear();
    if (PermanentStorage::IsLocalNameDefined(LOCATIONS_LAST)) {
        ObjectWeakPointer<XmlElement> last = PermanentStorage::GetLocalXml(LOCATIONS_LAST);
        for (ObjectWeakPointer<XmlElement> item = last->GetFirstChildElement("Location"); item != NULL;
             item = item->GetNextElement("Location")) {
            std::string id = item->GetStringAttribute("id");
            if (_locationsMap.count(id) != 0)
                _lastLocations.push_back(id);
        }
    }
    for (auto& entry : _locationsMap)
        entry.second->ClearLastObjects();
    if (PermanentStorage::IsLocalNameDefined(LAST_OBJECTS)) {
        ObjectWeakPointer<XmlElement> objects = PermanentStorage::GetLocalXml(LAST_OBJECTS);
        for (ObjectWeakPointer<XmlElement> item = objects->GetFirstChildElement("Location"); item != NULL;
             item = item->GetNextElement("Location")) {
            LocationMap::iterator i = _locationsMap.find(item->GetStringAttribute("id"));
            if (i != _locationsMap.end())
                i->second->ReadLastObjects(item);
        }
    }
}

// Builds the three stored documents anew from memory, in the form Load reads. A location the
// levels file no longer has is not in the map, so its old entry is not written again.
void Locations::Save()
{
    ObjectSmartPointer<XmlElement> plays(new XmlElement(PLAYS_COUNT));
    ObjectSmartPointer<XmlElement> objects(new XmlElement(LAST_OBJECTS));
    for (const auto& entry : _locationsMap) {
        ObjectSmartPointer<XmlElement> counts(new XmlElement("Location"));
        entry.second->WritePlaysCount(counts);
        plays->AddChildNode(counts);
        ObjectSmartPointer<XmlElement> found(new XmlElement("Location"));
        entry.second->WriteLastObjects(found);
        objects->AddChildNode(found);
    }
    ObjectSmartPointer<XmlElement> last(new XmlElement(LOCATIONS_LAST));
    // The list order is kept, so the oldest id is again at the front once Load has appended them.
    for (const std::string& id : _lastLocations) {
        ObjectSmartPointer<XmlElement> item(new XmlElement("Location"));
        item->SetAttribute("id", id);
        last->AddChildNode(item);
    }
    PermanentStorage::SetLocalXml(PLAYS_COUNT, plays);
    PermanentStorage::SetLocalXml(LOCATIONS_LAST, last);
    PermanentStorage::SetLocalXml(LAST_OBJECTS, objects);
}
