/*
 * Plays small movies and checks them by the player's state, by pixels of frames drawn offscreen
 * and by globals left in its Lua state. A test writes its files before the load, which reads
 * pictures, text files and scripts and runs a first update at position 0. Each later Update moves
 * the position, which goes from 0 to 1 over the movie's length and drives tracks, triggers and
 * scripts. Key and trigger times are frame numbers: with a frameCount of 11, frame 5 is position
 * 0.5 and frame 10 the end. The players share one resource registry, so their loading order
 * matters.
 */
#include "MoviePlayerFixture.h"
// After the sound layer: the picture writers bring in libjpeg's macros.
#include "game/movies/BoxFont.h"

#include "game/movies/player/MoviePlayerAnimation.h"
#include "game/movies/player/MoviePlayerPicture.h"

#include <lua.hpp>

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

using moviefixture::Key;
using moviefixture::MovieXml;
using moviefixture::ObjectSpec;

namespace {

// What a movie that is not transparent shows where no object covers it. It has no alpha byte
// because the pixels read back from a frame have none, which is also why RED and the others are
// masked with 0xFFFFFF before they are compared.
constexpr std::uint32_t BACKGROUND = 0x0000FFu;
constexpr std::uint32_t YELLOW = 0xFFFFFF00u;

// A still red picture at (10, 10) in a movie of that duration.
std::string StillMovie(float duration, const std::string& attributes = "isSound='false'")
{
    // The sound is off unless the caller passes other attributes, so that a still movie leaves the
    // music volume alone; the music test passes an empty text to get a movie that lowers it. A
    // single key at frame 0 holds its value for the whole movie.
    return MovieXml("duration='" + std::to_string(duration) +
                        "' x='0' y='0' width='800' height='600' frameCount='11' " + attributes,
                    "<texture id='red' path='red.png'/>",
                    {ObjectSpec{"picture", "still", "red", "", {{"x", {{0, 10}}}, {"y", {{0, 10}}}}, ""}});
}

// A global number of the player's script state, or -1.
double LuaNumber(const ObjectSmartPointer<MoviePlayerControl>& player, const std::string& expression)
{
    // The expression is run as a chunk of its own, so it sees the script's globals but not its
    // locals. Values a test wants to read must therefore be global in the Lua file.
    lua_State* L = player->GetLuaState();
    std::string chunk = "return " + expression;
    // A chunk that fails leaves its error message on the stack in place of a result. Both ways out
    // pop exactly one value, so the player's own state is left as it was found.
    if (luaL_dostring(L, chunk.c_str()) != LUA_OK) {
        lua_pop(L, 1);
        return -1;
    }
    // Nil gives -1 too, so a counter that was never set cannot pass for 0. The expressions asked
    // for here have no real value of -1.
    double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    return value;
}

} // namespace

// The position is a fraction of the length: 0.5 s of a 2 s movie is 0.25. The update that reaches
// 1 leaves the movie loaded, so its last frame can still be drawn; the next update is the one that
// finishes it or takes it back to 0.
TEST_F(MovieTest, TheClockRunsToTheEndThenFinishesOrStartsAgain)
{
    ObjectSmartPointer<MoviePlayerControl> once = Play(StillMovie(2));
    WriteFile("loop.xml", StillMovie(2));
    ObjectSmartPointer<MoviePlayerControl> loop = Play("", "<clip file='loop.xml' repeat='true' transparent='true'/>");
    const float expected[] = {0, 0.25f, 0.5f, 0.75f, 1};
    // Step 0 looks at the position before any update, to show that the update within the load does
    // not move the clock.
    for (int step = 0; step < 5; ++step) {
        if (step > 0) {
            once->Update(0.5f);
            loop->Update(0.5f);
        }
        EXPECT_FLOAT_EQ(once->GetPosition(), expected[step]) << "step " << step;
        EXPECT_FLOAT_EQ(loop->GetPosition(), expected[step]) << "step " << step;
    }
    once->Update(0.5f);
    EXPECT_FALSE(once->IsLoaded());
    EXPECT_TRUE(once->GetObjects().empty());
    // The update that restarts the movie spends its whole 0.5 s on the return to 0. Only the
    // following one moves on, to 0.25.
    loop->Update(0.5f);
    EXPECT_TRUE(loop->IsLoaded());
    EXPECT_FLOAT_EQ(loop->GetPosition(), 0);
    loop->Update(0.5f);
    EXPECT_FLOAT_EQ(loop->GetPosition(), 0.25f);

    // A step past the end stops at the end itself.
    ObjectSmartPointer<MoviePlayerControl> overshoot = Play(StillMovie(1));
    // The two steps add up to 1.4 s of a 1 s movie. The position is compared exactly, because a
    // value a little over 1 would lie beyond the last key.
    overshoot->Update(0.7f);
    overshoot->Update(0.7f);
    EXPECT_EQ(overshoot->GetPosition(), 1.0f);

    // No length: finished within its own load, or held at its start.
    EXPECT_FALSE(Play(StillMovie(0))->IsLoaded());
    // With a length of 0 there is no fraction of it to compute, so a repeating movie has to stay
    // loaded at 0 instead of finishing or leaving the range.
    WriteFile("empty.xml", StillMovie(0));
    ObjectSmartPointer<MoviePlayerControl> held = Play("", "<clip file='empty.xml' repeat='true'/>");
    held->Update(0.5f);
    EXPECT_TRUE(held->IsLoaded());
    EXPECT_EQ(held->GetPosition(), 0.0f);

    // Without a movie nothing runs and nothing is drawn.
    ObjectSmartPointer<MoviePlayerControl> idle = Play("");
    idle->Update(0.5f);
    EXPECT_FALSE(idle->IsLoaded());
    EXPECT_EQ(DrawPlayer(idle).Scene(400, 300), BLACK);
}

