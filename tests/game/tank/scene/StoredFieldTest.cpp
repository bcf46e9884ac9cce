#include "game/tank/fish/FishWay.h"
#include "game/tank/plants/BottomControl.h"
#include "game/tank/scene/StoredField.h"
#include "game/tank/scene/StoredLayoutEntry.h"
#include "game/tank/talk/ShopScreenLayout.h"
#include "../StoredLayoutFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

namespace CZ_TEST_FILE {

namespace {

// Every field the game reads of each kind a tank makes from a store, each
// sound as it stands: a fish in its study, with a place of its own; a bought
// decoration; a plant stored whole with one layer of each kind.
const char* const FULL_FISH = R"(<FishControl name="Guppy"><position x="10" y="20"/>
    <state fishSize="0.9" isObject="false" stateId="1" studyStartSpeed="2" studyStartDist="3">
        <position x="300" y="200" z="100"/>
        <currentDest x="500" y="220" z="100" angle="10"/>
        <oldDest x="100" y="180" z="100" angle="-10"/></state></FishControl>)";
const char* const FULL_DECORATION = R"(<InsertWaterPlantControl item="Rock1" x="400" y="150" mirror="true"/>)";
const char* const FULL_PLANT = R"(<ExtendedWaterPlantControl fog="true" canBeMirrored="true" mirror="false">
    <position x="300" y="150"/><ground groundLine="5"/><shopItem tankItemId="Shell1"/><icon textureId="plant_icon"/>
    <disallowed centerX="10" centerY="30"/><fear x="20" y="40" angle="90" arc="30"/>
    <layers>
        <mesh textureId="plant_picture" x="0" y="0" timeMult="1" mirror="false" skipMirrorX="3" angle="5"
              bottomStaticLine="10" meshWidth="2" meshHeight="3" maxShift="4"/>
        <rotation textureId="plant_picture" x="1" y="2" pivotX="5" pivotY="5" maxShift="10" cyclic="false"/>
        <flare textureId="plant_picture" x="0" y="0" flareLife="1" flareOnce="false" minFlarePause="1"
               maxFlarePause="2" beforeFirstFlare="0"/>
        <alpha textureId="plant_picture" x="0" y="0" visible="1" hide="1" change="0.5" variety="0.2"/>
        <static textureId="" maskId="plant_picture" x="0" y="0"/>
        <onFishEffect name="Bloom" x="3" y="4" minPause="1" maxPause="2" actionTime="0.5"/>
    </layers>
    <mirrored><static textureId="plant_picture" x="0" y="0"/></mirrored></ExtendedWaterPlantControl>)";

enum class Entry { FISH, DECORATION, PLANT };
enum class Type { WHOLE, NUMBER, BOOL, NAME };
// Besides its own limits: a place a player's decoration takes must be on the
// floor of its tank; a fish's way must bend within the scene's reach.
enum class Rule { NONE, FLOOR, CURVE };

constexpr double ANY = StoredField::NO_LIMIT;
constexpr double REACH = BottomControl::POSITION_LIMIT;
// Far beyond any time, factor or sway the data gives a plant's layer.
constexpr double LARGEST = 1e6;

struct Field {
    Entry entry;
    // The element that holds it, from the entry down ("" the entry itself).
    const char* path;
    const char* attribute;
    Type type;
    bool required;
    double least;
    double beyond;
    Rule rule = Rule::NONE;
};

