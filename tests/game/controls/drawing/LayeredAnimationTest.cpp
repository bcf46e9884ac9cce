/*
 * Drives a layered animation from end to end: its XML layer set and Lua script are written to
 * disk, the control factory builds the control, and the tests check the script's calls, the
 * objects' state and the drawn pixels. Build runs the script's top level and its reset and init
 * functions; after that Step moves time on, while DrawFrame draws whatever state the script has
 * left. C++ and Lua look at the same objects, so a change made on one side is read back on the
 * other. The fixture ends the animation before it closes the Lua state.
 */
#include "game/app/scripts/ScriptMap.h"
#include "game/controls/containers/CommonControls.h"
#include "game/controls/animation/LayeredAnimation.h"
#include "game/controls/animation/LoEffect.h"
#include "game/controls/animation/LoTexture.h"
#include "game/controls/animation/wrap_LayeredAnimation.h"
#include "game/core/time/ControllerManager.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/ParticleFixture.h"
#include "../../gui/GuiFixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Scene colours are compared as RRGGBB without alpha, while the pictures are written with it:
// 0xFFFF0000 in a file is expected back as 0xFF0000.
const std::uint32_t RED = 0xFF0000u;
const std::uint32_t GREEN = 0x00FF00u;
const std::uint32_t BLACK = 0x000000u;

// Every script function the animation calls writes itself down.
const char* const TRACING_SCRIPT = R"(
trace = ""
function AnimationReset() trace = trace .. "reset;" end
function AnimationInit() trace = trace .. "init;" end
function AnimationDo(dt) trace = trace .. "do " .. dt .. ";" end
)";

// A scene point and the colour expected there.
struct Spot {
    int x;
    // Grows upwards: with the window's bottom at 520, a spot at 527 lies above one at 521.
    int y;
    std::uint32_t rgb;
};

// Holds one animation at a time. A test may call Build repeatedly, and each script it loads starts
// with an empty trace.
class LayeredAnimationTest : public ParticleTest {
protected:
    // The animation is gone by then (TearDown).
    ~LayeredAnimationTest() noexcept override {}