// One pass takes three updates of 0.5 s: to frame 5, where "hide" applies, to the end, and back to
// 0, where "show" applies again. If the triggers already used were not made ready on the restart,
// the picture would still be hidden when the second pass begins.
TEST_F(MovieTest, ARepeatingMovieAppliesItsTriggersOnEveryPass)
{
    std::string triggers = "<trigger t='0' command='show'/><trigger t='5' command='hide'/>";
    WriteFile("blink.xml", MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
                                    "<texture id='red' path='red.png'/>",
                                    {ObjectSpec{"picture", "blink", "red", "", {}, triggers}}));
    ObjectSmartPointer<MoviePlayerControl> player = Play("", "<clip file='blink.xml' repeat='true'/>");
    // The object is looked up once and used through all three passes, so a restart must keep the
    // movie's objects and not build new ones; the weak pointer would not keep an old one alive.
    ObjectWeakPointer<MoviePlayerObject> blink = player->FindObject("blink");
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        EXPECT_TRUE(blink->IsVisible());
        player->Update(0.5f);
        EXPECT_FALSE(blink->IsVisible());
        player->Update(0.5f);
        EXPECT_FALSE(blink->IsVisible());
        player->Update(0.5f); // back to the start
    }
}

// One movie with a picture on a moving track, a picture moved by its script, a text block and a
// voiced mouth, checked at the start, at 0.5, at 0.75 and at the end. The clip rectangle is 760
// wide, narrower than the 800 of the other movies, so that the mover can leave it.
TEST_F(MovieTest, TheFixtureMoviePlaysItsObjectsScriptTextAndVoice)
{
    // The sheet's three 4 x 4 cells: dark, grey and white mouths.
    WritePicture("mouth.png", 12, 4, [](int x, int) {
        const std::uint32_t cells[] = {0xFF202020u, 0xFF808080u, 0xFFFFFFFFu};
        return cells[x / 4];
    });
    WriteFile("texts.txt", "title FFFFFF00 6\n");
    // The local function count has to stand before Shift and Speak: further down, they would look
    // for a global of that name and fail. The tables and numbers are global so that LuaNumber can
    // reach them. The t handed to an object function is the position from 0 to 1, not seconds.
    WriteFile("movie.lua", "calls = {}\n"
                           "function Init() length = currentMovie:GetLength() end\n"
                           "local function count(o) calls[o.id] = (calls[o.id] or 0) + 1 end\n"
                           "function Shift(o, t) count(o); lastT = t; if t > 0.6 then o.x = 200 end end\n"
                           "function Speak(o, t) count(o); o:AddVoiceSync(0.1, 'voice') end\n");
    // With the pivot at 0 a picture's corner lies at its track position. The mover is 8 x 8 and
    // goes from x 100 to 780 in frames 0 to 10, which is 680 pixels over the whole length.
    std::vector<ObjectSpec> objects = {
        {"picture", "mover", "red", "", {{"x", {{0, 100}, {10, 780}}}, {"y", {{0, 300}}}}, ""},
        {"picture", "scripted", "green", "luaFunction='Shift'", {{"x", {{0, 100}}}, {"y", {{0, 100}}}}, ""},
        {"text", "title", "title", "width='20' align='center'", {{"x", {{0, 600}}}, {"y", {{0, 500}}}}, ""},
        {"animation",
         "mouth",
         "mouth",
         "pingpong='false' syncVoice='true' luaFunction='Speak'",
         {{"x", {{0, 700}}}, {"y", {{0, 100}}}, {"xZoom", {{0, 2}}}, {"yZoom", {{0, 2}}}},
         ""},
    };
    ObjectSmartPointer<MoviePlayerControl> player =
        Play(MovieXml("duration='2' x='0' y='0' width='760' height='600' frameCount='11' isSound='false' "
                      "bindedLua='movie.lua'",
                      "<texture id='red' path='red.png'/><texture id='green' path='green.png'/>"
                      "<Animation id='mouth' path='mouth.png' width='4' height='4' count='3' first='0' last='2'/>"
                      "<TextFile id='texts' path='texts.txt'/>",
                      objects));
    ASSERT_TRUE(player->IsLoaded());
    EXPECT_FALSE(player->IsLuaBlocked());
    EXPECT_EQ(LuaNumber(player, "length"), 2.0);
    EXPECT_EQ(LuaNumber(player, "calls.scripted"), 1.0); // the load's own update

    // Position 0: the mover at its first key, the text block centred as asked.
    Frame start = DrawPlayer(player);
    // The probes sit 3 pixels inside the 8 x 8 pictures. The text block is 20 wide and 6 high from
    // (600, 500), so y 503 hits it and y 507 is just past it.
    EXPECT_EQ(start.Scene(103, 303), RED & 0xFFFFFF);
    EXPECT_EQ(start.Scene(303, 303), BACKGROUND);
    EXPECT_EQ(start.Scene(103, 103), GREEN & 0xFFFFFF);
    EXPECT_EQ(start.Scene(610, 503), YELLOW & 0xFFFFFF);
    EXPECT_EQ(start.Scene(610, 507), BACKGROUND);
    EXPECT_EQ(start.Scene(707, 107), 0x202020u); // the closed mouth, twice its size

    // Half way: the mover half way along its track; the script's offset not yet.
    Run(player, 0.1f, 10);
    // Ten updates of 0.1 s are 1 s of 2, so the position is 0.5 and the mover is at 100 + 680 / 2
    // = 440. The scripts have run eleven times, once in the load and once in each update. The
    // limit of 0.6 in Shift has not been passed.
    EXPECT_FLOAT_EQ(player->GetPosition(), 0.5f);
    EXPECT_EQ(LuaNumber(player, "calls.scripted"), 11.0);
    EXPECT_EQ(LuaNumber(player, "calls.mouth"), 11.0);
    EXPECT_NEAR(LuaNumber(player, "lastT"), 0.5, 1e-6);
    Frame middle = DrawPlayer(player);
    EXPECT_EQ(middle.Scene(443, 303), RED & 0xFFFFFF);
    EXPECT_EQ(middle.Scene(103, 303), BACKGROUND);
    EXPECT_EQ(middle.Scene(103, 103), GREEN & 0xFFFFFF);

    // The voice started at 0.1 s and sounded for half a second: the mouth opened
    // wide with it and is shut again.
    ObjectWeakPointer<MoviePlayerAnimation> mouth = player->FindObject("mouth").DynamicCast<MoviePlayerAnimation>();
    EXPECT_EQ(mouth->GetVoiceSync()->GetCurrentVoice(), "");
    EXPECT_EQ(mouth->GetVoiceSync()->GetShownFrame(), 0);

    // Three quarters: the script moves its picture 200 to the right. At the end
    // the mover lies beyond the clip rectangle's edge and is cut away.
    Run(player, 0.1f, 5);
    // At 1.5 s the position is 0.75, past the script's 0.6. The x a script sets is added to the
    // track's value and does not replace it: 100 + 200 = 300, so the green picture is found at
    // 303.
    Frame late = DrawPlayer(player);
    EXPECT_EQ(late.Scene(303, 103), GREEN & 0xFFFFFF);
    EXPECT_EQ(late.Scene(103, 103), BACKGROUND);
    Run(player, 0.1f, 5);
    EXPECT_EQ(player->GetPosition(), 1.0f);
    Frame end = DrawPlayer(player);
    // The mover now covers x 780 to 787, outside the clip rectangle that ends at 760. The
    // background still shows at 783, so the rectangle cuts the objects and not the background.
    EXPECT_EQ(end.Scene(783, 303), BACKGROUND);
    EXPECT_EQ(end.Scene(757, 303), BACKGROUND);
}

