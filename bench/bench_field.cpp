// libs: cz_program
// Draws a playing hidden-object level offscreen with the frame cap lifted and
// prints its frames per second: the search field over an 800x600 underwater
// picture with seventy items of six large pictures in a submersion level
// whose clock runs, looping item effects and the hint flashes the level
// script paces, three seahorses swimming in their vessel,
// three penalty fish blowing bubbles over the field, and the bottom panel
// with its icons. In the same run it draws the screensaver's first tank the
// way bench_screensaver does and prints its rate and the ratio of the two.
// Each is measured in a child of its own. With "--shots FOLDER" it keeps the
// last frame of the level as FOLDER/field.ppm.
#include "ScreenFrameRate.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/app/scripts/ScriptMapLuaFunctionCaller.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/app/startup/StartUp.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/files/DataFolder.h"
#include "game/core/time/IController.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/Control.h"
#include "game/hiddenobject/fish/HintFish.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"
#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"
#include "game/hiddenobject/fish/PenaltyLayer.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/TextureFactory.h"
#include "game/program/ProgramParts.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/window/SystemWindow.h"

#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace benchrate;

namespace fs = std::filesystem;

// Game time handed to each control per update, whatever the wall time of the frame. The level's
// state so depends on how many frames were drawn, and a faster run does not take larger or smaller
// steps.
constexpr float FRAME_STEP = 1.0f / 60.0f;
// The items share these textures: each item picks one of p0 to p5 at random, so 73 items never
// need more than six item pictures in memory.
constexpr int ITEM_PICTURES = 6;
constexpr int ITEM_SIDE = 128;
constexpr int ITEMS = 70;
// These come on top of ITEMS, so the level holds 70 + 3 = 73 items, the number main prints.
constexpr int HINT_ITEMS = 3;
constexpr int ITEM_EFFECTS = 4;
constexpr int PANEL_ICONS = 8;
// Misses that bring the penalty fish: one more than the level tolerates.
constexpr int MISSES = 4;

// ---------------------------------------------------------------- pictures

void WritePng(const std::string& path, int width, int height, const std::function<std::uint32_t(int, int)>& argb)
{
    // The width is widened before the multiplication, so the pixel count is computed in size_t and
    // not in int.
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are written from the top; the pictures' y counts from the bottom.
            std::uint32_t p = argb(x, height - 1 - y);
            unsigned char* at = reinterpret_cast<unsigned char*>(&pixels[std::size_t(y) * width + x]);
            // The colour comes as 0xAARRGGBB and is stored byte by byte as red, green, blue,
            // alpha, the order PNG_FORMAT_RGBA expects in memory. Shifting keeps this right on
            // either byte order: 0xFF0A286E becomes 0A 28 6E FF.
            at[0] = static_cast<unsigned char>(p >> 16);
            at[1] = static_cast<unsigned char>(p >> 8);
            at[2] = static_cast<unsigned char>(p);
            at[3] = static_cast<unsigned char>(p >> 24);
        }
    // libpng's simplified API wants the structure zeroed and its version set before use. The row
    // stride of 0 in the write call means tightly packed rows, which is how the vector is laid
    // out. A failed write is only reported on stderr, and the caller goes on.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) == 0)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// Packs an opaque 0xAARRGGBB colour. Each channel keeps its low eight bits, so a value past 255
// wraps and does not spill into its neighbour: Blob's red at x = 110 with seed 5 is 110 + 150 =
// 260, which becomes 4.
std::uint32_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | std::uint32_t(r & 255) << 16 | std::uint32_t(g & 255) << 8 | std::uint32_t(b & 255);
}

// An opaque blob with a ragged edge and a clear notch, so that opacity
// varies over it as in the levels' pictures.
std::uint32_t Blob(int x, int y, int seed)
{
    // Offsets from the middle of the square picture, (64, 64); dy grows upwards because WritePng
    // passes y counted from the bottom.
    float dx = float(x) - ITEM_SIDE / 2.0f, dy = float(y) - ITEM_SIDE / 2.0f;
    float r = std::sqrt(dx * dx + dy * dy);
    // The radius swings with the angle between 57.6 * 0.6 = 34.6 and 57.6 * 1.0 = 57.6 pixels, in
    // 3 + seed waves around the blob. The largest radius is below half the side, 64, so the
    // picture's border never cuts the outline.
    float edge = ITEM_SIDE * 0.45f * (0.8f + 0.2f * std::sin(std::atan2(dy, dx) * float(3 + seed)));
    // The second half of the test cuts the notch: dx and dy from 1 to 25, a square up and to the
    // right of the centre. Zero is fully clear, while Rgb sets full alpha.
    if (r >= edge || (dx > 0 && dy > 0 && dx < ITEM_SIDE * 0.2f && dy < ITEM_SIDE * 0.2f))
        return 0;
    return Rgb(x + seed * 30, y + 60, seed * 40 + 50);
}