const Field FIELDS[] = {
    {Entry::FISH, "position", "x", Type::WHOLE, true, -REACH, REACH},
    {Entry::FISH, "position", "y", Type::WHOLE, true, -REACH, REACH},
    {Entry::FISH, "state", "fishSize", Type::NUMBER, true, 0.8, 1.0},
    {Entry::FISH, "state", "stateId", Type::WHOLE, true, -ANY, ANY},
    {Entry::FISH, "state", "isObject", Type::BOOL, false, 0, 0},
    {Entry::FISH, "state", "studyStartSpeed", Type::NUMBER, true, -ANY, ANY},
    {Entry::FISH, "state", "studyStartDist", Type::NUMBER, true, -ANY, ANY},
    {Entry::FISH, "state/position", "x", Type::NUMBER, true, -REACH, REACH},
    {Entry::FISH, "state/position", "y", Type::NUMBER, true, -REACH, REACH},
    {Entry::FISH, "state/position", "z", Type::WHOLE, true, -ANY, ANY},
    {Entry::FISH, "state/currentDest", "x", Type::NUMBER, true, -REACH, REACH, Rule::CURVE},
    {Entry::FISH, "state/currentDest", "y", Type::NUMBER, true, -REACH, REACH, Rule::CURVE},
    {Entry::FISH, "state/currentDest", "z", Type::WHOLE, true, -ANY, ANY},
    {Entry::FISH, "state/currentDest", "angle", Type::NUMBER, true, -ANY, ANY, Rule::CURVE},
    {Entry::FISH, "state/oldDest", "x", Type::NUMBER, true, -REACH, REACH, Rule::CURVE},
    {Entry::FISH, "state/oldDest", "y", Type::NUMBER, true, -REACH, REACH, Rule::CURVE},
    {Entry::FISH, "state/oldDest", "z", Type::WHOLE, true, -ANY, ANY},
    {Entry::FISH, "state/oldDest", "angle", Type::NUMBER, true, -ANY, ANY, Rule::CURVE},
    {Entry::DECORATION, "", "x", Type::WHOLE, true, -REACH, REACH, Rule::FLOOR},
    {Entry::DECORATION, "", "y", Type::WHOLE, true, -REACH, REACH, Rule::FLOOR},
    {Entry::DECORATION, "", "mirror", Type::BOOL, false, 0, 0},
    {Entry::PLANT, "", "fog", Type::BOOL, false, 0, 0},
    {Entry::PLANT, "", "canBeMirrored", Type::BOOL, false, 0, 0},
    {Entry::PLANT, "", "mirror", Type::BOOL, false, 0, 0},
    {Entry::PLANT, "position", "x", Type::WHOLE, true, -REACH, REACH, Rule::FLOOR},
    {Entry::PLANT, "position", "y", Type::WHOLE, true, -REACH, REACH, Rule::FLOOR},
    {Entry::PLANT, "ground", "groundLine", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "shopItem", "tankItemId", Type::NAME, true, 0, 0},
    {Entry::PLANT, "icon", "textureId", Type::NAME, true, 0, 0},
    {Entry::PLANT, "disallowed", "centerX", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "disallowed", "centerY", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "fear", "x", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "fear", "y", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "fear", "angle", Type::WHOLE, true, -ANY, ANY},
    {Entry::PLANT, "fear", "arc", Type::WHOLE, false, 0, ANY},
    {Entry::PLANT, "layers/mesh", "textureId", Type::NAME, true, 0, 0},
    {Entry::PLANT, "layers/mesh", "x", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "layers/mesh", "y", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "layers/mesh", "timeMult", Type::NUMBER, false, 0, LARGEST},
    {Entry::PLANT, "layers/mesh", "mirror", Type::BOOL, false, 0, 0},
    {Entry::PLANT, "layers/mesh", "skipMirrorX", Type::WHOLE, false, -REACH, REACH},
    {Entry::PLANT, "layers/mesh", "angle", Type::WHOLE, false, -ANY, ANY},
    // Within the rows of its 20 by 30 picture; from one cell up to one a pixel of it.
    {Entry::PLANT, "layers/mesh", "bottomStaticLine", Type::WHOLE, true, 0, 31},
    {Entry::PLANT, "layers/mesh", "meshWidth", Type::WHOLE, true, 1, 21},
    {Entry::PLANT, "layers/mesh", "meshHeight", Type::WHOLE, true, 1, 31},
    {Entry::PLANT, "layers/mesh", "maxShift", Type::NUMBER, true, -LARGEST, LARGEST},
    {Entry::PLANT, "layers/rotation", "pivotX", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "layers/rotation", "pivotY", Type::WHOLE, true, -REACH, REACH},
    {Entry::PLANT, "layers/rotation", "maxShift", Type::NUMBER, true, -LARGEST, LARGEST},
    {Entry::PLANT, "layers/rotation", "cyclic", Type::BOOL, true, 0, 0},
    {Entry::PLANT, "layers/flare", "flareLife", Type::NUMBER, true, 0, LARGEST},
    {Entry::PLANT, "layers/flare", "flareOnce", Type::BOOL, true, 0, 0},
    {Entry::PLANT, "layers/flare", "minFlarePause", Type::NUMBER, true, 0, LARGEST},
    {Entry::PLANT, "layers/flare", "maxFlarePause", Type::NUMBER, true, 0, LARGEST},
    {Entry::PLANT, "layers/flare", "beforeFirstFlare", Type::NUMBER, true, -LARGEST, LARGEST},
    {Entry::PLANT, "layers/alpha", "visible", Type::NUMBER, true, -LARGEST, LARGEST},
    {Entry::PLANT, "layers/alpha", "hide", Type::NUMBER, true, -LARGEST, LARGEST},
    {Entry::PLANT, "layers/alpha", "change", Type::NUMBER, true, 0, LARGEST},
    {Entry::PLANT, "layers/alpha", "variety", Type::NUMBER, true, -LARGEST, LARGEST},
    {Entry::PLANT, "layers/static", "maskId", Type::NAME, true, 0, 0},
    {Entry::PLANT, "layers/onFishEffect", "name", Type::NAME, true, 0, 0},
    {Entry::PLANT, "layers/onFishEffect", "minPause", Type::NUMBER, false, 0, LARGEST},
    {Entry::PLANT, "layers/onFishEffect", "maxPause", Type::NUMBER, false, 0, LARGEST},
    {Entry::PLANT, "layers/onFishEffect", "actionTime", Type::NUMBER, false, 0, LARGEST},
    {Entry::PLANT, "mirrored/static", "textureId", Type::NAME, true, 0, 0},
};

