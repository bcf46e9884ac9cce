#include "DataWalker.h"
#include "ProgramFixture.h"
#include "game/core/time/ControllerManager.h"
#include "game/media/images/JpegDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace CZ_TEST_FILE {

namespace {

// The program started on the shipped data, with a walker that loads every
// entry the resource lists, templates and effect files name.
class ShippedDataTest : public ProgramTest {
protected:
    // The data files of the trees, relative to their roots: what the walk reads.
    static std::vector<std::string> FilesOf(const std::vector<std::string>& trees)
    {
        std::set<std::string> files;
        for (const std::string& tree : trees)
            for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
                if (entry.is_regular_file())
                    files.insert(entry.path().lexically_relative(tree).generic_string());
        return {files.begin(), files.end()};
    }

    // Walks the files of the trees in the program started on the start
    // folder: in game mode once its menu is up, or as the screensaver. The
    // faults are the names that stand for nothing, each with its file.
    std::map<std::string, int>
    Walk(Outcome& outcome, const std::vector<std::string>& trees = {SHIPPED_BASE, BUILT_BASE}, bool game = false)
    {
        std::string report = folder.File("walked.txt");
        std::filesystem::remove(report);
        std::filesystem::remove(report + ".faults");
        std::vector<std::string> files = FilesOf(trees);
        outcome = RunInChild([&] {
            if (game)
                StartUp::testhooks::StartInGameMode();
            Core::GetControllerManager().addController(game ? new DataWalker(report, files, "Main menu", false)
                                                            : new DataWalker(report, files));
        });
        std::map<std::string, int> counts;
        std::ifstream in(report);
        std::string name;
        int count = 0;
        while (in >> name >> count)
            counts[name] = count;
        faults.clear();
        std::ifstream faultsIn(report + ".faults");
        for (std::string line; std::getline(faultsIn, line);)
            faults.push_back(line);
        return counts;
    }

    static std::string Lines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    std::vector<std::string> faults;