// The stream is a temporary that closes at the end of the statement, so the text has been flushed
// to the file when the function returns. Binary mode keeps the bytes as given.
void Write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A picture of the program's own registered under the id.
void AddPicture(const std::string& id, int width, int height, const std::function<std::uint32_t(int, int)>& argb)
{
    // Made absolute so that the registered path does not depend on the working directory later on.
    std::string path = fs::absolute(id + ".png").string();
    WritePng(path, width, height, argb);
    RegisterPicture(id, path);
}

// Frames of a swimming animation, a head and a tail.
void AddAnimation(const std::string& id, int frames, std::uint32_t head, std::uint32_t tail)
{
    // The files are named id0.png, id1.png and so on, to match the [frameId] pattern with start 0
    // and step 1 in the XML below. All frames hold the same picture, since the index goes into the
    // name only.
    for (int i = 0; i < frames; ++i)
        WritePng(id + std::to_string(i) + ".png", 40, 24, [=](int x, int y) {
            int dy = y - 12;
            // The body is an outline that tapers at both ends. At x = 0 or 39 the right side is
            // 120, so |dy| may reach 5; at x = 20 it is 1260, which takes in the whole height of
            // 24. The left half gets the head colour and the right half the tail colour.
            return dy * dy * 4 < (x + 1) * 3 * (40 - x) ? (x < 20 ? head : tail) : 0u;
        });
    // Loaded only after the frames are on disk, and count must equal the number of files written
    // above.
    GetResourceManager().LoadResources(Parse(
        "<Resources><Animations><TextureSetAnimation id='" + id + "' start='0' step='1' count='" +
        std::to_string(frames) + "'><texture path='" + fs::absolute(id).string() +
        "[frameId].png' upload='refcount' storage='disk-preload'/></TextureSetAnimation></Animations></Resources>"));
}

// ---------------------------------------------------------------- the level

std::string LevelXml()
{
    // The texture ids declared here, scene and p0 to p5, are the ones the objects below refer to
    // through textureId. The paths are those WriteLevel writes its pictures to.
    std::string level = "<level><Resources><texture2D id='scene' path='levels/bench/scene.png'/>";
    for (int i = 0; i < ITEM_PICTURES; ++i)
        level += "<texture2D id='p" + std::to_string(i) + "' path='levels/bench/p" + std::to_string(i) + ".png'/>";
    level += "</Resources><objects><picture x='400' y='300' angle='0' xZoom='1' yZoom='1' enabled='false' "
             "visible='true' color='#FFFFFF' alpha='255' objectId='scene' textureId='scene'/>";
    // The seed is fixed and local to the call, so one build lays out the same level in every run
    // and in all three mode files. Rates from separate runs are then taken over the same scene.
    unsigned state = 12345;
    auto next = [&state](int range) {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on. The result is
        // taken from the upper 16 bits because the low bits of such a generator repeat after short
        // periods; it lies between 0 and range - 1.
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(range));
    };
    auto picture = [&](const std::string& id, const std::string& extra) {
        // Positions run over x 40 to 759 and y 150 to 569, which starts above the 130 pixels of
        // the bottom panel. Each zoom is drawn on its own from 0.4 to 0.75 in steps of 0.05.
        return "<picture x='" + std::to_string(40 + next(720)) + "' y='" + std::to_string(150 + next(420)) +
               "' angle='" + std::to_string(next(360)) + "' xZoom='" + std::to_string(0.4 + next(8) * 0.05) +
               "' yZoom='" + std::to_string(0.4 + next(8) * 0.05) +
               "' enabled='true' visible='true' color='#FFFFFF' alpha='255' objectId='" + id + "' textureId='p" +
               std::to_string(next(ITEM_PICTURES)) + "'>" + extra + "</picture>";
    };
    // The ids run from o0 to o69. WriteLevel names o0 in the HintObjectId constant, so that id has
    // to stay in the level.
    for (int i = 0; i < ITEMS; ++i)
        level += picture("o" + std::to_string(i), "");
    // These ids are the bare numbers 1 to 3, so they cannot clash with the o-prefixed ones, and
    // the hint attribute tells them apart from ordinary items.
    for (int i = 1; i <= HINT_ITEMS; ++i)
        level += picture(std::to_string(i), "<attributes hint='1'/>");
    // The effects stand at x = 100, 280, 460 and 640, with y alternating between 160 and 360.
    // Their name must match the ItemSwirl entry in effects.xml.
    for (int i = 0; i < ITEM_EFFECTS; ++i)
        level += "<effect x='" + std::to_string(100 + i * 180) + "' y='" + std::to_string(160 + (i % 2) * 200) +
                 "' angle='0' xZoom='1' yZoom='1' color='#FFFFFF' alpha='255' effectName='ItemSwirl'/>";
    return level + "</objects><groups/></level>";
}