// The edges a field is tried at, by its type (nullptr: the field is
// missing): garbled, not finite, negative, huge finite, beyond the scene
// either way, empty.
const std::vector<const char*> WHOLE_EDGES = {nullptr, "abc", "inf", "-5", "3.0e+38", "2147483647", "99999", "-99999"};
const std::vector<const char*> NUMBER_EDGES = {nullptr, "abc", "nan", "inf", "-5", "3.0e+38", "99999", "-99999"};
const std::vector<const char*> BOOL_EDGES = {nullptr, "maybe", "1", ""};
const std::vector<const char*> NAME_EDGES = {nullptr, "nameOfNothingStored", ""};
// Every field of an entry at once at each of these.
const char* const EDGES[] = {nullptr, "abc", "nan", "inf", "-5", "3.0e+38", "2147483647", "99999", "-99999", ""};

const std::vector<const char*>& EdgesOf(const Field& field)
{
    switch (field.type) {
    case Type::WHOLE: return WHOLE_EDGES;
    case Type::NUMBER: return NUMBER_EDGES;
    case Type::BOOL: return BOOL_EDGES;
    case Type::NAME: break;
    }
    return NAME_EDGES;
}

bool ReadWhole(const std::string& text, double& value)
{
    std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    errno = 0;
    long long number = std::strtoll(text.c_str(), nullptr, 10);
    value = double(number);
    return errno != ERANGE && INT_MIN <= number && number <= INT_MAX;
}

bool ReadNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    errno = 0;
    float number = std::strtof(text.c_str(), &end);
    value = number;
    return !text.empty() && end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(number);
}

ObjectWeakPointer<XmlElement> Find(ObjectWeakPointer<XmlElement> entry, const std::string& path)
{
    std::istringstream steps(path);
    std::string step;
    while (entry != NULL && std::getline(steps, step, '/'))
        entry = entry->GetFirstChildElement(step);
    return entry;
}

// The entry's field at the value (nullptr: without it).
void SetValue(ObjectWeakPointer<XmlElement> entry, const Field& field, const char* value)
{
    ObjectWeakPointer<XmlElement> holder = Find(entry, field.path);
    if (value == nullptr)
        holder->RemoveAttribute(field.attribute);
    else
        holder->SetAttribute(field.attribute, value);
}

float Number(ObjectWeakPointer<XmlElement> entry, const char* path, const char* attribute)
{
    return Find(entry, path)->GetFloatAttribute(attribute);
}

