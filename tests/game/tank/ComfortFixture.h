/*
 * Supplies what the tank's comfort devices need in a test: pictures, effects and sounds under the
 * names their XML uses, and that XML itself. Prepare registers the pictures, then loads the
 * effects and sounds; function statics keep the folder, the pictures and the loaded flag for the
 * whole program, so it can be called again for every tank. ComfortsText joins one element per
 * device, taken from DeviceTexts or from the caller. When a device draws, its picture's call ends
 * in Paint, which fills a rectangle, so a test can read place and size from the frame.
 */
#pragma once
#include "game/app/resources/ResourceManager.h"
#include "game/media/SizedTexture.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/render/RenderDevice.h"
#include "support/TempDir.h"

#include <map>
#include <string>
#include <vector>

// A picture that, while a render device is there, paints its box in the
// current colour and alpha: what the devices draw shows as plain rectangles.
class PaintedPicture : public SizedTexture {
public:
    using SizedTexture::SizedTexture;

    void Draw(int x, int y) override { Paint(float(x), float(y), float(GetRect().width), float(GetRect().height)); }
    void DrawAtF(float x, float y) override { Paint(x, y, float(GetRect().width), float(GetRect().height)); }
    // The texture window is ignored: a part of the picture fills its target box just as the whole
    // picture would.
    void DrawRectF(float xStart, float xEnd, float yStart, float yEnd, const TextureWindow&) override
    {
        Paint(xStart, yStart, xEnd - xStart, yEnd - yStart);
    }
    // Mesh cells: the box of their first and last corner.
    void DrawQuad(FPoint p1, FPoint, FPoint, FPoint p4, const TextureWindow&) override
    {
        // p1 and p4 are taken as opposite corners. If p4 lies left of or above p1, the size comes
        // out negative and Paint draws nothing.
        Paint(p1._x, p1._y, p4._x - p1._x, p4._y - p1._y);
    }

private:
    static void Paint(float x, float y, float width, float height)
    {
        RenderDevice& device = GetRenderDevice();
        // Returning here lets code that draws run in tests without a created device, and drops
        // empty or mirrored boxes.
        if (!device.IsDeviceCreated() || width <= 0 || height <= 0)
            return;
        // With texturing off the rectangle is filled with the current colour alone. It is switched
        // on again afterwards whatever it was before, so callers should expect it to be on after a
        // draw.
        device.EnableTexture(false);
        // The casts cut towards zero, so a box at 10.7 starts at 10, and one 0.5 wide passes the
        // check above but is drawn with width 0.
        device.DrawRect(int(x), int(y), int(width), int(height));
        device.EnableTexture(true);
    }
};

// The pictures, effects and sounds the test devices name, made once for the
// test program: pictures that paint their box, effects without particles and
// sounds on the audio layer's capture sink. Only "filter_work" and "buy" are
// heard (tones of full volume); the other sounds are silent.
namespace comforts {

struct PictureSize {
    const char* name;
    int width, height;
};

// RegisterPictures pairs these rows with its own list by index. A textureId used in DeviceTexts
// needs a row here.
const PictureSize PICTURES[] = {
    {"ray", 20, 100},        {"hole", 30, 30},        {"feed_back", 40, 30},   {"feed_front", 40, 30},
    {"feed_rope", 20, 80},   {"feed_crumbs", 10, 10}, {"therm_back", 20, 100}, {"therm_face", 20, 100},
    {"therm_spirit", 6, 80}, {"therm_arrow", 6, 6},   {"shell", 40, 40},       {"shell_light", 40, 40},
    {"shell_dark", 40, 40},  {"filter_back", 40, 60}, {"filter_vint", 20, 20}, {"filter_face", 40, 60},
    {"filter_glow", 60, 80}, {"medic_back", 30, 40},  {"medic_front", 30, 40}, {"medic_pill", 8, 8},
};

// LoadEffects pastes each name between single quotes in XML, so a name must not hold a quote or a
// markup character.
const char* const EFFECTS[] = {"BuySunlight",    "ThermSpirtBubbles", "ThermShow1",
                               "CompressorWork", "CompressorShow",    "FilterWork",
                               "FilterShow",     "MedicDropBubbles",  "DropFeederThree"};

// Seconds of the buy tone.
constexpr double BUY_TONE = 0.2;

// Being a static of an inline function, the folder is one and the same for each source file that
// includes this header; the tones of LoadSounds are written here too.
inline TempDir& Folder()
{
    static TempDir folder;
    return folder;
}

// Again for every tank: some tests clear the resource manager.
inline void RegisterPictures()
{
    // The strong pointers stay here because the resource manager is handed weak ones. The list is
    // filled once, and later calls register the same objects again.
    static std::vector<ObjectSmartPointer<PaintedPicture>> held;
    if (held.empty())
        for (const PictureSize& picture : PICTURES)
            held.emplace_back(new PaintedPicture(picture.width, picture.height));
    for (std::size_t i = 0; i < held.size(); ++i)
        GetResourceManager().RegisterTexturePath(PICTURES[i].name, ObjectWeakPointer<Texture>(held[i]));
}

inline void LoadEffects()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the work, so the file is written and loaded at most once per program, even if
    // loading throws.
    loaded = true;
    std::string text = "<Effects>";
    for (const char* name : EFFECTS)
        text += std::string("<Effect name='") + name + "'/>";
    std::string file = Folder().File("comfort effects.xml");
    TempDir::Write(file, text + "</Effects>");
    GetEffectLibrary().LoadEffects(file);
}

// Opens the audio layer's capture sink and loads the sounds.
void LoadSounds();

