#include "DataWalker.h"
#include "ProgramFixture.h"
#include "game/core/ControllerManager.h"
#include "game/media/images/JpegDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

namespace CZ_TEST_FILE {

namespace {

// The program started on the shipped data, with a walker that loads every
// entry the resource lists, templates and effect files name.
class ShippedDataTest : public ProgramTest {
protected:
    std::map<std::string, int> Walk(Outcome& outcome)
    {
        std::string report = folder.File("walked.txt");
        std::filesystem::remove(report);
        outcome = RunInChild([&] { Core::GetControllerManager().addController(new DataWalker(report)); });
        std::map<std::string, int> counts;
        std::ifstream in(report);
        std::string name;
        int count = 0;
        while (in >> name >> count)
            counts[name] = count;
        return counts;
    }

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