// Whether the game takes the entry as it stands: each field by its own
// limits, a place by its tank's floor, a way by its curve.
bool IsSound(ObjectWeakPointer<XmlElement> entry, const Field& field, const char* value, int tank)
{
    if (value == nullptr)
        return !field.required;
    double number = 0;
    switch (field.type) {
    case Type::BOOL: return std::string(value) == "true" || std::string(value) == "false";
    case Type::NAME:
        return std::string(value) != "" &&
               (field.attribute == std::string("tankItemId") || std::string(value) == "plant_picture" ||
                std::string(value) == "plant_icon" || std::string(value) == "Bloom");
    case Type::WHOLE:
        if (!ReadWhole(value, number))
            return false;
        break;
    case Type::NUMBER:
        if (!ReadNumber(value, number))
            return false;
        break;
    }
    if (!(field.least <= number && number < field.beyond))
        return false;
    if (field.rule == Rule::FLOOR) {
        ObjectWeakPointer<XmlElement> place = Find(entry, field.path);
        return BottomControl::IsValidPlace(place->GetIntAttribute("x"), place->GetIntAttribute("y"), tank);
    }
    if (field.rule == Rule::CURVE) {
        auto point = [&](const char* path) { return FishPoint(Number(entry, path, "x"), Number(entry, path, "y"), 0); };
        float reach =
            FishWay::CurveReach(point("state/oldDest"), point("state/currentDest"),
                                Number(entry, "state/currentDest", "angle"), Number(entry, "state/oldDest", "angle"));
        return reach < REACH;
    }
    return true;
}

// The text as the log page writes it.
std::string Html(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return escaped;
}

std::string Shown(const char* value) { return value == nullptr ? "(missing)" : "\"" + std::string(value) + "\""; }

class StoredFieldTest : public StoredLayoutTest {
protected:
    ~StoredFieldTest() noexcept override {}

    void SetUp() override
    {
        StoredLayoutTest::SetUp();
        for (const char* text : {FULL_FISH, FULL_DECORATION, FULL_PLANT})
            full.push_back(ParseXml(text));
    }

    void TearDown() override
    {
        full.clear();
        StoredLayoutTest::TearDown();
    }

    ObjectSmartPointer<XmlElement> FullEntry(Entry entry) const
    {
        return ObjectSmartPointer<XmlElement>(new XmlElement(full[std::size_t(entry)]));
    }

    // The full entry with the field at the value.
    ObjectSmartPointer<XmlElement> WithValue(const Field& field, const char* value) const
    {
        ObjectSmartPointer<XmlElement> entry = FullEntry(field.entry);
        SetValue(entry, field, value);
        return entry;
    }

    // The tank shows the layout and goes through a player's and its own
    // doings; the layout saved and read back is sound; what it mended, in
    // the log's words.
    std::string OpenAndSave(int number, ObjectSmartPointer<XmlElement> layout, int fish, int decorations)
    {
        std::size_t before = LogText().size();
        std::string failure = Open(number, layout);
        EXPECT_EQ(failure, "");
        if (!failure.empty())
            return "";
        std::string mended = LogText().substr(before);
        EXPECT_EQ(Fish(), fish) << "what the player paid for stays";
        EXPECT_EQ(Decorations(), decorations) << "what the player paid for stays";
        EXPECT_EQ(Exercise(), "");
        before = LogText().size();
        EXPECT_EQ(SaveAndReopen(), "");
        EXPECT_EQ(CountOf(LogText().substr(before), "mends its stored"), 0) << LogText().substr(before);
        EXPECT_EQ(Exercise(), "") << "after a save";
        return mended;
    }

    std::vector<ObjectSmartPointer<XmlElement>> full;

    std::string MendsOf(int number) const
    {
        return "The tank \"" + LayoutName(number) + "\" of player \"" + PermanentStorage::GetActivePlayerName() +
               "\" mends its stored";
    }
};

ObjectSmartPointer<XmlElement> Layout() { return ParseXml("<ZOrderControlState/>"); }

void Add(ObjectSmartPointer<XmlElement> layout, ObjectSmartPointer<XmlElement> entry) { layout->AddChildNode(entry); }

} // namespace