    void SetUp() override
    {
        ParticleTest::SetUp();
        RegisterCommonControls();
        // The state is opened first, then the bindings are added and registered. All this precedes
        // Build, whose scripts use the bound objects while they load.
        ScriptMap::OpenLuaState();
        ScriptMap::AddBindings(&BindLayeredAnimationLua);
        ScriptMap::RegisterLuaBindings();
        WriteParticlePicture("dot.png");
        TempDir::Write(folder.File("effects.xml"),
                       "<Effects><Effect name='glow'><ParticleSystem texture='dot.png' numOfParticles='5' "
                       "lifeInitial='0.5' startTime='0'><Param name='size' initial='4'/></ParticleSystem>"
                       "</Effect></Effects>");
        // Comes after dot.png and effects.xml are written; the layer sets then ask for the effect
        // by its name, "glow".
        GetEffectLibrary().LoadEffects("effects.xml");
        // The sizes differ on purpose of the checks: a loaded object's x is half its picture's
        // width, 8 for this one and 2 for the green one, so x tells which picture an object holds.
        WritePicture("red.png", 16, 8, [](int, int) { return 0xFFFF0000u; });
        WritePicture("green.png", 4, 4, [](int, int) { return 0xFF00FF00u; });
        // Red on the left half, green on the right.
        WritePicture("halves.png", 16, 8, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF00FF00u; });
    }

    void TearDown() override
    {
        // Dropping the animation comes first, so that the Step below finds its player without an
        // animation.
        animation = ObjectSmartPointer<LayeredAnimation>();
        // Lets the manager drop the players of the animations that went.
        Step(0);
        // Closed only after the animation and its player are gone, because the player calls
        // AnimationDo in this state.
        ScriptMap::CloseLuaState();
        ParticleTest::TearDown();
    }

    // Writes the animation's files and builds it through the control factory.
    void Build(const std::string& layerSet, const std::string& script = "",
               const std::string& element = "<LayeredAnimation/>")
    {
        TempDir::Write(folder.File("mults.xml"), "<Mults>" + layerSet + "</Mults>");
        // The tracing functions come first, so a test's script can add to the trace at load time
        // or replace AnimationDo with its own version.
        TempDir::Write(folder.File("mult.lua"), TRACING_SCRIPT + script);
        ObjectSmartPointer<Control> control = CreateControl(ObjectWeakPointer<Control>(), ParseElement(element));
        // A failed ASSERT leaves only Build, not the calling test, and the animation member then
        // keeps its former value.
        ASSERT_TRUE(control != NULL && control.IsKindOf<LayeredAnimation>());
        // An animation from an earlier Build lives until this assignment, so for a moment the old
        // and the new one exist together.
        animation = control.DynamicCast<LayeredAnimation>();
    }

    // One frame of the controller manager, as the application runs it.
    static void Step(float dt)
    {
        Core::ControllerManager& manager = Core::GetControllerManager();
        // A new animation's player waits as pending until the next frame. The first Step after
        // Build therefore runs AnimationDo twice, once with 0 as the player joins and once with
        // dt: Step(0.25f) traces "do 0;do 0.25;".
        if (manager.HasPending())
            manager.AddPending();
        manager.Update(dt);
    }

    static std::string Lua(const std::string& expression)
    {
        // Lua's tostring turns nil and booleans into text. Without it lua_tostring would answer
        // null for them, and a std::string cannot be built from null.
        ScriptMap::RunString("probe = tostring(" + expression + ")");
        lua_State* L = ScriptMap::GetLuaState();
        lua_getglobal(L, "probe");
        // Copied before the pop, since Lua guarantees the characters only while the value is on
        // the stack.
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }

    Frame DrawFrame()
    {
        // No time passes here, so the frame shows the objects exactly as the script or the last
        // Step left them.
        StartFrame();
        animation->Draw();
        return FinishFrame();
    }

    // The layer must exist, because getLayer answers null for an unknown name and its result is
    // used at once. Of two layers or objects with the same name this finds the earlier.
    std::shared_ptr<LayerObject> Object(const std::string& layer, const std::string& object) const
    {
        return animation->GetLayerSet().getLayer(layer)->getObject(object);
    }

    static const ParticleEffect& EffectOf(const std::shared_ptr<LayerObject>& object)
    {
        // The cast is to a reference, so an object that is no effect ends the test with
        // std::bad_cast instead of a null.
        return dynamic_cast<LoEffect&>(*object).GetEffect();
    }

    // Assigning an empty pointer here is how the tests destroy the animation; its player leaves
    // the manager in a later Step.
    ObjectSmartPointer<LayeredAnimation> animation;
};

// The set's name is also the Lua global through which scripts reach it: Mult.back.pic is the
// picture and Mult.back.layer the layer itself.
const std::string ONE_PICTURE =
    "<LayerSet name='Mult'><Layer name='back'><Texture name='pic' texture='red.png'/></Layer></LayerSet>";

TEST_F(LayeredAnimationTest, TheScriptRunsResetInitThenEveryFrameAfterTheObjectsMoved)
{
    // The script's own AnimationDo replaces the tracing one, while "top;" comes before "reset;"
    // because the file's top level runs before either function is called.
    Build("<LayerSet name='Mult'><Layer name='back'><Effect name='spark' effect='glow'/></Layer></LayerSet>",
          "trace = trace .. 'top;'\n"
          "function AnimationDo(dt) trace = trace .. 'do ' .. dt .. ';' end");
    EXPECT_EQ(Lua("trace"), "top;reset;init;");
    Step(0.25f);
    EXPECT_EQ(Lua("trace"), "top;reset;init;do 0;do 0.25;");
    EXPECT_FLOAT_EQ(EffectOf(Object("back", "spark")).Time(), 0.25f);
}

TEST_F(LayeredAnimationTest, TheControlSitsAtItsOwnPlaceWhateverTheScreenSays)
{
    // The position element asks for (5, 6), yet the control is expected at (70, 520), the origin
    // that the drawing tests measure from.
    Build(ONE_PICTURE, "", "<LayeredAnimation><position x='5' y='6'/></LayeredAnimation>");
    EXPECT_EQ(animation->GetScreenPos(), Point(70, 520));
}