TEST_F(MovieTest, AMoviesTextFileIsReadAndDrawnByTheTextResources)
{
    // The registry's own reading of text-block files, with no test reader.
    MovieEditorResMgr::SetTextFileReader(nullptr);
    AddMovieBoxFont();
    WriteFile("texts.xml", "<texts><text id='title'><text font='box16' text='AB'/></text>"
                           "<text id='title'><text font='box16' text='A'/></text></texts>");
    std::vector<ObjectSpec> objects = {
        {"text", "title", "title", "width='40' align='left'", {{"x", {{0, 600}}}, {"y", {{0, 500}}}}, ""},
        {"text", "twin", "title1", "width='40' align='left'", {{"x", {{0, 600}}}, {"y", {{0, 300}}}}, ""},
    };
    ObjectSmartPointer<MoviePlayerControl> player =
        Play(MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
                      "<TextFile id='texts' path='texts.xml'/>", objects));
    ASSERT_TRUE(player->IsLoaded());
    // Both blocks in the file have the id "title". The second is kept under "title1", the name the
    // object "twin" asks for, which makes "title2" the next free one.
    EXPECT_TRUE(GetMovieResMgr().HasText("title1"));
    EXPECT_EQ(GetMovieResMgr().MakeUniqueTextId("title"), "title2");

    // The white glyph boxes of each block, read back along a row through them.
    Frame frame = DrawPlayer(player);
    // Counts the pure white pixels of one row. The range from 590 to 660 holds the whole of either
    // block, which starts at x 600 and is 40 wide.
    auto whiteColumns = [&](int y) {
        int count = 0;
        for (int x = 590; x < 660; ++x)
            count += frame.Scene(x, y) == 0xFFFFFFu ? 1 : 0;
        return count;
    };
    // The row where the glyphs begin depends on the font, so it is searched for: the first row
    // with any white, or -1 if there is none, which ends the test before that row is used.
    int titleRow = -1;
    for (int y = 490; y < 530 && titleRow < 0; ++y)
        if (whiteColumns(y) > 0)
            titleRow = y;
    ASSERT_GE(titleRow, 0);
    // Four rows further on, the row runs through the glyph boxes. The twin is laid out the same
    // way with y 300 in place of 500, so its matching row is 200 less.
    EXPECT_EQ(whiteColumns(titleRow + 4), boxfont::A_WIDTH + boxfont::B_ADVANCE - 2);
    EXPECT_EQ(whiteColumns(titleRow + 4 - 200), boxfont::A_WIDTH);

    // Clearing the registry empties the text table with everything else.
    GetMovieResMgr().Clear();
    EXPECT_FALSE(GetMovieResMgr().HasText("title"));
}

