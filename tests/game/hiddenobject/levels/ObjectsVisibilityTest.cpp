/*
 * Tests how much of each hidden-object picture stays visible in a level, and how those results are
 * computed, cached in an XML file and queried by message. A test writes a small level file, may
 * lay panels over the scene, then calls Build, which either computes the cache or reads it back.
 * The results are compared as whole numbers under keys such as "v_dive.xml#a", made of the level
 * file, a hash and the object's id. Later tests cover cache replacement when saving fails, a
 * stored reference cache, and the refusal of broken levels and unknown queries. Panels must be
 * added before Build, because Build puts the list gathered so far into its XML.
 */
#include "LevelTextureFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"
#include "game/hiddenobject/levels/ObjectsVisibilityPicture.h"
#include "game/storage/StoreTestSupport.h"
#include "game/storage/xml/document/XmlDocument.h"
#include "support/Failures.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Square paints every pixel with this value, and the tests expect such pixels to count as opaque:
// a 10 x 10 square gives 100.
const std::uint32_t OPAQUE = 0xFF808080u;
// A picture painted with nothing but this value counts 0 opaque pixels.
const std::uint32_t CLEAR = 0x00000000u;

// One picture of a level file's "objects".
struct PictureSpec {
    std::string id;
    // A key of the texture map given to WriteLevel, not a file path.
    std::string texture;
    // The position is the picture's middle: a 10 x 10 square at (100, 100) spans 95 to 105 both
    // ways. The angle is in degrees, and the zooms apply after the turn.
    float x, y, angle = 0, xZoom = 1, yZoom = 1;
    bool enabled = true;
    bool visible = true;
    // Adds the hint attribute to the level file. Unlike a merely disabled picture, a hint picture
    // does not hide what lies beneath it.
    bool hint = false;
};

// What the cache holds for one picture.
struct Cached {
    // The two counts are in field pixels after zooming, while the centre is in texels of the
    // unscaled texture. The tests' 10 x 10 square at zoom 2 therefore has 400 opaque pixels and
    // its centre still at 5,5.
    int opaque, visible, centerX, centerY;
    bool under;
    bool operator==(const Cached& o) const
    {
        return opaque == o.opaque && visible == o.visible && centerX == o.centerX && centerY == o.centerY &&
               under == o.under;
    }
};
// Lets a failed expectation print the values instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Cached& c)
{
    return out << "{opaque " << c.opaque << ", visible " << c.visible << ", centre " << c.centerX << "," << c.centerY
               << (c.under ? ", under" : "") << "}";
}

class VisibilityTest : public LevelTextureTest {
public:
    ~VisibilityTest() noexcept override {}

protected:
    void TearDown() override
    {
        // Assigning an empty pointer releases the object. The visibility goes first, then the
        // panel textures, and both are gone before the base fixture tears down.
        visibility = ObjectSmartPointer<ObjectsVisibility>();
        panels.clear();
        LevelTextureTest::TearDown();
    }