// Each field of every kind a tank makes from a player's store at each of its
// edges, alone in its entry, the entries side by side in the tanks by turns
// (a place on the floor in each tank): a value the game can take stays as it
// is and is not named; any other is mended and named in the log with the
// tank, the player and the field. Nothing ends the game, at once, while the
// tank lives or after a save, and every fish and decoration stays.
TEST_F(StoredFieldTest, EachFieldAtItsEdgesIsTakenOrMendedAndNamed)
{
    for (int number = 1; number <= TANKS; ++number) {
        SCOPED_TRACE("tank " + std::to_string(number));
        ObjectSmartPointer<XmlElement> layout = Layout();
        std::vector<std::string> lines;
        int fish = 0;
        int entries = 0;
        int turn = 0;
        for (const Field& field : FIELDS)
            for (const char* value : EdgesOf(field)) {
                if (turn++ % TANKS != number - 1 && field.rule != Rule::FLOOR)
                    continue;
                SCOPED_TRACE(std::string("<") + field.path + "> " + field.attribute + " " + Shown(value));
                ObjectSmartPointer<XmlElement> entry = WithValue(field, value);
                ObjectSmartPointer<XmlElement> mended(new XmlElement(entry));
                const std::string words = MendStoredEntry(mended, number);
                EXPECT_EQ(words.empty(), IsSound(entry, field, value, number)) << words;
                const bool placed = field.rule == Rule::FLOOR && words.find("off the floor") != std::string::npos;
                if (!words.empty()) {
                    EXPECT_TRUE(placed || words.find(field.attribute) != std::string::npos) << words;
                    lines.push_back(MendsOf(number) + " " + Html(DescribeStoredEntry(entry) + ": " + words));
                }
                EXPECT_EQ(MendStoredEntry(mended, number), "") << "mended, the entry is sound";
                fish += field.entry == Entry::FISH ? 1 : 0;
                ++entries;
                Add(layout, entry);
            }
        const std::string log = OpenAndSave(number, layout, fish, entries - fish);
        EXPECT_EQ(CountOf(log, MendsOf(number)), int(lines.size()));
        for (const std::string& line : lines)
            EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

// Every field of an entry at the same edge together, each kind at each edge,
// in each tank.
TEST_F(StoredFieldTest, EveryFieldOfAnEntryAtAnEdgeTogether)
{
    for (int number = 1; number <= TANKS; ++number) {
        SCOPED_TRACE("tank " + std::to_string(number));
        ObjectSmartPointer<XmlElement> layout = Layout();
        for (const char* value : EDGES)
            for (Entry kind : {Entry::FISH, Entry::DECORATION, Entry::PLANT}) {
                ObjectSmartPointer<XmlElement> entry = FullEntry(kind);
                for (const Field& field : FIELDS)
                    if (field.entry == kind)
                        SetValue(entry, field, value);
                Add(layout, entry);
            }
        const std::string log = OpenAndSave(number, layout, int(std::size(EDGES)), 2 * int(std::size(EDGES)));
        EXPECT_EQ(CountOf(log, MendsOf(number)), 3 * int(std::size(EDGES))) << "each entry has a field to mend";
    }
}

// A decoration whose stored place is lost (missing, garbled, beyond the
// scene, off the floor) is set where the player sees and reaches it in the
// shop, in every tank: on the floor of its tank, its picture's foot (its
// ground line below its floor point) above the shop's game panel, and a
// press on its picture takes it.
TEST_F(StoredFieldTest, ADecorationWhosePlaceIsLostIsSetInSightOnTheFloorOfEachTank)
{
    const std::string lost[] = {
        R"(<InsertWaterPlantControl item="Shell1"/>)",
        R"(<InsertWaterPlantControl item="Rock1" x="abc" y="150"/>)",
        R"(<InsertWaterPlantControl item="Rock1" x="400" y="306"/>)",
        R"(<InsertWaterPlantControl item="Shell1" x="99999" y="-99999"/>)",
        R"(<ExtendedWaterPlantControl><position x="400" y="19"/><ground groundLine="30"/><shopItem tankItemId="Shell1"/>
           <icon textureId="plant_icon"/><disallowed centerX="10" centerY="30"/>
           <layers><static textureId="plant_picture" x="0" y="0"/></layers></ExtendedWaterPlantControl>)",
    };
    for (int number = 1; number <= TANKS; ++number) {
        SCOPED_TRACE("tank " + std::to_string(number));
        std::string entries;
        for (const std::string& entry : lost)
            entries += entry;
        ASSERT_EQ(Open(number, entries), "");
        ASSERT_EQ(Decorations(), int(std::size(lost)));
        for (const auto& client : tank->GetClients()) {
            ObjectWeakPointer<ExtendedWaterPlantControl> decoration = client.DynamicCast<ExtendedWaterPlantControl>();
            Point place = decoration->GetRestPosition();
            SCOPED_TRACE("set at " + std::to_string(place.x) + "," + std::to_string(place.y));
            EXPECT_TRUE(BottomControl::IsValidPlace(place.x, place.y, number));
            EXPECT_GE(place.y - decoration->GetGroundLine(), ShopScreenLayout::GAME_PANEL_TOP);
            // The middle of its picture, which stands on its floor point sunk by its ground line.
            Point screen = decoration->GetScreenPos();
            int middleY = screen.y + int(decoration->GetHeight()) / 2 - decoration->GetGroundLine();
            EXPECT_GE(middleY, ShopScreenLayout::GAME_PANEL_TOP);
            decoration->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(screen.x, middleY, false)));
            EXPECT_TRUE(decoration->IsMouseOver());
        }
    }
}

