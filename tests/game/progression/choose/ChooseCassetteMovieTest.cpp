// The sound layer's headers before the picture writers', which bring in libjpeg's macros.
#include "game/movies/player/MoviePlayerFixture.h"

#include "ChooseItemFixture.h"

#include "game/movies/player/MovieControls.h"
#include "game/movies/resources/MovieEditorResMgr.h"

#include <algorithm>
#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t MOVIE_RED = 0xFF0000u;

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// The choice screen with its cassette, and the movies control the game
// plays the cassette's movie through. The test stands in for the script
// that hears the screen: asked for the movie, it plays a one-second red
// scene, whose end the movies control reports to the screen.
class ChooseCassetteMovieTest : public ChooseItemTest {
protected:
    void SetUp() override
    {
        ChooseItemTest::SetUp();
        RegisterMovieControls();
        // The movies control looks for subtitles in the locale's pack; there are none.
        std::filesystem::create_directories(folder.File("local/English/clips"));
        TempDir::Write(folder.File("local/English/clips/textsTiming.xml"), "<sceneTextPack></sceneTextPack>");
        WritePicture("scene.png", 8, 8, [](int, int) { return 0xFF000000u | MOVIE_RED; });
        TempDir::Write(folder.File("tape.xml"),
                       moviefixture::MovieXml(
                           "duration='1' x='0' y='0' width='800' height='600' frameCount='11' isSound='false'",
                           "<texture id='p' path='" + folder.File("scene.png") + "'/>",
                           {moviefixture::ObjectSpec{
                               "picture",
                               "p",
                               "p",
                               "",
                               {{"x", {{0, 360}}}, {"y", {{0, 260}}}, {"xZoom", {{0, 10}}}, {"yZoom", {{0, 10}}}},
                               ""}}));
        movies = Build("<MoviesControl><position x='0' y='0'/><messageReceiver name='Movies'/>"
                       "<bindedControl name='ChooseScreen' message='From movie tape'/><skipThisChild>"
                       "<StaticTextureControl><position x='700' y='560'/><texture textureId='grey'/><children/>"
                       "</StaticTextureControl></skipThisChild></MoviesControl>");
    }

    void TearDown() override
    {
        movies = ObjectSmartPointer<Control>();
        GetMovieResMgr().Clear();
        ChooseItemTest::TearDown();
    }

    // Both screens in frames of a hundredth of a second, the script
    // answering what it hears; what it heard.
    Lines RunBoth(float seconds)
    {
        Lines all;
        const float frame = 0.01f;
        for (; seconds > frame / 2; seconds -= frame) {
            movies->Update(frame);
            screen->Update(frame);
            for (const std::string& line : Heard()) {
                all.push_back(line);
                if (line == "Choose:Choose tank cassete tape")
                    MessageServer::SendMessage("Movies", "play " + folder.File("tape.xml"));
            }
        }
        return all;
    }

    std::unique_ptr<ObjectSmartPointer<Control>> heldMovies{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& movies = *heldMovies;
};

TEST_F(ChooseCassetteMovieTest, TheCassettesMovieIsPlayedAndTheCassetteComesBackAfterIt)
{
    TapeSpec spec;
    spec.place = "x='50' y='520' z='0.2' depth='1' xAngle='-90' yAngle='0' zAngle='180'";
    spec.flat = "<texturePos textureId='tapeFlat' x='20' y='500'/>";
    PermanentStorage::SetLocalBool("is show tape", true);
    MakeScreen(TapeXml(spec) + BookXml(BookSpec()));
    RunBoth(2.1f);
    Heard();

    Press(40, 510);
    EXPECT_EQ(Heard(), (Lines{"RaysAlphaChanger:change alpha to 0.0", "Choose:Choose tank fly cassete"}));
    // A second's flight into the player, 1.1 s in it.
    Lines heard = RunBoth(2.15f);
    EXPECT_TRUE(Has(heard, "Choose:Choose tank cassete tape")) << ::testing::PrintToString(heard);

    // The movie plays over the screen.
    heard = RunBoth(0.5f);
    Frame playing = DrawFrame([&] {
        screen->Draw();
        movies->Draw();
    });
    Keep(playing, "tape_movie");
    EXPECT_EQ(playing.Scene(400, 300), MOVIE_RED);

    // At its end the cassette is given back its id and flies home.
    float waited = 0;
    for (; !Has(heard, "Choose:Cassete on position") && waited < 5; waited += 0.1f) {
        Lines more = RunBoth(0.1f);
        heard.insert(heard.end(), more.begin(), more.end());
    }
    EXPECT_TRUE(Has(heard, "Choose:Cassete on position")) << ::testing::PrintToString(heard);
    EXPECT_TRUE(Screen()->GetActiveItem() == NULL);
    Frame home = DrawFrame([&] { screen->Draw(); });
    EXPECT_EQ(home.Scene(25, 505), ORANGE) << "the flat cassette in its place";
}

} // namespace CZ_TEST_FILE