// The loud and the silent track last equally long and are asked for in the same way, so a
// difference between the two runs can only come from the loudness. A mouth that merely opened
// while a voice was playing would fail the "Quiet" run.
TEST_F(MovieTest, TheMouthFollowsTheVoicesLoudness)
{
    // The cells are the greys 0, 0x404040 and 0x808080. With three equal channels, a fade between
    // two cells is grey as well, which the blend check below relies on.
    WritePicture("mouth.png", 12, 4, [](int x, int) { return 0xFF000000u | std::uint32_t(x / 4 * 0x404040); });
    // The object functions ask for the voice on every update. The voice must start only once all
    // the same, or it would never be found finished at the end of the loop.
    WriteFile("speak.lua", "function Init() end\n"
                           "function Loud(o, t) o:AddVoiceSync(0.05, 'voice') end\n"
                           "function Quiet(o, t) o:AddVoiceSync(0.05, 'hush') end\n");
    for (const char* function : {"Loud", "Quiet"}) {
        SCOPED_TRACE(function);
        ObjectSmartPointer<MoviePlayerControl> player =
            Play(MovieXml("duration='5' x='0' y='0' width='800' height='600' frameCount='11' isSound='false' "
                          "bindedLua='speak.lua'",
                          "<Animation path='mouth.png' width='4' height='4' count='3' first='0' last='2'/>",
                          {ObjectSpec{"animation",
                                      "mouth",
                                      "",
                                      std::string("pingpong='true' syncVoice='true' luaFunction='") + function + "'",
                                      {},
                                      ""}}));
        ObjectWeakPointer<MoviePlayerAnimation> mouth = player->FindObject("mouth").DynamicCast<MoviePlayerAnimation>();
        int widest = 0;
        bool spoke = false;
        // The mouth fades from frame to frame: greys between the frames' own show.
        bool blended = false;
        // Twelve updates of 0.025 s cover the first 0.3 s. The voice begins at 0.05 s and lasts
        // 0.5 s, so it is still sounding when these samples end.
        for (int i = 0; i < 12; ++i) {
            Run(player, 0.025f, 1);
            widest = std::max(widest, mouth->GetVoiceSync()->GetShownFrame());
            spoke = spoke || !mouth->GetVoiceSync()->GetCurrentVoice().empty();
            std::uint32_t shown = DrawPlayer(player).Scene(1, 1);
            // A pixel has no alpha byte, so the shift by 16 leaves the red channel alone. The blue
            // background has unequal channels and cannot count as a blend.
            bool grey = (shown & 0xFF) == ((shown >> 8) & 0xFF) && (shown & 0xFF) == (shown >> 16);
            blended = blended || (grey && shown != 0 && shown != 0x404040u && shown != 0x808080u);
        }
        EXPECT_TRUE(spoke);
        EXPECT_EQ(widest, std::string(function) == "Loud" ? 2 : 0);
        EXPECT_EQ(blended, std::string(function) == "Loud");
        // Its length used up, the voice ends and the mouth closes.
        Run(player, 0.025f, 24);
        EXPECT_EQ(mouth->GetVoiceSync()->GetCurrentVoice(), "");
        EXPECT_EQ(mouth->GetVoiceSync()->GetShownFrame(), 0);
    }
}