TEST_F(LayeredAnimationTest, ScriptsSeeTheLayersAndObjectsByNameAndChangeThem)
{
    Build("<LayerSet name='Mult'>"
          "<Layer name='back'><Texture name='sky' texture='red.png'/><Texture name='sky' texture='green.png'/>"
          "<Texture name='layer' texture='red.png'/></Layer>"
          "<Layer name='front'><Texture name='fish' texture='red.png'/></Layer>"
          "<Layer name='front'><Texture name='weed' texture='red.png'/></Layer>"
          "<Layer name='mid'><Texture name='rock' texture='red.png'/></Layer>"
          "</LayerSet>");
    // Of two names the later wins in the tables; the lookups find the earlier.
    EXPECT_EQ(Lua("Mult.back.sky.x"), "2");
    EXPECT_FLOAT_EQ(Object("back", "sky")->x, 8);
    // The second "front" replaces the first one's table as a whole instead of merging with it, so
    // "fish" is out of reach through Mult.front, though the lookup below still finds it.
    EXPECT_EQ(Lua("Mult.front.fish == nil and Mult.front.weed ~= nil"), "true");
    EXPECT_TRUE(animation->GetLayerSet().getLayer("front")->getObject("fish") != nullptr);
    // An object named "layer" stands in the layer's place.
    ScriptMap::RunString("Mult.back.layer.x = 3");
    EXPECT_FLOAT_EQ(Object("back", "layer")->x, 3);
    EXPECT_FLOAT_EQ(animation->GetLayerSet().getLayer("back")->x, 0);
    // Unknown names, case included, answer nil.
    EXPECT_EQ(Lua("Mult.mid.layer:getObject('ROCK') == nil and Mult.mid.layer:getObject('') == nil"), "true");
    EXPECT_TRUE(animation->GetLayerSet().getLayer("nowhere") == nullptr);

    // Each property gets a value of its own, so two bindings that were mixed up would show in the
    // comparisons below.
    ScriptMap::RunString("local layer = Mult.mid.layer\n"
                         "layer.x, layer.y, layer.scale, layer.isVisible = 5, 6, 2, false\n"
                         "local rock = layer:getObject('rock')\n"
                         "rock.x, rock.y, rock.rotX, rock.rotY, rock.angle, rock.scale = 1, 2, 3, 4, 30, 0.5\n"
                         "rock.isVisible = false\n"
                         "rock.color = Color(10, 20, 30, 40)\n"
                         "rock:Do('WrapV')");
    std::shared_ptr<AnimLayer> mid = animation->GetLayerSet().getLayer("mid");
    EXPECT_EQ(std::vector<float>({mid->x, mid->y, mid->scale}), std::vector<float>({5, 6, 2}));
    EXPECT_FALSE(mid->isVisible);
    std::shared_ptr<LayerObject> rock = mid->getObject("rock");
    EXPECT_EQ(std::vector<float>({rock->x, rock->y, rock->rotX, rock->rotY, rock->angle, rock->scale}),
              std::vector<float>({1, 2, 3, 4, 30, 0.5f}));
    EXPECT_FALSE(rock->isVisible);
    EXPECT_EQ(rock->color, Color(10, 20, 30, 40));
    EXPECT_TRUE(dynamic_cast<LoTexture&>(*rock).IsWrappedV());
    EXPECT_EQ(Lua("Mult.mid.rock.color == nil"), "false");
}