    void Replace(const std::string& file, const std::string& what, const std::string& with)
    {
        std::string text = TempDir::Read(folder.File(file));
        std::string::size_type at = text.find(what);
        ASSERT_NE(at, std::string::npos) << what << " in " << file;
        TempDir::Write(folder.File(file), text.replace(at, what.size(), with));
    }
};

// Whether a failure the log holds is the given refusal and its head names what.
bool NamedByRefusal(const std::string& log, const std::string& refusal, const std::string& what)
{
    static const std::string CHECK_HEAD = "Assertion failed: ";
    for (auto at = log.find(CHECK_HEAD); at != std::string::npos; at = log.find(CHECK_HEAD, at + 1)) {
        std::string failure = log.substr(at);
        if (RefusalIn(failure) == refusal && failure.substr(0, failure.find("\n\n")).find(what) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST_F(ShippedDataTest, EveryPictureAnimationSampleTemplateAndEffectTheDataNamesLoads)
{
    Outcome outcome;
    std::map<std::string, int> counts = Walk(outcome);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    // Three tanks of scenery, devices and plants, the caustic light and its frames.
    EXPECT_GE(counts["resource-lists"], 3);
    EXPECT_GE(counts["textures"], 40);
    EXPECT_GE(counts["animations"], 1);
    EXPECT_GE(counts["frames"], 16);
    EXPECT_GE(counts["templates"], 13);
    EXPECT_GE(counts["effects"], 16);
    EXPECT_GE(counts["samples"], 10);
    EXPECT_GE(counts["tracks"], 1);
    for (const char* fault : {"empty-textures", "empty-animations", "empty-frames", "empty-effects",
                              "unregistered-templates", "unreadable-files"})
        EXPECT_EQ(counts[fault], 0) << fault;
    // Every screen, template, script and list names only what is there.
    EXPECT_GE(counts["named-picture"], 40);
    EXPECT_GE(counts["named-file"], 3);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// The walk finds what is missing: each broken reference ends the program with
// the failure that names it, or shows in the walker's report.
TEST_F(ShippedDataTest, AMissingPictureTemplateEntryOrEffectIsFound)
{
    struct Case {
        std::string file, what, with;
        std::string logged;  // a failure line that names the fault, or the refusal of a check, or empty
        std::string named;   // what that refusal's own text names, or empty
        std::string counted; // a fault the report counts, or empty
    };
    const Case cases[] = {
        {"base/screens/TankTemplates.xml", "textureId=\"tank_shadow\"", "textureId=\"no_such_shadow\"",
         "no_such_shadow", "", ""},
        // The effect library only shows this one; the walker counts it.
        {"base/screens/TankTemplates.xml", "name=\"CompressorBubbles\"", "name=\"NoSuchBubbles\"", "", "",
         "empty-effects"},
        {"base/screens/TankTemplates.xml", "buy=\"medic_buy\"", "buy=\"no_such_sample\"",
         "Assertion failed in SoundSystemImpl.cpp", "\"no_such_sample\"", ""},
    };
    std::string shippedTemplates = TempDir::Read(folder.File("base/screens/TankTemplates.xml"));
    for (const Case& c : cases) {
        TempDir::Write(folder.File("base/screens/TankTemplates.xml"), shippedTemplates);
        Replace(c.file, c.what, c.with);
        Outcome outcome;
        std::map<std::string, int> counts = Walk(outcome);
        if (!c.logged.empty()) {
            std::vector<std::string> refusals = RefusalsWithin(Log());
            EXPECT_TRUE(Log().find(c.logged) != std::string::npos ||
                        std::find(refusals.begin(), refusals.end(), c.logged) != refusals.end())
                << c.with << "\n"
                << Log();
        }
        if (!c.named.empty()) {
            EXPECT_TRUE(NamedByRefusal(Log(), c.logged, c.named)) << c.with << "\n" << Log();
        }
        if (!c.counted.empty()) {
            EXPECT_EQ(counts[c.counted], 1) << c.with;
        }
    }
    // A picture file that is gone: the report names it.
    TempDir::Write(folder.File("base/screens/TankTemplates.xml"), shippedTemplates);
    for (const char* form : {"ray.png", "ray_pa.jpg", "ray_pb.jpg"})
        std::filesystem::remove(folder.File(std::string("base/textures/tank/") + form));
    Outcome outcome;
    Walk(outcome);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(Log().find("while reading textures\\tank\\ray.png"), std::string::npos) << Log();
}

// The game's tree over the screensaver's, as the game's tests start it: every
// file of the game's tree and of what the build made for it.
class GameDataTest : public ShippedDataTest {
protected:
    void SetUp() override
    {
        ShippedDataTest::SetUp();
        namespace fs = std::filesystem;
        const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(CZ_GAME_DATA_DIR, folder.File("base"), merge);
        fs::copy(CZ_BUILT_GAME_DATA_DIR, folder.File("base"), merge);
    }

    std::map<std::string, int> WalkGame(Outcome& outcome)
    {
        return Walk(outcome, {CZ_GAME_DATA_DIR, CZ_BUILT_GAME_DATA_DIR}, true);
    }
};

TEST_F(GameDataTest, EveryNameTheGameTreeGivesIsThere)
{
    Outcome outcome;
    std::map<std::string, int> counts = WalkGame(outcome);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_GE(counts["resource-lists"], 7);
    EXPECT_GE(counts["scripts"], 7);
    for (const char* kind : {"named-picture", "named-font", "named-sample", "named-template", "named-file",
                             "named-text", "named-message-receiver", "named-animation"})
        EXPECT_GT(counts[kind], 0) << kind;
    EXPECT_EQ(counts["unreadable-files"], 0);
    EXPECT_EQ(counts["gold-levels"], 3);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// Each kind of name, broken in a screen or script the menu does not need: the
// walk names it with its file, and the program still starts.
TEST_F(GameDataTest, ANameThatStandsForNothingIsFoundWithItsFile)
{
    struct Case {
        std::string file, what, with;
        std::string fault;
    };
    const Case cases[] = {
        {"shop/ShopPanel.xml", "receiver=\"lua:ShopFunc\" onPressedMsg=\"Shop dive",
         "receiver=\"lua:NoSuchFunc\" onPressedMsg=\"Shop dive",
         "shop/ShopPanel.xml: message receiver \"lua:NoSuchFunc\" is not declared"},
        {"screens/OptionsTemplates.xml", "sound=\"slider_change\"", "sound=\"no_such_sample\"",
         "screens/OptionsTemplates.xml: sample \"no_such_sample\" is not declared"},
        {"screens/LevelWelcome.xml", "descFont=\"level_small\"", "descFont=\"no_such_font\"",
         "screens/LevelWelcome.xml: font \"no_such_font\" is not declared"},
        {"screens/LevelRoad.xml", "<directArrow x=\"[arrowX]\"", "<directArrow x=\"[arrowLeft]\"",
         "template \"ISpyHint\" (ISpyHint) lacks \"[arrowX]\", which ISpyFieldControl gives it"},
        {"screens/ShopScreenTemplates.xml", "file=\"shop\\GameTutorialSteps.xml\"", "file=\"shop\\NoSuchSteps.xml\"",
         "screens/ShopScreenTemplates.xml: file \"shop\\NoSuchSteps.xml\" is not declared"},
        {"scripts/Options.lua", "template OptionsDialogTemplate", "template NoSuchDialogTemplate",
         "scripts/Options.lua: template \"NoSuchDialogTemplate\" is not declared"},
        // A note shown for a moment that a text of its own would keep on screen for good.
        {"screens/ShopScreenTemplates.xml", "templateName=\"NotEnouthMoneyTemplate\">",
         "templateName=\"NotEnouthMoneyTemplate\"><StaticTextControl><position x=\"400\" y=\"300\"/>"
         "<div fontName=\"boom\"><line>short</line></div></StaticTextControl>",
         "screens/ShopScreenTemplates.xml: template \"NotEnouthMoneyTemplate\", which ShopControl shows for a "
         "moment, holds StaticTextControl, which stays until it is taken away"},
        // A fish whose card shows another colour than the fish bought swims in.
        {"shop/ShopTemplates.xml", "<FishControl name=\"Fish6\"><icon textureId=\"shop_fish_gold\"/>",
         "<FishControl name=\"Fish6\"><icon textureId=\"shop_fish_violet\"/>",
         "shop/ShopTemplates.xml: fish template \"Fish6ControlTemplate\" shows a violet fish on its card "
         "\"shop_fish_violet\" and swims as a yellow one (\"shop_fish_gold_side\")"},
        // Devices of two kinds showing one picture on their cards: by one name
        // in two tanks' shops, or by a second name of the same file.
        {"shop/Shop2.xml", "<comfort id=\"2 AquaFilter\" cost=\"800\" icon=\"shop_comfort_filter\"/>",
         "<comfort id=\"2 AquaFilter\" cost=\"800\" icon=\"shop_comfort_lamp\"/>",
         "shop/Shop2.xml: device \"2 AquaFilter\" shows the picture of \"1 Sunlight\" on its card "
         "(\"shop_comfort_lamp\")"},
        {"shop/Shop1.xml", "icon=\"shop_comfort_medic\"", "icon=\"comfort shop_comfort_filter\"",
         "shop/Shop1.xml: device \"1 Medic\" shows the picture of \"1 AquaFilter\" on its card "
         "(\"comfort shop_comfort_filter\")"},
        // The basket's words at its rim: cut at the window's edge as it slides out.
        {"screens/ShopScreenTemplates.xml", "<position x=\"150\" y=\"150\"/>", "<position x=\"0\" y=\"150\"/>",
         "screens/Shop.xml: a text on a mover is cut at the window's left edge at its place \"out\""},
    };
    for (const Case& c : cases)
        Replace("base/" + c.file, c.what, c.with);
    Outcome outcome;
    WalkGame(outcome);
    EXPECT_EQ(outcome.exitCode, 0);
    for (const Case& c : cases) {
        bool found = std::any_of(faults.begin(), faults.end(),
                                 [&](const std::string& fault) { return fault.find(c.fault) != std::string::npos; });
        EXPECT_TRUE(found) << c.fault << "\nfound:\n" << Lines(faults);
    }
}

// A gold rush whose coins and gauge disagree: the count of gold items left
// would run past or short of the bubbles still to fill.
TEST_F(GameDataTest, AGoldRushOfMoreOrFewerCoinsThanItsGaugeHasBubblesIsFound)
{
    Replace("base/levels/02/gold.xml",
            "enabled=\"true\" visible=\"true\" color=\"#FFFFFF\" alpha=\"255\" objectId=\"coin10\"",
            "enabled=\"false\" visible=\"true\" color=\"#FFFFFF\" alpha=\"255\" objectId=\"coin10\"");
    Replace("base/levels/03/gold.xml",
            "enabled=\"false\" visible=\"true\" color=\"#FFFFFF\" alpha=\"255\" objectId=\"scene\"",
            "enabled=\"true\" visible=\"true\" color=\"#FFFFFF\" alpha=\"255\" objectId=\"scene\"");
    Outcome outcome;
    WalkGame(outcome);
    EXPECT_EQ(outcome.exitCode, 0);
    for (const char* fault : {"levels/02/gold.xml: a gold rush of 9 gold items, on a gauge of 10 bubbles",
                              "levels/03/gold.xml: a gold rush of 11 gold items, on a gauge of 10 bubbles"})
        EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end()) << fault << "\nfound:\n"
                                                                                << Lines(faults);
}

namespace {

constexpr int CAUSTIC_FRAMES = 16;
constexpr int CAUSTIC_SIZE = 256;

// A caustic frame as grey levels, row after row.
std::vector<int> CausticFrame(const std::string& base, int frame)
{
    std::vector<unsigned char> bgra(std::size_t(CAUSTIC_SIZE) * CAUSTIC_SIZE * 4);
    JpegPicture size;
    std::string id = (frame < 10 ? "0" : "") + std::to_string(frame);
    DecodeJpegFile(base + "/textures/tank/caustic" + id + "_b.jpg", JpegOutput::BGRA, bgra.data(), size);
    EXPECT_EQ(size.width, CAUSTIC_SIZE);
    EXPECT_EQ(size.height, CAUSTIC_SIZE);
    std::vector<int> grey(std::size_t(CAUSTIC_SIZE) * CAUSTIC_SIZE);
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = (bgra[i * 4] + bgra[i * 4 + 1] + bgra[i * 4 + 2]) / 3;
    return grey;
}

double MeanDifference(const std::vector<int>& a, const std::vector<int>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / double(a.size());
}

} // namespace

// The caustic light stretches its frames several times across the tank and
// loops over them: each frame's opposite edges meet as neighbouring columns
// and rows do, and the last frame leads into the first as any frame into the
// next.
TEST(CausticFramesTest, FramesTileOnEverySideAndLoopWithoutAJump)
{
    std::vector<std::vector<int>> frames;
    for (int k = 0; k < CAUSTIC_FRAMES; ++k)
        frames.push_back(CausticFrame(BUILT_BASE, k));
    // Mean difference between column (or row) a and column (or row) b of a frame.
    auto columns = [](const std::vector<int>& f, int a, int b) {
        double sum = 0;
        for (int y = 0; y < CAUSTIC_SIZE; ++y)
            sum += std::abs(f[std::size_t(y) * CAUSTIC_SIZE + a] - f[std::size_t(y) * CAUSTIC_SIZE + b]);
        return sum / CAUSTIC_SIZE;
    };
    auto rows = [](const std::vector<int>& f, int a, int b) {
        double sum = 0;
        for (int x = 0; x < CAUSTIC_SIZE; ++x)
            sum += std::abs(f[std::size_t(a) * CAUSTIC_SIZE + x] - f[std::size_t(b) * CAUSTIC_SIZE + x]);
        return sum / CAUSTIC_SIZE;
    };
    const int last = CAUSTIC_SIZE - 1;
    for (const std::vector<int>& f : frames) {
        // A seam lies within what neighbouring columns and rows differ by;
        // columns of unrelated places differ by several times that.
        double mostAcross = 0, mostDown = 0;
        for (int k = 0; k < last; ++k) {
            mostAcross = std::max(mostAcross, columns(f, k, k + 1));
            mostDown = std::max(mostDown, rows(f, k, k + 1));
        }
        EXPECT_LT(columns(f, 0, last), 1.1 * mostAcross + 2);
        EXPECT_LT(rows(f, 0, last), 1.1 * mostDown + 2);
    }
    double step = 0;
    for (int k = 0; k + 1 < CAUSTIC_FRAMES; ++k)
        step += MeanDifference(frames[std::size_t(k)], frames[std::size_t(k) + 1]);
    step /= CAUSTIC_FRAMES - 1;
    EXPECT_GT(step, 1.0) << "the light does not move";
    EXPECT_LT(MeanDifference(frames.back(), frames.front()), 1.5 * step);
}

} // namespace CZ_TEST_FILE