// Each object function adds its id to one string. After the load's single update it reads "ba",
// the reverse of the file order, while drawing keeps the file order.
TEST_F(MovieTest, ObjectsAreDrawnInFileOrderAndSteppedInReverse)
{
    WriteFile("order.lua", "order = ''\nfunction Init() end\n"
                           "function Note(o, t) order = order .. o.id end\n");
    ObjectSmartPointer<MoviePlayerControl> player =
        Play(MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false' "
                      "bindedLua='order.lua'",
                      "<texture id='red' path='red.png'/><texture id='green' path='green.png'/>",
                      {ObjectSpec{"picture", "a", "red", "luaFunction='Note'", {{"x", {{0, 10}}}}, ""},
                       ObjectSpec{"picture", "b", "green", "luaFunction='Note'", {{"x", {{0, 14}}}}, ""}}));
    // The value is a text, for which LuaNumber would answer -1, so the state is read directly. The
    // pointer from lua_tostring is good only while the value is on the stack, hence the pop after
    // the comparison.
    lua_State* L = player->GetLuaState();
    luaL_dostring(L, "return order");
    EXPECT_STREQ(lua_tostring(L, -1), "ba");
    lua_pop(L, 1);
    Frame frame = DrawPlayer(player);
    // The pictures cover x 10 to 17 and 14 to 21. At 12 there is only the first; at 16 they
    // overlap and the one on top shows.
    EXPECT_EQ(frame.Scene(12, 3), RED & 0xFFFFFF);
    EXPECT_EQ(frame.Scene(16, 3), GREEN & 0xFFFFFF); // the later one on top
}

TEST_F(MovieTest, TransformsPlaceTurnZoomAndTintThePicture)
{
    // Each case names one pixel that tells the transform apart. With the pivot at (4, 4) the
    // picture covers 96 to 103, so 97 is red; zoomed twice it reaches 115, so 114 is. Turned by 90
    // it covers x 92 to 99 and y 100 to 107, which holds (95, 103). A red factor of 0 makes the
    // red picture black.
    struct Case {
        const char* what;
        std::map<std::string, std::vector<Key>> tracks;
        int x, y;
        std::uint32_t colour;
    } cases[] = {
        {"pivot at the position",
         {{"x", {{0, 100}}}, {"y", {{0, 100}}}, {"centerX", {{0, 4}}}, {"centerY", {{0, 4}}}},
         97,
         97,
         RED & 0xFFFFFF},
        {"zoomed twice",
         {{"x", {{0, 100}}}, {"y", {{0, 100}}}, {"xZoom", {{0, 2}}}, {"yZoom", {{0, 2}}}},
         114,
         114,
         RED & 0xFFFFFF},
        {"turned a quarter about its corner",
         {{"x", {{0, 100}}}, {"y", {{0, 100}}}, {"angle", {{0, 90}}}},
         95,
         103,
         RED & 0xFFFFFF},
        {"zoom 0 is a dot, not nothing",
         {{"x", {{0, 100}}}, {"y", {{0, 100}}}, {"xZoom", {{0, 0}}}},
         103,
         103,
         BACKGROUND},
        {"green channel off", {{"x", {{0, 100}}}, {"y", {{0, 100}}}, {"red", {{0, 0}}}}, 103, 103, 0x000000u},
        {"half transparent", {{"x", {{0, 100}}}, {"y", {{0, 100}}}, {"alpha", {{0, 0.5f}}}}, 103, 103, 0x800080u},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<MoviePlayerControl> player =
            Play(MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
                          "<texture id='red' path='red.png'/>", {ObjectSpec{"picture", "p", "red", "", c.tracks, ""}}));
        // Half of red over the blue background is about 0x800080. Blending may round either way,
        // so a channel may differ by 2.
        EXPECT_TRUE(Near(DrawPlayer(player).Scene(c.x, c.y), c.colour, 2)) << c.what;
    }
}

// The player stands at (100, 50), so (50, 20) is outside its background and (150, 70) inside.
// Nothing is updated before drawing: the load alone makes the first frame ready.
TEST_F(MovieTest, TheBackgroundIsDrawnAtTheControlsPositionUnlessTransparent)
{
    WriteFile("m.xml", StillMovie(1));
    ObjectSmartPointer<Control> moved =
        Build("<MoviePlayerControl><position x='100' y='50'/><clip file='m.xml'/></MoviePlayerControl>");
    Frame frame = DrawFrame([&] { moved->Draw(); });
    EXPECT_EQ(frame.Scene(50, 20), BLACK);
    EXPECT_EQ(frame.Scene(150, 70), BACKGROUND);
    EXPECT_EQ(frame.Scene(13, 13), RED & 0xFFFFFF); // the objects stay where the movie puts them

    ObjectSmartPointer<Control> clear = Build(
        "<MoviePlayerControl><position x='0' y='0'/><clip file='m.xml' transparent='true'/></MoviePlayerControl>");
    Frame bare = DrawFrame([&] { clear->Draw(); });
    EXPECT_EQ(bare.Scene(150, 70), BLACK);
    EXPECT_EQ(bare.Scene(13, 13), RED & 0xFFFFFF);
}

