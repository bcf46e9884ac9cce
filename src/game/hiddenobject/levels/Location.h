#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <list>
#include <string>

class XmlElement;

// One location of the levels file: its three level files, the stage from which
// it may be chosen at random, how often it was finished in every mode and the
// objects found in its recent levels.
class Location : public virtual Interface {
public:
    // Found objects kept per location, so that new levels look for others.
    static constexpr int LAST_OBJECTS_SIZE = 24;

    // Reads "id", "levelDive", "levelCollect", "levelGold" and "minStage".
    explicit Location(ObjectWeakPointer<XmlElement> xe);

    const std::string& GetId() const { return _id; }
    const std::string& GetLevelDive() const { return _levelDive; }
    const std::string& GetLevelCollect() const { return _levelCollect; }
    const std::string& GetLevelGold() const { return _levelGold; }
    int GetMinStage() const { return _minStage; }
    int GetClassicPlays() const { return _classicPlays; }
    int GetDiverPlays() const { return _diverPlays; }
    int GetGoldPlays() const { return _goldPlays; }
    int GetCollectorPlays() const { return _collectorPlays; }
    int GetTotalPlays() const { return _classicPlays + _diverPlays + _goldPlays + _collectorPlays; }
    const std::list<std::string>& GetLastObjects() const { return _lastObjects; }

    // The play counter of a mode word; another word is a failed check and
    // answers a counter nobody reads.
    int& Plays(const std::string& mode);
    // The level file a mode plays here; "" (after the failed check) for another word.
    const std::string& LevelFile(const std::string& mode) const;

    void ResetPlays();
    // The stored form: "id", "classic", "diver", "collector", "gold".
    void ReadPlaysCount(ObjectWeakPointer<XmlElement> xe);
    void WritePlaysCount(ObjectWeakPointer<XmlElement> xe) const;
    void ClearLastObjects() { _lastObjects.clear(); }
    // The "object" children with their "objectId", oldest first.
    void ReadLastObjects(ObjectWeakPointer<XmlElement> xe);
    void WriteLastObjects(ObjectWeakPointer<XmlElement> xe) const;
    // An id already kept is left where it is; past the limit the oldest go.
    void AddLastObject(const std::string& id);

private:
    std::string _id;
    std::string _levelDive;
    std::string _levelCollect;
    std::string _levelGold;
    int _classicPlays = 0;
    int _diverPlays = 0;
    int _goldPlays = 0;
    int _collectorPlays = 0;
    int _minStage = 0;
    std::list<std::string> _lastObjects;
};