TEST_F(LayeredAnimationTest, PicturesArePlacedScaledAndClippedToTheWindow)
{
    // The window reaches from (70, 520) 300 to the right and 250 up; the red
    // picture is 16 x 8.
    struct Case {
        const char* script;
        std::vector<Spot> spots;
    };
    // Each spot follows from the picture's centre. As loaded that is (8, 4), so the picture fills
    // 70 to 85 across and 520 to 527 up, and 86 is black. With the layer at (100, 40), scale 2 and
    // the object at (10, 0), the centre is 70 + 100 + 2 * 10 = 190 and 520 + 40 = 560. The picture
    // doubles as well, reaching 16 to each side and 8 up and down, so 175 is red and 172 black.
    const Case cases[] = {
        // As loaded, the lower-left corner lies at the layer's origin.
        {"", {{70, 520, RED}, {85, 527, RED}, {86, 524, BLACK}, {78, 528, BLACK}}},
        // At (0, 0) the picture is centred on the origin; the window cuts it.
        {"p.x, p.y = 0, 0", {{70, 520, RED}, {77, 523, RED}, {79, 521, BLACK}, {72, 525, BLACK}, {68, 521, BLACK}}},
        // The layer's scale scales the object's position, not the layer's offset.
        {"l.x, l.y, l.scale, p.x, p.y = 100, 40, 2, 10, 0",
         {{190, 560, RED},
          {175, 553, RED},
          {204, 566, RED},
          {172, 560, BLACK},
          {207, 560, BLACK},
          {190, 550, BLACK},
          {190, 569, BLACK}}},
        // The object's own scale too.
        {"p.x, p.y, p.scale = 40, 30, 0.5", {{110, 550, RED}, {107, 549, RED}, {104, 550, BLACK}, {110, 553, BLACK}}},
        // The window's right edge, 300 from its left.
        {"p.x, p.y = 295, 40", {{368, 560, RED}, {371, 560, BLACK}}},
        // Its bottom and left edges.
        {"p.x, p.y = -2, -2", {{72, 521, RED}, {68, 521, BLACK}, {72, 518, BLACK}}},
    };
    for (const Case& c : cases) {
        // Every case builds afresh, so nothing a script changed carries over. The prefix gives the
        // scripts the short names l and p.
        Build(ONE_PICTURE, std::string("l = Mult.back.layer\np = Mult.back.pic\n") + c.script);
        Frame frame = DrawFrame();
        for (const Spot& p : c.spots)
            EXPECT_EQ(frame.Scene(p.x, p.y), p.rgb) << c.script << " at " << p.x << "," << p.y;
    }
}

TEST_F(LayeredAnimationTest, PicturesTurnAboutTheirPivotAndMirror)
{
    // The picture's red half is on the left; its centre is at (40, 30) in the
    // window, (110, 550) on the screen.
    struct Case {
        const char* script;
        std::vector<Spot> spots;
    };
    // WrapH given twice still leaves the picture mirrored, so the command switches mirroring on
    // and does not toggle it. The quarter turn makes the picture 8 wide and 16 high: 6 left of the
    // centre is already black, while 4 above and 4 below are still inside.
    const Case cases[] = {
        {"", {{106, 550, RED}, {114, 550, GREEN}}},
        {"p:Do('WrapH')", {{106, 550, GREEN}, {114, 550, RED}}},
        {"p:Do('WrapH') p:Do('WrapH')", {{106, 550, GREEN}, {114, 550, RED}}},
        {"p:Do('WrapV')", {{106, 550, RED}, {114, 550, GREEN}, {106, 553, RED}, {106, 547, RED}}},
        // A quarter turn, counter-clockwise: the red half goes down.
        {"p.angle = 90", {{110, 546, RED}, {110, 554, GREEN}, {104, 550, BLACK}, {110, 560, BLACK}}},
        // Half a turn about a pivot 4 right of the centre: the picture's centre
        // moves 8 right.
        {"p.rotX, p.angle = 4, 180", {{112, 550, GREEN}, {122, 550, RED}, {107, 550, BLACK}}},
        // Hidden, it is not drawn.
        {"p.isVisible = false", {{106, 550, BLACK}, {114, 550, BLACK}}},
        {"Mult.back.layer.isVisible = false", {{106, 550, BLACK}, {114, 550, BLACK}}},
    };
    for (const Case& c : cases) {
        Build("<LayerSet name='Mult'><Layer name='back'><Texture name='pic' texture='halves.png'/></Layer></LayerSet>",
              std::string("p = Mult.back.pic\np.x, p.y = 40, 30\n") + c.script);
        Frame frame = DrawFrame();
        for (const Spot& p : c.spots)
            EXPECT_EQ(frame.Scene(p.x, p.y), p.rgb) << c.script << " at " << p.x << "," << p.y;
    }
}

TEST_F(LayeredAnimationTest, LaterLayersDrawOverEarlierOnes)
{
    // Both pictures start at the window's corner. The green one is 4 x 4 and covers 70 to 73, so
    // 71 shows it on top, and at 80 the larger red one reappears.
    Build("<LayerSet name='Mult'><Layer name='back'><Texture name='pic' texture='red.png'/></Layer>"
          "<Layer name='front'><Texture name='pic' texture='green.png'/></Layer></LayerSet>");
    Frame frame = DrawFrame();
    EXPECT_EQ(frame.Scene(71, 521), GREEN);
    EXPECT_EQ(frame.Scene(80, 521), RED);
}