// A script that fails in its load is blocked, but the player still counts as having one, and the
// movie loads and runs. The log has to be opened before Play, because the load is what writes the
// failure.
TEST_F(MovieTest, ScriptFailuresAreLoggedAndTheMoviePlaysOn)
{
    struct Case {
        const char* what;
        const char* file;
        const char* script;
        bool blocked;
        const char* logged;
    } cases[] = {
        {"missing file", "none.lua", nullptr, true, "none.lua"},
        {"syntax error", "broken.lua", "function Init( end", true, "broken.lua"},
        {"no Init", "noinit.lua", "ran = 1", true, "noinit.lua: Init failed"},
        {"Init fails", "badinit.lua", "function Init() error('no props') end", true, "no props"},
        {"good", "good.lua", "function Init() end function Move(o, t) o.x = 10 end", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null script stands for the file that does not exist, so none is written.
        if (c.script)
            WriteFile(c.file, c.script);
        TemporaryLog log;
        ObjectSmartPointer<MoviePlayerControl> player = Play(MovieXml(
            std::string("duration='1' x='0' y='0' width='800' height='600' frameCount='11' "
                        "isSound='false' bindedLua='") +
                c.file + "'",
            "<texture id='red' path='red.png'/>", {ObjectSpec{"picture", "p", "red", "luaFunction='Move'", {}, ""}}));
        EXPECT_EQ(player->IsLuaBlocked(), c.blocked);
        EXPECT_TRUE(player->HasScript());
        if (*c.logged)
            EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
        else
            EXPECT_EQ(log.Text().find("Movie script"), std::string::npos) << log.Text();
        player->Update(0.5f);
        EXPECT_TRUE(player->IsLoaded());
        EXPECT_FLOAT_EQ(player->FindObject("p")->GetLuaRecord().x, c.blocked ? 0.0f : 10.0f);
    }
    // Top-level code of a script without Init still ran.
    ObjectSmartPointer<MoviePlayerControl> noInit =
        Play(MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false' "
                      "bindedLua='noinit.lua'",
                      "", {}));
    // The file noinit.lua is still in the test's folder from the loop above. LuaNumber can read
    // from a blocked player, since blocking keeps the state.
    EXPECT_EQ(LuaNumber(noInit, "ran"), 1.0);
    // An empty name is no script at all.
    EXPECT_FALSE(Play(MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' "
                               "isSound='false' bindedLua=''",
                               "", {}))
                     ->HasScript());
}

// "Good" must go on while its neighbours fail in three ways: by an error, by changing its record's
// id, and by naming a function the script does not have.
TEST_F(MovieTest, AFailingObjectFunctionMarksThatObjectAlone)
{
    WriteFile("objects.lua", "calls = 0\nfunction Init() end\n"
                             "function Good(o, t) calls = calls + 1; if t > 0.5 then o.x = 10 end end\n"
                             "function Bad(o, t) o.x = 5; error('bad object') end\n"
                             "function Rename(o, t) o.id = 'other' end\n");
    TemporaryLog log;
    ObjectSmartPointer<MoviePlayerControl> player =
        Play(MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false' "
                      "bindedLua='objects.lua'",
                      "<texture id='red' path='red.png'/>",
                      {ObjectSpec{"picture", "good", "red", "luaFunction='Good'", {}, ""},
                       ObjectSpec{"picture", "bad", "red", "luaFunction='Bad'", {}, ""},
                       ObjectSpec{"picture", "renamer", "red", "luaFunction='Rename'", {}, ""},
                       ObjectSpec{"picture", "lost", "red", "luaFunction='Missing'", {}, ""}}));
    for (int i = 0; i < 4; ++i)
        player->Update(0.25f);
    // One call in the load and four in the updates make 5. The offset of 10 is set from the third
    // update on, when the position is 0.75.
    EXPECT_EQ(LuaNumber(player, "calls"), 5.0);
    EXPECT_FLOAT_EQ(player->FindObject("good")->GetLuaRecord().x, 10.0f);
    EXPECT_FALSE(player->FindObject("good")->HasLuaFailed());
    for (const char* id : {"bad", "renamer", "lost"})
        EXPECT_TRUE(player->FindObject(id)->HasLuaFailed()) << id;
    // What the failing call wrote before its error stays.
    EXPECT_FLOAT_EQ(player->FindObject("bad")->GetLuaRecord().x, 5.0f);
    EXPECT_NE(log.Text().find("bad object"), std::string::npos);
    // The failure is logged once although five updates have passed, so a marked object's function
    // is not called again.
    EXPECT_EQ(CountOf(log.Text(), "Movie object bad"), 1);
    // The banner near the top of the screen.
    Frame frame = DrawPlayer(player);
    EXPECT_EQ(frame.Scene(20, 590), BLACK);
    EXPECT_EQ(frame.Scene(420, 590), BACKGROUND);
}