    // A level of one location whose classic level holds the pictures over the
    // given textures (name to picture file); its other two levels are empty.
    void WriteLevel(const std::map<std::string, std::string>& textures, const std::vector<PictureSpec>& pictures)
    {
        std::string text = "<Level><Resources>";
        for (const auto& t : textures)
            text += "<texture2D id=\"" + t.first + "\" path=\"" + t.second + "\"/>";
        text += "</Resources><objects>";
        // The order of the vector is kept in the file, and it decides depth: an earlier picture
        // lies over a later one.
        for (const PictureSpec& p : pictures) {
            text += "<picture x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) + "\" angle=\"" +
                    std::to_string(p.angle) + "\" xZoom=\"" + std::to_string(p.xZoom) + "\" yZoom=\"" +
                    std::to_string(p.yZoom) + "\" enabled=\"" + (p.enabled ? "true" : "false") + "\" visible=\"" +
                    (p.visible ? "true" : "false") + "\" color=\"#FFFFFF\" alpha=\"255\" objectId=\"" + p.id +
                    "\" textureId=\"" + p.texture + "\">";
            if (p.hint)
                text += "<attributes hint=\"true\"/>";
            text += "</picture>";
        }
        TempDir::Write(folder.File("v_dive.xml"), text + "</objects></Level>");
        // The location below names three level files, so the two without pictures are written as
        // well.
        for (const char* other : {"v_collect.xml", "v_gold.xml"})
            TempDir::Write(folder.File(other), "<Level><Resources/><objects/></Level>");
        TempDir::Write(folder.File("v_levels.xml"),
                       "<Levels><LocationsList><Location id=\"v\" levelDive=\"v_dive.xml\" "
                       "levelCollect=\"v_collect.xml\" levelGold=\"v_gold.xml\" minStage=\"0\"/></LocationsList>"
                       "<StagesList><Stage location=\"v\" mode=\"submersion\"/></StagesList><RandomSettings>"
                       "<WeightClassic value=\"1\"/><WeightDiver value=\"1\"/><WeightGold value=\"1\"/>"
                       "<WeightCollector0 value=\"1\"/><WeightCollector1 value=\"1\"/>"
                       "<LastLocationsSize value=\"0\"/></RandomSettings></Levels>");
    }

    // A panel over the scene at (x, y) for the computation.
    void AddPanel(const std::string& picture, int x, int y)
    {
        // The count before the push gives the ids panel0, panel1 and so on. The same id registers
        // the texture and refers to it in the XML. Unlike a picture's position, x and y are the
        // panel's top left corner.
        std::string id = "panel" + std::to_string(panels.size());
        ObjectSmartPointer<Texture> texture =
            TextureFactory(Description({{"path", picture}, {"upload", "refcount"}, {"storage", "disk-onquery"}}));
        GetResourceManager().RegisterTexturePath(id, texture);
        panels.push_back(texture);
        panelXml +=
            "<texture x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" textureId=\"" + id + "\"/>";
    }

    // Builds the locations and the visibility, computing or reading the cache.
    void Build(bool computing, const std::string& levels = "v_levels.xml", const std::string& cache = "cache.xml")
    {
        // The right side of an assignment is built before the old object is released, so both
        // pointers are emptied first. Otherwise the old and new objects would exist together for a
        // moment.
        visibility = ObjectSmartPointer<ObjectsVisibility>();
        locations = ObjectSmartPointer<Locations>();
        locations = MakeLocations(levels);
        // The XML below names this global as its variable, so it has to be set before the
        // constructor runs.
        PermanentStorage::SetGlobalBool("ComputeObjectsVisibility", computing);
        std::string text = "<ObjectsVisibility variable=\"global:ComputeObjectsVisibility\" pathToLocations=\"" +
                           levels + "\"><CacheFile value=\"" + cache +
                           "\"/><messageReceiver name=\"ObjectsVisibility\"/><TopTextures>" + panelXml +
                           "</TopTextures></ObjectsVisibility>";
        visibility = ObjectSmartPointer<ObjectsVisibility>(new ObjectsVisibility(ParseXml(text)));
    }

    // Rounds the pixel counts to integers so that whole maps can be compared with ==. It reads the
    // static picture list, so it reflects the latest Build.
    static std::map<std::string, Cached> Results()
    {
        std::map<std::string, Cached> results;
        for (const auto& entry : ObjectsVisibility::GetPictures()) {
            const ObjectsVisibility::Picture& p = *entry.second.GetUnchecked();
            results[entry.first] = {int(std::lround(p.GetOpaquePixels())), int(std::lround(p.GetVisiblePixels())),
                                    p.GetCenter().x, p.GetCenter().y,
                                    p.GetUnderPanel() == ObjectsVisibility::Picture::OV_UNDER};
        }
        return results;
    }

    std::string Square(const std::string& name, int width, int height)
    {
        return WritePicture(name, width, height, [](int, int) { return OPAQUE; });
    }