void WriteLevel()
{
    // All paths here are relative, so this must run with the bench's start folder as the working
    // directory. A levels folder that is already there is no error and keeps its files.
    fs::create_directories("levels/bench");
    fs::create_directories("textures/Particles");
    // Over 800x600 the channels stay within 10 to 89, 40 to 159 and 110 to 159, so the gradient is
    // smooth and never wraps in Rgb.
    WritePng("levels/bench/scene.png", 800, 600,
             [](int x, int y) { return Rgb(10 + x / 10, 40 + y / 5, 110 + x / 16); });
    for (int i = 0; i < ITEM_PICTURES; ++i)
        WritePng("levels/bench/p" + std::to_string(i) + ".png", ITEM_SIDE, ITEM_SIDE,
                 [i](int x, int y) { return Blob(x, y, i); });
    WritePng("textures/Particles/dot.png", 16, 16, [](int x, int y) {
        int dx = x - 8, dy = y - 8;
        return dx * dx + dy * dy < 49 ? Rgb(255, 255, 255) : 0u;
    });
    // The location below names one file for each of three modes, and all three get the same
    // contents.
    for (const char* mode : {"dive", "collect", "gold"})
        Write(std::string("levels/bench/") + mode + ".xml", LevelXml());
    // There is one location and one stage. DrawLevel stores the same location id and mode as the
    // current ones, so the two places must be changed together.
    Write("levels/BenchField.xml",
          "<Levels><LocationsList><Location id='bench' levelDive='levels/bench/dive.xml' "
          "levelCollect='levels/bench/collect.xml' levelGold='levels/bench/gold.xml' minStage='0'/></LocationsList>"
          "<StagesList><Stage location='bench' mode='submersion'/></StagesList><RandomSettings>"
          "<WeightClassic value='1'/><WeightDiver value='1'/><WeightGold value='1'/><WeightCollector0 value='1'/>"
          "<WeightCollector1 value='1'/><LastLocationsSize value='0'/></RandomSettings></Levels>");

    std::string system = "<ParticleSystem texture='dot.png' numOfParticles='NUM' lifeInitial='1.5' startTime='0'>"
                         "<Param name='size' initial='12'/><Param name='red' initial='200'/>"
                         "<Param name='green' initial='230'/><Param name='blue' initial='255'/>"
                         "<Param name='alpha' initial='160'/></ParticleSystem>";
    auto effect = [&](const std::string& name, int particles) {
        std::string text = system;
        // The search is case-sensitive, so it passes over the "num" in numOfParticles and hits the
        // placeholder. Each call works on a copy, which leaves the template whole for the next
        // effect.
        text.replace(text.find("NUM"), 3, std::to_string(particles));
        return "<Effect name='" + name + "'>" + text + "</Effect>";
    };
    // Only these two effects carry a particle system; the others are declared by name with nothing
    // inside. The four ItemSwirl effects of the level account for 4 * 20 = 80 particles.
    Write("effects.xml", "<Effects>" + effect("ItemSwirl", 20) + effect("ISpyHintFlash", 30) +
                             "<Effect name='ISpyTrain'/><Effect name='WrongBubbles'/><Effect name='FindItem2'/>"
                             "<Effect name='GoldFound'/><Effect name='LevelComplete'/><Effect name='ISpyHintBubbles'/>"
                             "<Effect name='ShowHintEffect'/><Effect name='SeahorseTrainBubbles'/></Effects>");

    auto variable = [](const std::string& name, const char* type, const std::string& value) {
        return "<Variable name='" + name + "' type='" + type + "' value='" + value + "'/>";
    };
    // The limits in the following loop are set high to keep the level in play while it is
    // measured, a condition DrawLevel checks afterwards.
    std::string constants = "<GameplayConstants>";
    for (const char* name :
         {"TimeToLevelSubmersion", "TimeToLevelCollector", "TimeToLevelGoldRush", "TimeToLevelDiver0",
          "NotFoundHintTime", "TutorialTimerTime", "TutorialHorsesNoHitsTime", "TutorialHorsesNoHitsTime2"})
        constants += variable(name, "float", "1000");
    // Two values point elsewhere: o0 is an item id from LevelXml, and bench_bubble is the picture
    // AddFish registers.
    constants += variable("MaxHints", "int", "6") + variable("StartHints", "int", "3") +
                 variable("ItemClickRadius", "int", "6") + variable("HintObjectId", "string", "o0") +
                 variable("PenaltyBubbleTexture", "string", "bench_bubble") +
                 variable("PenaltyBubbleRenderAdd", "bool", "false") + variable("PenaltyBubblesDx", "float", "6") +
                 variable("PenaltyBubblesBurstTime", "float", "0.3") +
                 variable("PenaltyBubblesAppearTime", "float", "0.5");
    // Each entry becomes a Min and a Max constant, the Max one higher: PenaltyBubblesScale gives a
    // Min of 0.8 and a Max of 1.800000.
    const std::pair<const char*, const char*> ranges[] = {{"PenaltyBubblesScale", "0.8"},
                                                          {"PenaltyBubblesSurfaceHeight", "300"},
                                                          {"PenaltyBubblesSurfaceTime", "6"},
                                                          {"PenaltyBubbleKillDelay", "1"}};
    for (const auto& range : ranges)
        constants += variable(std::string(range.first) + "Min", "float", range.second) +
                     variable(std::string(range.first) + "Max", "float", std::to_string(std::atof(range.second) + 1));
    Write("constants.xml", constants + "</GameplayConstants>");
    Write("settings.xml", "<ISpySettings><ClickModerator><ControlPeriod value='5'/><MaxClicks value='3'/>"
                          "</ClickModerator><itemCommon><pulse><time value='0.5'/><addKey value='1'/>"
                          "<addKey value='1.3'/><addKey value='1'/></pulse><fly><baseTime value='0.2'/>"
                          "<speed value='1000'/></fly></itemCommon><Sounds item_up_bubbles_delay='0.5'/>"
                          "</ISpySettings>");
}