TEST_F(LayeredAnimationTest, HiddenLayersStillMoveOnButHiddenEffectsStandStill)
{
    // One effect sits visible in a hidden layer, the other hidden in a visible layer. Two steps of
    // 0.1 bring the first to 0.2 and leave the second at 0.
    Build("<LayerSet name='Mult'><Layer name='hidden'><Effect name='spark' effect='glow'/></Layer>"
          "<Layer name='shown'><Effect name='spark' effect='glow'/></Layer></LayerSet>",
          "Mult.hidden.layer.isVisible = false\nMult.shown.spark.isVisible = false");
    Step(0.1f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(EffectOf(Object("hidden", "spark")).Time(), 0.2f);
    EXPECT_FLOAT_EQ(EffectOf(Object("shown", "spark")).Time(), 0);
}

TEST_F(LayeredAnimationTest, AnEffectResetsAtItsObjectsPosition)
{
    Build("<LayerSet name='Mult'><Layer name='back'><Effect name='spark' effect='glow'/></Layer></LayerSet>");
    Step(0.3f);
    // Neither "Start" nor "reset" rewinds the effect: the command is matched with its case, and
    // the time stays at 0.3 until "Reset".
    ScriptMap::RunString("local s = Mult.back.spark\ns.x, s.y = 12, 34\ns:Do('Start') s:Do('reset')");
    // The reference stays usable after the temporary pointer from Object is gone, because the
    // layer set still holds the object.
    const ParticleEffect& effect = EffectOf(Object("back", "spark"));
    EXPECT_FLOAT_EQ(effect.Time(), 0.3f);
    ScriptMap::RunString("Mult.back.spark:Do('Reset')");
    EXPECT_FLOAT_EQ(effect.Time(), 0);
    EXPECT_EQ(std::vector<float>({effect.x, effect.y}), std::vector<float>({12, 34}));
}

TEST_F(LayeredAnimationTest, ThePlayerEndsWithItsAnimationAndScriptsKeepTheirObjects)
{
    const std::string script = "kept = Mult.back.pic\n"
                               "function AnimationDo(dt) trace = trace .. 'do;' kept.x = kept.x + 1 end";
    Core::ControllerManager& manager = Core::GetControllerManager();
    // Taken before the first Build and compared as a difference, so players that were there
    // already do not matter.
    int before = manager.GetCount();

    // Destroyed while its player still waits to join the manager.
    Build(ONE_PICTURE, script);
    // No Step has run since Build, so AnimationDo must not be called even once, not even with 0.
    animation = ObjectSmartPointer<LayeredAnimation>();
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(Lua("trace"), "reset;init;");
    EXPECT_EQ(manager.GetCount(), before);

    // Destroyed while its player runs.
    Build(ONE_PICTURE, script);
    // This single Step accounts for both "do;" entries: the joining call and the frame itself.
    Step(0.1f);
    EXPECT_EQ(manager.GetCount(), before + 1);
    EXPECT_EQ(Lua("trace"), "reset;init;do;do;");
    animation = ObjectSmartPointer<LayeredAnimation>();
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(Lua("trace"), "reset;init;do;do;");
    EXPECT_EQ(manager.GetCount(), before);
    // What the script kept is still its own to use.
    ScriptMap::RunString("kept.x = kept.x + 1 kept:Do('WrapH') Mult.back.layer.scale = 3");
    // The red picture starts at x = 8; the two AnimationDo calls make it 10 and the line above 11.
    EXPECT_EQ(Lua("kept.x"), "11");
}

// The animation a script may end, as a script that loads the next screen does.
ObjectSmartPointer<LayeredAnimation>* endable = nullptr;

// Called from Lua inside AnimationDo. Endable must point at the animation before that, and the 0
// returned tells Lua that there are no results.
int EndAnimation(lua_State*)
{
    *endable = ObjectSmartPointer<LayeredAnimation>();
    return 0;
}

TEST_F(LayeredAnimationTest, AScriptMayEndTheAnimationInTheMiddleOfItsFrame)
{
    int before = Core::GetControllerManager().GetCount();
    // The call with dt 0, made as the player joins, passes by; the animation ends in the second
    // call, so the player must cope with losing it while its own script call is still running.
    Build(ONE_PICTURE, "function AnimationDo(dt) trace = trace .. 'do;' if dt > 0 then EndAnimation() end end");
    endable = &animation;
    // Registering after Build is early enough, since Lua looks the global up when AnimationDo
    // calls it, not when the script loads.
    lua_register(ScriptMap::GetLuaState(), "EndAnimation", &EndAnimation);
    Step(0.1f);
    EXPECT_TRUE(animation == NULL);
    Step(0.1f);
    EXPECT_EQ(Lua("trace"), "reset;init;do;do;");
    EXPECT_EQ(Core::GetControllerManager().GetCount(), before);
    // It points into the fixture, which goes away with this test.
    endable = nullptr;
}

TEST_F(LayeredAnimationTest, APictureThatCouldNotBeFoundDrawsNothing)
{
    std::shared_ptr<LoTexture> missing;
    // The same element is refused with an error at the end of this test. Built inside
    // RunWhileUnwinding it yields an object without a texture instead, and that object must still
    // survive Draw.
    RunWhileUnwinding(
        [&] { missing = std::make_shared<LoTexture>(ParseElement("<Texture name='pic' texture='#nowhere'/>")); });
    ASSERT_TRUE(missing != nullptr);
    EXPECT_TRUE(missing->GetTexture() == NULL);
    // Moves the place where the picture would be drawn to the spot checked below.
    missing->x = missing->y = 0;
    StartFrame();
    missing->Draw();
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(0, 0), BLACK);
    EXPECT_EQ(FailureOf([&] { std::make_shared<LoTexture>(ParseElement("<Texture name='p' texture='#nowhere'/>")); }),
              "Resource 'nowhere' not found");
}