    ObjectSmartPointer<ObjectsVisibility> visibility;
    std::vector<ObjectSmartPointer<Texture>> panels;
    // Grows with every AddPanel call, and each later Build in the same test uses all of it.
    std::string panelXml;
};

} // namespace

// Picture a spans x 95 to 105 and the panel covers 95 to 101, which leaves 4 columns of 10, or 40
// pixels. The centre texel 5 falls at x 100, under the panel. Picture b spans 100 to 110 and loses
// 5 columns to a, leaving 50. Picture e loses its upper 5 rows to c.
TEST_F(VisibilityTest, EarlierPicturesAndPanelsHideLaterOnesAndOnlyEnabledOnesAreCached)
{
    std::string square = Square("square.png", 10, 10);
    WriteLevel({{"square", square}}, {
                                         {"a", "square", 100, 100},
                                         // Half of it lies under a.
                                         {"b", "square", 105, 100},
                                         // Not enabled: it is not cached, but it hides e.
                                         {"c", "square", 300, 300, 0, 1, 1, false},
                                         {"e", "square", 300, 305},
                                         // A hint object hides nothing and is not cached.
                                         {"h", "square", 500, 500, 0, 1, 1, false, true, true},
                                         {"f", "square", 500, 500},
                                         // Twice the size each way.
                                         {"g", "square", 650, 400, 0, 2, 2},
                                     });
    // A panel six pixels wide over the left of a, its centre included.
    AddPanel(Square("panel.png", 6, 10), 95, 95);
    Build(true);

    std::map<std::string, Cached> expected = {
        {"v_dive.xml#a", {100, 40, 5, 5, true}},   {"v_dive.xml#b", {100, 50, 5, 5, false}},
        {"v_dive.xml#e", {100, 50, 5, 5, false}},  {"v_dive.xml#f", {100, 100, 5, 5, false}},
        {"v_dive.xml#g", {400, 400, 5, 5, false}},
    };
    std::map<std::string, Cached> results = Results();
    // The computed list may still hold the disabled picture, so it is dropped before comparing.
    // Nothing is dropped after reading back below, which shows that the cache file itself leaves
    // it out.
    results.erase("v_dive.xml#c");
    EXPECT_EQ(results, expected);

    // Read back, the cache holds the same values, and only the enabled pictures.
    Build(false);
    EXPECT_EQ(Results(), expected);
    // Queries name a picture by its bare id, without the level file, and the reply is text.
    EXPECT_EQ(MessageServer::SendMessageReply("ObjectsVisibility", "Get visible pixels of b"), "50");
    EXPECT_EQ(MessageServer::SendMessageReply("ObjectsVisibility", "Get opaque pixels of g"), "400");
    EXPECT_EQ(ObjectsVisibility::GetCenter("a"), Point(5, 5));
}

TEST_F(VisibilityTest, AStretchedAndTurnedPictureCoversTheFieldWhereItIsDrawn)
{
    // A bar 20 x 4, turned upright, then stretched three times across: 12
    // wide and 20 high about (400, 300). Stretched first and then turned it
    // would be 4 wide and 60 high, under the cover above it.
    std::string bar = Square("bar.png", 20, 4);
    std::string cover = Square("cover.png", 40, 20);
    WriteLevel({{"bar", bar}, {"cover", cover}}, {
                                                     {"cover", "cover", 400, 330},
                                                     {"bar", "bar", 400, 300, 90, 3, 1},
                                                 });
    Build(true);
    std::map<std::string, Cached> results = Results();
    EXPECT_EQ(results["v_dive.xml#bar"].opaque, 240);
    // This check tells the two orders apart. Either order gives 240 opaque pixels (12 x 20 or 4 x
    // 60), but a bar 60 high would span y 270 to 330 and lose 4 x 10 pixels to the cover, which
    // starts at 320.
    EXPECT_EQ(results["v_dive.xml#bar"].visible, 240);
    EXPECT_EQ(results["v_dive.xml#cover"].visible, 800);
}