// The fish of the level: the seahorses in their vessel and the penalty fish.
void AddFish()
{
    // The ids are those the two templates below name. In the side views head and tail differ in
    // colour, so the swimming direction can be seen; the front views use one colour for both.
    AddAnimation("bench_horse_side", 4, Rgb(250, 200, 40), Rgb(230, 150, 20));
    AddAnimation("bench_horse_front", 4, Rgb(250, 220, 90), Rgb(250, 220, 90));
    AddAnimation("bench_fish_side", 4, Rgb(220, 40, 40), Rgb(60, 60, 200));
    AddAnimation("bench_fish_front", 4, Rgb(120, 40, 160), Rgb(120, 40, 160));
    // The bubble is a half-transparent disc: its alpha is 0x90, 144 of 255, so drawing it means
    // blending with what lies beneath.
    AddPicture("bench_bubble", 32, 32, [](int x, int y) {
        int dx = x - 16, dy = y - 16;
        return dx * dx + dy * dy < 200 ? 0x90C0E0FFu : 0u;
    });
    // The rectangle covers x 700 to 780 and y 30 to 100, which lies within the panel's area at the
    // bottom right. The penalty fish below get x 100 to 700 and y 180 to 540, clear of the panel.
    TemplateLib::RegisterTemplate(
        HintFish::TEMPLATE_NAME,
        Parse("<template><FishBase><animations side='bench_horse_side' front='bench_horse_front'/>"
              "<rect x='700' y='30' width='80' height='70' minDistX='10' maxAngleDegrees='20'/><speed value='60'/>"
              "</FishBase><scale value='1'/></template>"));
    TemplateLib::RegisterTemplate(
        PenaltyLayer::FISH_TEMPLATE,
        Parse("<template><FishBase><animations side='bench_fish_side' front='bench_fish_front'/>"
              "<rect x='100' y='180' width='600' height='360' minDistX='50' maxAngleDegrees='30'/>"
              "<speed value='90'/></FishBase><lifeTime value='1000'/><bubbles minPeriod='0.7' maxPeriod='1.5'/>"
              "</template>"));
}