TEST_F(MovieTest, EachPlayerKeepsItsPicturesAndClearsOnlyItsOwnResources)
{
    ObjectSmartPointer<MoviePlayerControl> first = Play(StillMovie(5));
    ObjectSmartPointer<MoviePlayerControl> second = Play(MovieXml(
        "duration='5' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
        "<texture id='green' path='green.png'/>", {ObjectSpec{"picture", "g", "green", "", {{"x", {{0, 200}}}}, ""}}));
    // The registry holds the second movie now; the first still shows its picture.
    EXPECT_EQ(Refusal([] { GetMovieResMgr().GetTexture("red"); }), "Assertion failed in MovieEditorResMgr.cpp");
    first->Update(0.1f);
    EXPECT_EQ(DrawPlayer(first).Scene(13, 13), RED & 0xFFFFFF);
    // The registry holds the second movie's resources by now. The first player must leave them
    // alone when it goes, or "green" would be gone while its movie still plays.
    first.Reset();
    EXPECT_EQ(FailureOf([] { GetMovieResMgr().GetTexture("green"); }), "");
    EXPECT_EQ(DrawPlayer(second).Scene(203, 3), GREEN & 0xFFFFFF);
    second.Reset();
    EXPECT_TRUE(GetMovieResMgr().IsEmpty());
}

// The music stays lowered for the movie's length and 0.25 s more, 3.25 s for a 3 s movie.
// Destroying the player early cuts the time left to 0.5 s.
TEST_F(MovieTest, AMovieLowersTheMusicWhileItPlays)
{
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    // Lets any lowering still under way run out, so that the quiet movie is measured from nothing.
    sound.Update(100);
    ObjectSmartPointer<MoviePlayerControl> quiet = Play(StillMovie(3));
    EXPECT_LE(sound.GetLowVolumeTimeLeft(), 0.0f);
    ObjectSmartPointer<MoviePlayerControl> loud = Play(StillMovie(3, ""));
    EXPECT_FLOAT_EQ(sound.GetLowVolumeTimeLeft(), 3.25f);
    loud.Reset();
    EXPECT_FLOAT_EQ(sound.GetLowVolumeTimeLeft(), 0.5f);
}

// Each movie is refused where the fault is found, whether it comes as text or
// as a file; from a file the refusal names the file too.
TEST_F(MovieTest, BadMoviesFail)
{
    // The refusal is compared whole for both ways of loading. The named parts are looked for in
    // the longer failure text of the load from a file, and an empty list asks for none.
    struct Case {
        std::string movie;
        const char* refusal;
        std::vector<std::string> named;
    } cases[] = {
        {"<film/>", "Assertion failed in MoviePlayerControl.cpp", {"<film>"}},
        {"<movie duration='1' x='0' y='0' width='8' height='8' frameCount='11'><Resources/></movie>",
         "Assertion failed in MoviePlayerControl.cpp",
         {"no <objects>"}},
        {MovieXml("duration='1' x='0' y='0' width='8' height='8' frameCount='11'", "",
                  {ObjectSpec{"sprite", "s", "", "", {}, ""}}),
         "Assertion failed in MoviePlayerControl.cpp",
         {"<sprite>"}},
        {MovieXml("duration='1' x='0' y='0' width='8' height='8' frameCount='11'", "<texture id='red' path='red.png'/>",
                  {ObjectSpec{"picture", "p", "red", "", {}, "<trigger t='0' command='start'/>"}}),
         "Assertion failed in ObjectInterpolator.cpp",
         {}},
        {MovieXml("duration='1' x='0' y='0' width='8' height='8' frameCount='11'", "<texture id='red' path='red.png'/>",
                  {ObjectSpec{"picture", "p", "blue", "", {}, ""}}),
         "Assertion failed in MovieEditorResMgr.cpp",
         {"texture \"blue\""}},
        {MovieXml("duration='1' x='0' y='0' width='8' height='8' frameCount='11'", "<TextFile path='texts.txt'/>",
                  {ObjectSpec{"text", "t", "title", "width='10' align='Center'", {}, ""}}),
         "Assertion failed in MoviePlayerObjects.cpp",
         {"text \"t\"", "align \"Center\""}},
        {MovieXml("duration='1' x='0' y='0' width='8' height='8' frameCount='11'",
                  "<Animation path='red.png' width='4' height='4' count='4' first='0' last='3'/>",
                  {ObjectSpec{"animation", "a", "", "pingpong='false'", {{"fps", {{0, 0}}}}, ""}}),
         "Assertion failed in VariableSpeedAnimationService.cpp",
         {}},
    };
    // The align case needs the block "title" to exist, so that "Center" is its only fault: the
    // accepted spelling is in small letters.
    WriteFile("texts.txt", "title FFFFFF00 6\n");
    for (const Case& c : cases) {
        // Every case is played from text first and then from bad.xml, which is written anew each
        // time.
        EXPECT_EQ(Refusal([&] { Play(c.movie); }), c.refusal) << c.movie;
        std::string failure = FailureText([&] { Play("", "<clip file='" + WriteFile("bad.xml", c.movie) + "'/>"); });
        EXPECT_EQ(RefusalIn(failure), c.refusal) << c.movie;
        EXPECT_NE(failure.find("while reading bad.xml"), std::string::npos) << failure;
        for (const std::string& part : c.named)
            EXPECT_NE(failure.find(part), std::string::npos) << part << " in " << failure;
    }
}