TEST_F(VisibilityTest, TheCentreOfARingLiesOnTheRingAndAnEmptyPictureHasTheTextureCentre)
{
    WriteLevel({{"shell", "levels/pictures/shell.png"},
                {"empty", WritePicture("empty.png", 8, 6, [](int, int) { return CLEAR; })}},
               {{"shell", "shell", 200, 200}, {"empty", "empty", 600, 400}});
    Build(true);
    std::map<std::string, Cached> results = Results();
    const Cached& shell = results["v_dive.xml#shell"];
    // The painted ring lies between 10 and 18 texels from (19.5, 19.5).
    float distance = std::hypot(shell.centerX + 0.5f - 20.0f, shell.centerY + 0.5f - 20.0f);
    EXPECT_GE(distance, 10.0f) << shell;
    EXPECT_LE(distance, 18.5f) << shell;
    UsingPointer<Texture> ring = GetLevelTexture("v_dive.xml", "shell");
    // The distance alone would accept a clear texel between the bounds, so the texture itself is
    // asked.
    EXPECT_TRUE(ring->IsOpaquePixel(shell.centerX, shell.centerY)) << shell;

    // Indexing a missing key would create an entry of zeros, so this line alone would pass without
    // the picture. The centre of 4,3, half of 8 x 6, shows that it was really computed.
    EXPECT_EQ(results["v_dive.xml#empty"].opaque, 0);
    EXPECT_EQ(results["v_dive.xml#empty"].centerX, 4);
    EXPECT_EQ(results["v_dive.xml#empty"].centerY, 3);
}

TEST_F(VisibilityTest, ARingCentredOnItsPicturesMiddleGetsItsCentreOnTheRing)
{
    // Centred on texel (20, 20) of a 40 x 40 picture, the ring's centroid is
    // the picture's middle, which gives no line to walk toward it.
    constexpr int SIZE = 40, MIDDLE = 20, INNER = 10, OUTER = 16;
    std::string ring = WritePicture("ring.png", SIZE, SIZE, [](int x, int y) {
        float distance = std::hypot(float(x - MIDDLE), float(y - MIDDLE));
        return distance >= INNER && distance <= OUTER ? OPAQUE : CLEAR;
    });
    WriteLevel({{"ring", ring}}, {{"ring", "ring", 300, 300}});
    Build(true);
    std::map<std::string, Cached> results = Results();
    const Cached& found = results["v_dive.xml#ring"];
    // Uses the same formula that painted the ring, so the bounds are exact and need no slack. The
    // middle itself, at distance 0, would fail the first check.
    float distance = std::hypot(float(found.centerX - MIDDLE), float(found.centerY - MIDDLE));
    EXPECT_GE(distance, float(INNER)) << found;
    EXPECT_LE(distance, float(OUTER)) << found;
}

TEST_F(VisibilityTest, TheCacheIsReplacedWholeOrNotAtAll)
{
    WriteLevel({{"square", Square("square.png", 10, 10)}}, {{"a", "square", 100, 100}});
    Build(true);
    std::string first = TempDir::Read(folder.File("cache.xml"));
    // The rest of the test compares against this text, so it stops here if the first cache lacks
    // the picture.
    ASSERT_NE(first.find("id=\"v_dive.xml#a\""), std::string::npos);

    // The next computation stops where the new file would replace the old one.
    WriteLevel({{"square", Square("square.png", 10, 10)}}, {{"a", "square", 100, 100}, {"b", "square", 400, 100}});
    // Returning true makes the save fail at that step; the steps before it run as usual.
    XmlDocument::SetSaveStepHook([](int step) { return step == XmlDocument::SAVE_RENAME_NEW; });
    std::string failure = FailureText([&] { Build(true); });
    // The hook is static and would also break the later save, so it is removed before anything
    // else is built.
    XmlDocument::SetSaveStepHook(nullptr);
    EXPECT_NE(failure, "");
    // Reading finds the old cache whole.
    Build(false);
    EXPECT_EQ(TempDir::Read(folder.File("cache.xml")), first);
    // The level file already lists two pictures, so a count of one shows that the values came from
    // the old cache and not from a new computation.
    EXPECT_EQ(ObjectsVisibility::GetPictures().size(), 1u);

    Build(true);
    EXPECT_NE(TempDir::Read(folder.File("cache.xml")).find("id=\"v_dive.xml#b\""), std::string::npos);
    // The successful save also leaves no temporary file behind, although the previous one stopped
    // before its rename.
    EXPECT_FALSE(std::filesystem::exists(folder.File("cache.xml.new")));
}

