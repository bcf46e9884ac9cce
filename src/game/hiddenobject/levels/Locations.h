#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/factory/Definition.h"
#include "game/hiddenobject/levels/Location.h"
#include "game/storage/store/PlayerChangeListener.h"

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class XmlElement;

// The chooser of the next hidden-object level: which location and which of the
// four modes. The game first plays the stages of the levels file in order, then
// draws a mode by its weight and a location among those not played recently,
// favouring the ones played least in that mode. Keeps per player how often every
// location was played in every mode. All state is class-wide (one object per
// run), so the rest of the levels ask the class directly.
//
// Messages: "Next" (count the finished level, choose the next one), "Upload"
// (load the current level's textures), "Release" (let them go).
class Locations : public Definition, public MessageReceiver, public PlayerChangeListener {
public:
    using LocationMap = std::map<std::string, ObjectSmartPointer<Location>>;

    // The element has "path" (the levels file) and "messageReceiver".
    explicit Locations(ObjectWeakPointer<XmlElement> xe);
    ~Locations() noexcept(false) override;

    void ReceiveMessage(const std::string& message) override;
    std::string ReceiveMessageReply(const std::string& query) override;
    void BeforePlayerChange() override {}
    void AfterPlayerChange() override { Load(); }

    static bool IsSubmersion();
    static bool IsDiver();
    static bool IsCollector();
    static bool IsGoldRush();
    static std::string GetCurrentMode();
    static std::string GetCurrentLocation();
    static std::string GetCurrentLevelFile();
    static std::string GetModeDescription();
    static std::list<std::string> GetCurrentLastObjects();
    // The current location, to record the objects found in it; NULL when unknown.
    static ObjectWeakPointer<Location> FindCurrentLocation();
    static const LocationMap& GetLocations() { return _locationsMap; }
    static const std::list<std::string>& GetLastLocations() { return _lastLocations; }

    // The steps behind "Next" and its mode draw.
    static void ChooseNext();
    static std::string ChooseMode();
    static bool IsCollectorPlayedEverywhere();
    static void Load();
    static void Save();

    // Draws that keep landing on an excluded mode give up after this many and
    // take the first mode, so that weights allowing only that mode cannot hang.
    static constexpr int MAX_MODE_DRAWS = 1000;

private:
    struct Weights {
        float classic = 0;
        float diver = 0;
        float gold = 0;
        float collector0 = 0;
        float collector1 = 0;
    };

    // Reads the levels file; a file the rules below cannot work with is refused
    // with an error naming it.
    void ReadLevelsFile(const std::string& path);
    static std::string FirstStageLocation();
    static std::string FirstStageMode();
    static std::string DrawMode(float total, const std::string& current);
    static LocationMap Candidates(int stage, const std::string& mode);
    static std::string PickWeighted(const LocationMap& candidates, const std::string& mode);
    // The refusals that name the levels file read last.
    static std::string NoLocations();
    static std::string NotListed(const std::string& location);

    static std::string _levelsFile;
    static Weights _weights;
    static int _lastLocationsSize;
    static LocationMap _locationsMap;
    static std::vector<std::pair<std::string, std::string>> _stages;
    static std::list<std::string> _lastLocations;
    static int _constructionCount;

public:
    // For tests: a run builds one object, a test program builds many, also
    // after one whose levels file was refused half-way.
    static void ForgetConstructionsForTest();
};