// The expected colours follow the trigger frames. Steps 0 to 4 play red, green, blue, red, green;
// the stop applies at step 5 before the animation moves, so green stays through step 7; the start
// applies at step 8 and that same update already shows blue.
TEST_F(MovieTest, AnimationsPlayAtTheirTrackSpeedUntilStopped)
{
    WritePicture("strip.png", 12, 4, [](int x, int) {
        const std::uint32_t cells[] = {RED, GREEN, BLUE};
        return cells[x / 4];
    });
    // 10 frames a second, stopped at 0.5 and started again at 0.8 of a 1-second movie.
    ObjectSmartPointer<MoviePlayerControl> player =
        Play(MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
                      "<Animation id='strip' path='strip.png' width='4' height='4' count='3' first='0' last='2'/>",
                      {ObjectSpec{"animation",
                                  "a",
                                  "strip",
                                  "pingpong='false'",
                                  {{"fps", {{0, 10}}}},
                                  "<trigger t='5' command='stop'/><trigger t='8' command='start'/>"}}));
    ObjectWeakPointer<MoviePlayerAnimation> animation = player->FindObject("a").DynamicCast<MoviePlayerAnimation>();
    const std::uint32_t expected[] = {RED, GREEN, BLUE, RED, GREEN, GREEN, GREEN, GREEN, BLUE, RED};
    for (int step = 0; step < 10; ++step) {
        EXPECT_EQ(DrawPlayer(player).Scene(2, 2), expected[step] & 0xFFFFFF) << "step " << step;
        // The extra 0.0001 s puts each update just past a frame's boundary, where rounding cannot
        // leave it a frame behind; ten steps add only 0.001 s. The tenth update reaches the end
        // and leaves the movie loaded, so the animation can still be asked for its speed after the
        // loop.
        player->Update(0.1f + 1e-4f);
    }
    // The speed comes from the track; a voice-synced mouth has none.
    EXPECT_FLOAT_EQ(animation->GetFps(), 10.0f);
}

// The emitter tracks give a place on the screen, not one relative to the object. With the object
// at (100, 100) and its pivot at (5, 7), the particle must still appear at (300, 200) for every
// angle and zoom.
TEST_F(MovieTest, EffectsLeaveFromTheirEmitterPointHoweverTheObjectTurns)
{
    LoadStillEffect("dot"); // writes the particle picture
    struct Case {
        float angle, zoom;
    } cases[] = {{0, 1}, {90, 1}, {45, 2}, {180, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + " zoom " + std::to_string(c.zoom));
        ObjectSmartPointer<MoviePlayerControl> player = Play(
            MovieXml("duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
                     "<Effect id='dot'><ParticleSystem texture='white.png' numOfParticles='1' lifeInitial='100' "
                     "additive='false'>" +
                         ParticleTest::Param("size", "initial='10'") + ParticleTest::Param("red", "initial='255'") +
                         ParticleTest::Param("green", "initial='255'") + ParticleTest::Param("blue", "initial='255'") +
                         ParticleTest::Param("alpha", "initial='255'") + "</ParticleSystem></Effect>",
                     {ObjectSpec{"effect",
                                 "e",
                                 "dot",
                                 "",
                                 {{"x", {{0, 100}}},
                                  {"y", {{0, 100}}},
                                  {"centerX", {{0, 5}}},
                                  {"centerY", {{0, 7}}},
                                  {"angle", {{0, c.angle}}},
                                  {"xZoom", {{0, c.zoom}}},
                                  {"yZoom", {{0, c.zoom}}},
                                  {"emitterPosX", {{0, 300}}},
                                  {"emitterPosY", {{0, 200}}}},
                                 ""}}));
        player->Update(0.05f);
        Frame frame = DrawPlayer(player);
        EXPECT_EQ(frame.Scene(300, 200), WHITE);
        // The zoom does scale the particle. Even a half side of 10 puts a turned square's corner
        // only about 14.1 times the zoom from its centre, so 15 times the zoom is clear of it at
        // any angle.
        EXPECT_EQ(frame.Scene(300 + int(15 * c.zoom), 200), BACKGROUND); // beyond the turned square
        EXPECT_EQ(frame.Scene(100, 100), BACKGROUND);
    }
}

} // namespace CZ_TEST_FILE