TEST_F(VisibilityTest, TheTestLevelsComputeToTheirStoredCache)
{
    AddPanel("levels/pictures/panel.png", 0, 0);
    Build(true, "levels/Levels.xml", "computed.xml");
    // Compares the full text, so a change in the order or formatting of the cache fails here as
    // well as a change in a value.
    EXPECT_EQ(TempDir::Read(folder.File("computed.xml")), TempDir::Read(folder.File("levels/Visibility.xml")));

    // The level script's queries in the classic mode of location 01.
    Build(false, "levels/Levels.xml", "levels/Visibility.xml");
    // The queries below give bare names, which are looked up in the level of the current mode, so
    // the mode is checked first.
    ASSERT_TRUE(Locations::IsSubmersion());
    std::map<std::string, Cached> results = Results();
    // Unlike indexing, at() throws on a missing key, so an absent picture cannot pass as zeros.
    const Cached& star = results.at("levels/01/dive.xml#star");
    EXPECT_EQ(MessageServer::SendMessageReply("ObjectsVisibility", "Get visible pixels of star"),
              std::to_string(star.visible));
    EXPECT_LT(star.visible, star.opaque) << "the shell lies over the star";
    EXPECT_EQ(results.count("levels/01/dive.xml#scene"), 0u);
    EXPECT_EQ(results.count("levels/01/dive.xml#1"), 0u) << "a seahorse's hint item";
    EXPECT_TRUE(results.at("levels/01/dive.xml#pearl").under) << "the pearl lies under the panel";

    // After the switch, the same query that was answered above no longer finds the star and is
    // refused.
    PermanentStorage::SetLocalString("CurrentMode", "collector");
    EXPECT_EQ(Refusal([] { MessageServer::SendMessageReply("ObjectsVisibility", "Get visible pixels of star"); }),
              "Assertion failed in ObjectsVisibility.cpp");
}

TEST_F(VisibilityTest, BrokenPicturesAndQueriesAreRefused)
{
    // The last two values make the picture enabled but not visible, a combination refused while
    // the pictures are being built.
    WriteLevel({{"square", Square("square.png", 10, 10)}}, {{"a", "square", 100, 100, 0, 1, 1, true, false}});
    EXPECT_EQ(Refusal([&] { Build(true); }), "Assertion failed in ObjectsVisibilityPicture.cpp");
    WriteLevel({{"square", Square("square.png", 10, 10)}}, {{"a", "square", 100, 100}, {"a", "square", 200, 100}});
    // The second picture of one name is refused naming its level file and name.
    EXPECT_TRUE(Refuses([&] { Build(true); }, "ObjectsVisibility.cpp", {"v_dive.xml#a"}));
    WriteLevel({{"square", Square("square.png", 10, 10)}}, {{"a", "square", 100, 100}});
    // A valid level is built first, so the refusals that follow come from the queries and not from
    // the level.
    Build(true);
    EXPECT_EQ(Refusal([] { MessageServer::SendMessageReply("ObjectsVisibility", "Get visible pixels of z"); }),
              "Assertion failed in ObjectsVisibility.cpp");
    // Plain messages and queries that expect a reply are refused separately, and each refusal
    // quotes the text it did not understand.
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage("ObjectsVisibility", "Compute"); }, "ObjectsVisibility.cpp",
                        {"message \"Compute\""}));
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessageReply("ObjectsVisibility", "Count pixels of a"); },
                        "ObjectsVisibility.cpp", {"query \"Count pixels of a\""}));
}

} // namespace CZ_TEST_FILE