// The bottom panel: its picture and the icons on it.
std::string PanelXml()
{
    // Building the XML also registers its pictures, so both ids exist by the time a control is
    // created from the returned text. The blue channel switches between 30 and 50 every 40 pixels,
    // which gives vertical stripes.
    AddPicture("bench_panel", 800, 130,
               [](int x, int y) { return Rgb(60 + y / 3, 40 + y / 4, 30 + (x / 40) % 2 * 20); });
    AddPicture("bench_icon", 64, 64, [](int x, int y) {
        int dx = x - 32, dy = y - 32;
        return dx * dx + dy * dy < 900 ? Rgb(230, 200 - y, 120 + x) : 0u;
    });
    std::string icons;
    // The icons start at x = 20 and the last at 20 + 7 * 95 = 685. Being 64 wide, it ends at 749,
    // inside the 800 of the panel.
    for (int i = 0; i < PANEL_ICONS; ++i)
        icons += "<StaticTextureControl><position x='" + std::to_string(20 + i * 95) +
                 "' y='30'/><texture textureId='bench_icon'/><children/></StaticTextureControl>";
    return "<StaticTextureControl><position x='0' y='0'/><texture textureId='bench_panel'/><children>" + icons +
           "</children></StaticTextureControl>";
}

// The level screen's other receivers the field and the seahorses talk to.
class Sink : public MessageReceiver {
public:
    explicit Sink(const std::string& name) : MessageReceiver(Parse("<s><messageReceiver name='" + name + "'/></s>")) {}
    // Whatever arrives is dropped, so messages to these names have no effect on the measured
    // level.
    void ReceiveMessage(const std::string&) override {}
};