inline void Prepare()
{
    RegisterPictures();
    LoadEffects();
    LoadSounds();
}

// The element of each device, bound to the variables of the shipped data.
inline const std::map<std::string, std::string>& DeviceTexts()
{
    // Keys are the element names. The map sorts them, so the order of devices in a tank comes from
    // ComfortsText. compressor2Comfort leaves out the light and dark pictures, the show effects
    // and the spline that compressor1Comfort has, which gives tests a short form beside the full
    // one.
    static const std::map<std::string, std::string> devices = {
        {"sunlightComfort",
         R"(<sunlightComfort variable=".tankId. Sunlight"><sounds buy="buy"/><hartsAround x="1" y="2"/>
            <rays minAngle="30.0" maxAngle="45.0" minX="300.0" maxX="540.0" minY="560.0">
                <usual maxCount="10" maxY="570.0"/><upgraded maxCount="20" maxY="595.0"/></rays></sunlightComfort>)"},
        {"feederComfort",
         R"(<feederComfort variable=".tankId. Feed"><sounds buy="buy" work="none"/><hartsAround x="1" y="2"/>
            <textures backId="feed_back" frontId="feed_front" ropeId="feed_rope"/>
            <physModel xCenter="20.0" yCenter="15.0" ropeUp="40.0" ropeWidth="20.0"/>
            <position x="100" y="400"/><kroshki textureId="feed_crumbs" x="15" y="10" shift="3.5"/>
            <effects staticEffect="DropFeederThree"/></feederComfort>)"},
        {"thermoregulatorComfort", R"(<thermoregulatorComfort variable=".tankId. Thermoregulator"><sounds buy="buy"/>
            <hartsAround x="1" y="2"/><textures face="therm_face" back="therm_back" spirt="therm_spirit" x="700" y="300"/>
            <spirtPos x="7" y="10"/><effPos x="7" y="12"/><showEff x="710" y="350" name="ThermShow1"/>
            </thermoregulatorComfort>)"},
        {"compressor1Comfort",
         R"(<compressor1Comfort variable=".tankId. Compressor1"><sounds buy="buy"/><hartsAround x="1" y="2"/>
            <lightVariable name=".tankId. Sunlight"/>
            <workEffects><effect name="CompressorWork" x="220" y="140"/></workEffects>
            <showEffects><effect name="CompressorShow" x="220" y="140"/></showEffects>
            <textures><texture usual="shell" light="shell_light" dark="shell_dark" x="200" y="100">
                <showSpline><key x="200" y="100" alpha="0.0"/><key x="200" y="100"/></showSpline></texture></textures>
            </compressor1Comfort>)"},
        {"compressor2Comfort",
         R"(<compressor2Comfort variable=".tankId. Compressor2"><sounds buy="buy"/><hartsAround x="1" y="2"/>
            <lightVariable name=".tankId. Sunlight"/>
            <workEffects><effect name="CompressorWork" x="320" y="140"/></workEffects>
            <textures><texture usual="shell" x="300" y="100"/></textures></compressor2Comfort>)"},
        {"aquaFilterComfort", R"(<aquaFilterComfort variable=".tankId. AquaFilter"><sounds buy="buy" work="none"/>
            <hartsAround x="1" y="2"/><lightVariable name=".tankId. Sunlight"/>
            <render><sprite textureId="filter_back" x="500" y="100"/>
                <rotate3D textureId="filter_vint" pivotX="10" pivotY="10" speed="0.125" angleY="31.5" angleX="8.62" x="520" y="130"/>
                <sprite textureId="filter_face" x="500" y="100"/></render>
            <lightAfter textureId="filter_glow" x="600" y="100"/><lightBefore textureId="filter_glow" x="440" y="100"/>
            <workEffect name="FilterWork" x="520" y="160"/><showEffect name="FilterShow" x="520" y="160"/>
            </aquaFilterComfort>)"},
        {"medicComfort", R"(<medicComfort variable=".tankId. Medic"><sounds buy="buy"/><hartsAround x="1" y="2"/>
            <texture backId="medic_back" frontId="medic_front" x="600" y="500"/><effects show="MedicDropBubbles"/>
            <pill textureId="medic_pill"><node x="20" y="94"/><node x="16" y="72"/><node x="24" y="63"/>
                <node x="52" y="60"/><node x="72" y="56"/><node x="85" y="47"/><node x="94" y="40"/></pill>
            </medicComfort>)"},
    };
    return devices;
}

// The device's element with every "from" in it made "to".
inline std::string DeviceText(const std::string& device, const std::string& from = "", const std::string& to = "")
{
    // A copy, so the shared table stays as it is. An unknown device name makes at() throw
    // std::out_of_range.
    std::string text = DeviceTexts().at(device);
    // An empty text would be found at every position and the loop would never end. The search goes
    // on behind the inserted text, so a replacement may contain what it replaces: with "1" made
    // "11", a match at 0 continues at 2.
    if (!from.empty())
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// The seven devices of a tank; each device element can be replaced by the caller's text.
inline std::string ComfortsText(const std::map<std::string, std::string>& replaced = {})
{
    const char* const order[] = {"sunlightComfort",    "feederComfort",      "thermoregulatorComfort",
                                 "compressor1Comfort", "compressor2Comfort", "aquaFilterComfort",
                                 "medicComfort"};
    std::string text = "<comforts>";
    // A replacement is found by the exact element name; a key that is not in the list above is
    // ignored, and an empty text leaves the device out.
    for (const char* device : order) {
        auto mine = replaced.find(device);
        text += mine != replaced.end() ? mine->second : DeviceText(device);
    }
    return text + "</comforts>";
}

} // namespace comforts