// The layout a screen ships is the game's own data, which the game must be
// able to make: the same fields there fail loudly, as ever.
TEST_F(StoredFieldTest, AShippedLayoutOfTheSameFieldsFailsLoudly)
{
    const char* const shipped[] = {
        R"(<ExtendedWaterPlantControl><fear x="20" y="40" angle="90" arc="-1"/></ExtendedWaterPlantControl>)",
        R"(<FishControl name="Guppy"><state stateId="0"/></FishControl>)",
    };
    for (const char* entry : shipped)
        EXPECT_NE(FailureText([&] {
                      MakeTank(TankText(R"(useStorage="false")",
                                        std::string("<defaultLayout>") + entry + "</defaultLayout>"));
                  }),
                  "")
            << entry;
}

// Random values in every field of every kind, from fixed seeds: numbers of
// every size and sign, words, missing fields. Every tank opens, lives and
// opens again after a save, with every fish and decoration.
TEST_F(StoredFieldTest, RandomValuesInEveryField)
{
    const int COPIES = 6;
    const char* const WORDS[] = {"",      "abc",  "nan",  "inf", "-inf",         "true",
                                 "false", "1e39", "0x10", " 5",  "plant_picture"};
    const unsigned SEEDS = 6;
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        std::mt19937 random(seed);
        auto chance = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(random) == 0; };
        auto randomValue = [&]() -> std::string {
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0: return WORDS[std::uniform_int_distribution<std::size_t>(0, std::size(WORDS) - 1)(random)];
            case 1: return std::to_string(std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(random));
            case 2: return std::to_string(std::uniform_int_distribution<int>(-3000, 3000)(random));
            default: {
                std::ostringstream text;
                text << std::uniform_real_distribution<double>(-1, 1)(random) *
                            std::pow(10.0, std::uniform_int_distribution<int>(-40, 40)(random));
                return text.str();
            }
            }
        };
        // The seeds take the tanks by turns.
        const int number = int(seed - 1) % TANKS + 1;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", tank " + std::to_string(number));
        ObjectSmartPointer<XmlElement> layout = Layout();
        int fish = 0;
        for (int copy = 0; copy < COPIES; ++copy)
            for (Entry kind : {Entry::FISH, Entry::DECORATION, Entry::PLANT}) {
                ObjectSmartPointer<XmlElement> entry = FullEntry(kind);
                if (kind == Entry::FISH && chance(2))
                    entry->SetAttribute("name", "Tetra");
                for (const Field& field : FIELDS) {
                    if (field.entry != kind || !chance(3))
                        continue;
                    ObjectWeakPointer<XmlElement> holder = Find(entry, field.path);
                    if (chance(6))
                        holder->RemoveAttribute(field.attribute);
                    else
                        holder->SetAttribute(field.attribute, randomValue());
                }
                fish += kind == Entry::FISH ? 1 : 0;
                Add(layout, entry);
            }
        // Besides what OpenAndSave checks (the tank opens, keeps every entry,
        // is drawn and saved sound): each seed mends something, and every
        // mend is named with this tank and this player.
        const std::string mended = OpenAndSave(number, layout, fish, 2 * COPIES);
        EXPECT_GT(CountOf(mended, MendsOf(number)), 0) << mended;
        EXPECT_EQ(CountOf(mended, "mends its stored"), CountOf(mended, MendsOf(number))) << mended;
    }
}

} // namespace CZ_TEST_FILE