// In the child: the level on a window of its own, drawn as fast as it goes.
int DrawLevel(const fs::path& folder, const std::string& shots, const std::string& result)
{
    // Declared first and so destroyed last, after the controls, receivers and script caller below.
    // The function returns 2 when the window cannot be opened and 0 otherwise; the rate itself
    // goes back through the result file.
    win32::SystemWindow window;
    // The level's sounds.
    if (!OpenBenchWindow(window, folder,
                         {"level_start_p", "level_start_k", "level_start_n", "level_start_z", "wrong_click",
                          "bad_fish_appear", "bad_bubble_click", "item_up_main", "item_up_bubble", "hint_done"},
                         std::string(CZ_BUILT_DATA_DIR) + "/sounds/click.ogg"))
        return 2;
    // The resource manager is given the address only, so the builders are static and outlive this
    // function.
    static MediaResourceBuilders builders;
    GetResourceManager().SetBuilders(&builders);
    // Location, mode and stage must agree with BenchField.xml: its only stage is at "bench" in
    // mode "submersion".
    PermanentStorage::SetLocalString("CurrentLocation", "bench");
    PermanentStorage::SetLocalString("CurrentMode", "submersion");
    PermanentStorage::SetLocalInt("CurrentStage", 1);
    // A player past the tutorials.
    for (const char* name : {"ispy_submersion", "ispy_timer", "ispy_hints", "ispy_hints2", "ispy_badfishes"})
        PermanentStorage::SetLocalBool(std::string("Shown message [") + name + "]", true);
    PermanentStorage::SetLocalBool("Shown hint about hint", true);
    // This is the variable the ObjectsVisibility element below names as
    // global:ComputeObjectsVisibility, so it is set before that object is built.
    PermanentStorage::SetGlobalBool("ComputeObjectsVisibility", true);

    // Comes before the loading steps because they read what it writes: constants.xml, effects.xml
    // and the files under levels.
    WriteLevel();
    // The state is opened, the bindings registered and the caller installed before the level
    // script runs, so that the script finds them in place. The caller is a local, so messages that
    // reach Lua must not be sent after this function ends.
    ScriptMap::OpenLuaState();
    ScriptMap::RegisterLuaBindings();
    ScriptMapLuaFunctionCaller caller;
    MessageServer::SetLuaFunctionCaller(&caller);
    ScriptMap::RunFile("levels/LevelScript.lua");
    GameplayConst::LoadFromFile("constants.xml");
    GetEffectLibrary().LoadEffects("effects.xml");
    // Needs the builders set above, since AddAnimation loads its animations through the resource
    // manager, and has to precede the controls that use the fish.
    AddFish();
    // The game draws a frame from this pump after each level picture it loads. The empty function
    // keeps such frames out of this run.
    LevelResourceManager::SetFramePump([] {});

    // Held to the end of the function, so the names stay registered for as long as the field and
    // the fish may send to them.
    std::vector<std::unique_ptr<Sink>> sinks;
    for (const char* name : {"ISpyClockControl", "ISpyTargetsControl", "GameFieldHintButton", "HintVesselCoverControl",
                             "ISpyPersDialog", "StatisticsControl", "Welcome ispy modal dialog", "info panel clock"})
        sinks.push_back(std::make_unique<Sink>(name));
    ObjectSmartPointer<Locations> locations(new Locations(
        Parse("<Locations path='levels/BenchField.xml'><messageReceiver name='Locations'/></Locations>")));
    ObjectSmartPointer<ObjectsVisibility> visibility(new ObjectsVisibility(
        Parse("<ObjectsVisibility variable='global:ComputeObjectsVisibility' pathToLocations='levels/BenchField.xml'>"
              "<CacheFile value='levels/BenchVisibility.xml'/><messageReceiver name='ObjectsVisibility'/>"
              "<TopTextures/></ObjectsVisibility>")));
    // Sent once the object with that receiver name exists, and before the field is created.
    MessageServer::SendMessage("Locations", "Upload");

    // The order of this vector is the order of updating and drawing: the field first, the panel
    // over it, the fish container on top.
    std::vector<ObjectSmartPointer<Control>> screen;
    screen.push_back(CreateControl(ObjectWeakPointer<Control>(),
                                   Parse("<ISpyFieldControl><messageReceiver name='GameField'/>"
                                         "<globalSettings filename='settings.xml'/><level/></ISpyFieldControl>")));
    screen.push_back(CreateControl(ObjectWeakPointer<Control>(), Parse(PanelXml())));
    screen.push_back(CreateControl(
        ObjectWeakPointer<Control>(),
        Parse("<FishContainerControl><messageReceiver name='FishContainerControl'/></FishContainerControl>")));
    // Relies on the field having been pushed first; with another control in front the cast would
    // give null. The pointer does not own the field and is valid until the vector is cleared.
    ISpyFieldControl* field = dynamic_cast<ISpyFieldControl*>(screen.front().operator->());
    MessageServer::SendMessage("GameField", "start timer");
    // Delivers what has been posted so far, before the first of the clicks below.
    MessageServer::ProcessPostedMessages();
    // Misses in a corner where nothing is hidden bring the penalty fish.
    for (int i = 0; i < MISSES; ++i)
        field->HandleClick(FPoint(3, 3));

    double rate = DrawAsFastAsItGoes(
        [&] {
            for (ObjectSmartPointer<Control>& control : screen)
                control->Update(FRAME_STEP);
            // Posted messages are delivered after the loop, so no control receives one while
            // others are still waiting for this frame's update.
            MessageServer::ProcessPostedMessages();
        },
        [&] {
            for (ObjectSmartPointer<Control>& control : screen)
                control->Draw();
        },
        shots.empty() ? "" : shots + "/field.ppm");
    // A level that was won or lost would have drawn something else than a playing one, and a
    // different miss count means that the clicks did not all register as misses. This only warns;
    // the rate is still written.
    if (field->GetState() != ISpyFieldControl::PLAYING || field->GetStat().GetMisses() != MISSES)
        std::fprintf(stderr, "the level did not stay in play: state %d\n", field->GetState());
    std::ofstream(result) << rate;
    // Destroys the controls while the window, the sinks and the location objects still exist,
    // rather than leaving it to the order of the locals.
    screen.clear();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string shots = ShotsFolder(argc, argv);
    // The first callback copies the levels folder into the start folder, which is where DrawLevel
    // finds LevelScript.lua. The second draws the level; it captures shots by reference, which is
    // fine as main's local outlives the call.
    return ScreenAgainstTank(
        "cz-bench-field", "level", "playing level", "playing level",
        "field of " + std::to_string(ITEMS + HINT_ITEMS) +
            " items over an 800x600 picture, effects, 3 seahorses, 3 penalty fish with bubbles, panel",
        CZ_DATA_DIR, CZ_BUILT_DATA_DIR,
        [](const fs::path& folder) { fs::copy(CZ_LEVEL_DATA_DIR, folder / "levels", fs::copy_options::recursive); },
        [&](const fs::path& folder, const std::string& result) { return DrawLevel(folder, shots, result); });
}