TEST_F(LayeredAnimationTest, BrokenAnimationFilesAreReported)
{
    const char* const MISSING_ATTRIBUTE = "which it needs";
    // Checks that name nothing of what they refuse are known by where they stand.
    const std::string REFUSED_IN_SET = "Assertion failed in LayerSet.cpp";
    const std::string REFUSED_IN_LAYER = "Assertion failed in AnimLayer.cpp";
    struct Case {
        const char* layerSet;
        std::string failure;
        // The empty default keeps the search below harmless for rows that name nothing, since an
        // empty string is found in any text.
        const char* named = ""; // what a refusal names besides its place
    };
    const Case cases[] = {
        {"<LayerSet name='M'", "mults.xml"},
        {"<Other name='M'/>", REFUSED_IN_SET},
        {"<LayerSet name='M'><Layer name='a'><texture name='t' texture='red.png'/></Layer></LayerSet>",
         REFUSED_IN_LAYER, "element <texture>"},
        // A missing attribute is reported by the element, naming it.
        {"<LayerSet name='M'><Layer><Texture name='t' texture='red.png'/></Layer></LayerSet>", MISSING_ATTRIBUTE},
        {"<LayerSet name='M'><Layer name='a'><Texture name='t'/></Layer></LayerSet>", MISSING_ATTRIBUTE},
        {"<LayerSet name='M'><Layer name='a'><Effect name='t'/></Layer></LayerSet>", MISSING_ATTRIBUTE},
    };
    for (const Case& c : cases) {
        std::string text = FailureText([&] { Build(c.layerSet); });
        // Refusals are compared by the place they come from and then by what they name; the other
        // failures need only contain the expected words.
        if (c.failure == REFUSED_IN_SET || c.failure == REFUSED_IN_LAYER) {
            EXPECT_EQ(RefusalIn(text), c.failure) << c.layerSet << "\n" << text;
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
        } else
            EXPECT_NE(text.find(c.failure), std::string::npos) << c.layerSet << "\n" << text;
    }
    win32::DeleteFile(folder.File("mults.xml"));
    EXPECT_NE(FailureText([&] {
                  // Calls the factory directly, because Build would write the deleted file again.
                  CreateControl(ObjectWeakPointer<Control>(), ParseElement("<LayeredAnimation/>"));
              }).find("mults.xml"),
              std::string::npos);
    // The layer set is made valid again, so that the failure that follows can come only from the
    // deleted script.
    TempDir::Write(folder.File("mults.xml"), "<Mults>" + ONE_PICTURE + "</Mults>");
    win32::DeleteFile(folder.File("mult.lua"));
    EXPECT_NE(FailureText([&] {
                  CreateControl(ObjectWeakPointer<Control>(), ParseElement("<LayeredAnimation/>"));
              }).find("mult.lua"),
              std::string::npos);
}

} // namespace

} // namespace CZ_TEST_FILE
