#include "game/app/text/DrawnTextJudge.h"
#include "PlayThroughDriver.h"
#include "ShownTexts.h"
#include "game/app/resources/ResourceManager.h"
#include "game/controls/forms/ButtonControl.h"
#include "game/controls/forms/EditControl.h"
#include "game/controls/forms/StaticTextControl.h"
#include "game/controls/pictures/RectangleFrameControl.h"
#include "game/controls/pictures/SingleTextureControl.h"
#include "game/gui/text/DescriptionControl.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/media/render/DrawnShapes.h"
#include "game/media/render/RenderDevice.h"
#include "game/progression/loading/LevelLoadingControl.h"
#include "platform/win32/input/VirtualKeys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace CZ_TEST_FILE {

namespace {

using namespace textjudge;

// The outline of points as a rectangle.
Rect Around(const std::vector<FPoint>& points)
{
    float left = points[0]._x, right = left, bottom = points[0]._y, top = bottom;
    for (const FPoint& p : points) {
        left = std::min(left, p._x);
        right = std::max(right, p._x);
        bottom = std::min(bottom, p._y);
        top = std::max(top, p._y);
    }
    return Rect(int(std::floor(left)), int(std::floor(bottom)), int(std::ceil(right - left)),
                int(std::ceil(top - bottom)));
}

Rect Grown(const Rect& r, int by) { return Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

std::string Describe(const Rect& r)
{
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

void AppendTexts(std::vector<LaidText>& texts, const std::vector<LaidText>& more)
{
    texts.insert(texts.end(), more.begin(), more.end());
}

// Walks the controls in the order they are drawn and lays out their texts; a
// panel that sizes itself to its texts (the shop's balloon) is the plate of
// every text inside it, any other text stands on the last picture drawn
// under its anchor. A text that a picture drawn later covers, that lies
// wholly outside the window (a panel moved away), or wholly outside a frame
// that clips it (a list's rows scrolled away), is not seen.
class TextWalk {
public:
    void Walk(ObjectWeakPointer<Control> control, std::string panelName, const Rect* panel)
    {
        if (control == NULL)
            return;
        Control* raw = control.operator->();
        if (auto* picture = dynamic_cast<SingleTextureControl*>(raw)) {
            Point at = picture->GetScreenPos();
            Rect r = picture->GetTextureRect().MovedTo(at.x, at.y);
            _plates.push_back({"picture", r, _order++});
        } else if (auto* button = dynamic_cast<ButtonControl*>(raw)) {
            _plates.push_back({"button", button->GetPlate(), _order++});
        }
        Rect own;
        if (auto* balloon = dynamic_cast<DescriptionControl*>(raw)) {
            Point at = balloon->GetScreenPos();
            own = Rect(at.x, at.y, balloon->GetWidth(), balloon->GetHeight());
            panelName = "balloon";
            panel = &own;
        }
        if (auto* text = dynamic_cast<StaticTextControl*>(raw)) {
            std::vector<FPoint> points;
            text->Inscribe(points);
            if (!points.empty() && !Clipped(Around(points)))
                _texts.push_back({showntexts::Words(*text), Around(points), panel != nullptr,
                                  panel != nullptr ? *panel : Rect(), panelName, Point(), _order++});
        } else if (auto* edit = dynamic_cast<EditControl*>(raw)) {
            RenderDevice& device = GetRenderDevice();
            Point at = edit->GetScreenPos();
            const int height = device.GetFontHeight(edit->GetFontName());
            int width = device.GetTextWidth(edit->GetFontName(), edit->GetText());
            // A text wider than its field shows its end, clipped to the field.
            const int shown = std::min(width, edit->GetWidth());
            Rect line(at.x - shown / 2, at.y, shown, height);
            if (width > shown)
                _clippedEdits.push_back(Rect(at.x + shown / 2 - width, at.y, width, height));
            if (!edit->GetText().empty() && !Clipped(line))
                _texts.push_back({edit->GetText(), line, panel != nullptr, panel != nullptr ? *panel : Rect(),
                                  panelName, at + Point(0, 1), _order++});
        }
        auto* frame = dynamic_cast<RectangleFrameControl*>(raw);
        if (frame != nullptr)
            _clips.push_back(frame->GetClipRect());
        raw->ForEachShownChild([&](ObjectWeakPointer<Control> child) { Walk(child, panelName, panel); });
        if (frame != nullptr)
            _clips.pop_back();
    }

    // Whether a line lies within a text this walk laid out, seen or not.
    bool Measured(const Rect& line) const
    {
        // A span's box may stand out of its control's outline by a rounding.
        const int slack = 2;
        return std::any_of(_texts.begin(), _texts.end(),
                           [&](const Found& found) { return Inside(line, Grown(found.lines, slack)); }) ||
               std::any_of(_clippedEdits.begin(), _clippedEdits.end(),
                           [&](const Rect& whole) { return Inside(line, Grown(whole, slack)); });
    }

    std::vector<LaidText> Texts() const
    {
        std::vector<LaidText> laid;
        const Rect window(0, 0, SCENE_WIDTH, SCENE_HEIGHT);
        for (const Found& found : _texts) {
            const Rect& r = found.lines;
            if (r.x >= window.width || r.y >= window.height || r.x + r.width <= 0 || r.y + r.height <= 0)
                continue;
            Point anchor = found.anchor != Point() ? found.anchor : Point(r.x + r.width / 2, r.y + r.height / 2);
            LaidText text{found.text, r, "window", window};
            bool covered = false;
            for (const Plate& plate : _plates) {
                if (!plate.rect.Contains(anchor.x, anchor.y))
                    continue;
                if (plate.order > found.order) {
                    covered = true;
                } else {
                    text.plateName = plate.name;
                    text.plate = plate.rect;
                }
            }
            if (covered)
                continue;
            if (found.inPanel) {
                text.plateName = found.panelName;
                text.plate = found.panelRect;
            }
            laid.push_back(text);
        }
        return laid;
    }

private:
    // Whether a frame the walk is inside clips the lines away whole.
    bool Clipped(const Rect& r) const
    {
        return std::any_of(_clips.begin(), _clips.end(), [&](const Rect& clip) {
            return r.x >= clip.x + clip.width || clip.x >= r.x + r.width || r.y >= clip.y + clip.height ||
                   clip.y >= r.y + r.height;
        });
    }

    struct Found {
        std::string text;
        Rect lines;
        bool inPanel;
        Rect panelRect;
        std::string panelName;
        // Where the text stands on its plate; none: the middle of its lines.
        Point anchor;
        int order;
    };

    struct Plate {
        std::string name;
        Rect rect;
        int order;
    };

    std::vector<Plate> _plates;
    std::vector<Rect> _clips;
    std::vector<Found> _texts;
    // The whole lines of fields whose texts are wider than they are, as the
    // device draws them under the fields' clips.
    std::vector<Rect> _clippedEdits;
    // Draw order: later is on top.
    int _order = 0;
};

// Whether a text is one the level pops up over its search field: a find's
// money and a bonus ("+$" and the amount), the speed bonus's title, the
// gold rush's cry over an expensive coin.
bool PopsUpOverTheField(const std::string& text)
{
    return MessageServer::IsReceiver("GameField") &&
           (text.rfind("+$", 0) == 0 || text == "wow!" || text == GetResourceManager().GetString("EffectSpeedBonus"));
}

// How opaque the frame drew a text of these words at this place.
float DrawnAlpha(const LaidText& text)
{
    for (const DrawnShape& shape : DrawnShapes::Get())
        if (shape.isText && shape.text == text.text && shape.rect == text.lines)
            return shape.alpha;
    return 0;
}

enum class Curtain { NONE, MOVING, CLOSED };

// The loading screen's curtain: a level loads within a frame, so the
// curtain counts as closed while its iris is barely open, just before and
// after the load.
Curtain CurtainState()
{
    const float barelyOpen = 0.1f;
    if (!MessageServer::IsReceiver("LevelLoading"))
        return Curtain::NONE;
    auto loading = MessageServer::GetReceiver("LevelLoading").DynamicCast<LevelLoadingControl>();
    if (loading == NULL || loading->GetStage() == LevelLoadingControl::Done)
        return Curtain::NONE;
    return loading->GetIrisOpening() <= barelyOpen ? Curtain::CLOSED : Curtain::MOVING;
}

// Writes the texts of the screen shown now as rows of the table: step,
// lines' rectangle, plate's name and rectangle, text.
void NoteTexts(const std::string& folder, const std::string& step)
{
    ObjectSmartPointer<ControlContainer> root = ControlContainer::GetCurrent();
    if (root == NULL)
        return;
    // The loading screen's iris closes over the screen it leaves in a way
    // neither the tree nor the device's shapes show as a cover: while it
    // moves, nothing is read; once it is closed, only what the device drew
    // over it (its own words) is seen.
    const Curtain curtain = CurtainState();
    if (curtain == Curtain::MOVING)
        return;
    TextWalk walk;
    walk.Walk(root->GetRoot(), "", nullptr);
    std::vector<LaidText> texts;
    if (curtain == Curtain::NONE)
        texts = walk.Texts();
    std::vector<LaidText> drawn =
        DrawnTexts(DrawnShapes::Get(), [&walk](const Rect& line) { return walk.Measured(line); });
    // What the level pops up over its search field stands on the whole busy
    // scene, not on the plant or thing that happens to lie under its middle.
    // One fully shown is read at its size; one growing in or shrinking away
    // is only passing.
    const float shown = 0.95f;
    for (LaidText& text : drawn)
        if (PopsUpOverTheField(text.text)) {
            text.plateName = DrawnAlpha(text) >= shown ? "field" : "field in passing";
            text.plate = Rect(0, 0, SCENE_WIDTH, SCENE_HEIGHT);
        }
    AppendTexts(texts, drawn);
    std::ofstream out(folder + "/texts.txt", std::ios::app);
    for (const LaidText& text : texts)
        out << step << ";" << Describe(text.lines) << ";" << text.plateName << ";" << Describe(text.plate) << ";"
            << text.text << "\n";
}

// The relative luminance of a pixel, as readability guides weigh it.
double Luminance(std::uint32_t p)
{
    auto channel = [](int c) {
        double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(int((p >> 16) & 0xFF)) + 0.7152 * channel(int((p >> 8) & 0xFF)) +
           0.0722 * channel(int(p & 0xFF));
}

// The contrast between the lightest and the darkest few of a text's pixels
// (the letters and what is behind them), 1 to 21.
double Contrast(const std::vector<std::uint32_t>& scene, const Rect& r)
{
    std::vector<double> light;
    for (int y = std::max(0, r.y); y < std::min(SCENE_HEIGHT, r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(SCENE_WIDTH, r.x + r.width); ++x)
            light.push_back(Luminance(ScenePixel(scene, x, y)));
    if (light.size() < 20)
        return 21;
    std::sort(light.begin(), light.end());
    double dark = light[light.size() / 20], bright = light[light.size() - 1 - light.size() / 20];
    return (bright + 0.05) / (dark + 0.05);
}

class GameTextsTest : public PlayThroughTest {
protected:
    // A button's words keep this much of the button free on either side, so
    // that they read as a label on the button and not as its edge.
    static constexpr int BUTTON_TEXT_MARGIN = 8;
    // The share of a dial's radius that its face fills inside the rim.
    static constexpr float DIAL_FACE = 0.9f;
    // A text popped up over the search field is read in passing, over a busy
    // picture, while it grows and fades: its line is at least this high when
    // fully shown, as the level's titles are.
    static constexpr int POPUP_HEIGHT = 24;

    // Whether a text is a clock's time ("m:ss") on the round picture of its dial.
    static bool OnDial(const std::string& text, const Rect& plate)
    {
        return plate.width == plate.height && text.find(':') != std::string::npos &&
               std::all_of(text.begin(), text.end(),
                           [](char c) { return c == ':' || std::isdigit(static_cast<unsigned char>(c)) != 0; });
    }

    // Whether every corner of a text's lines lies on the face of its dial.
    static bool OnFace(const Rect& r, const Rect& dial)
    {
        const float radius = float(dial.width) / 2 * DIAL_FACE;
        const float cx = float(dial.x) + float(dial.width) / 2, cy = float(dial.y) + float(dial.height) / 2;
        for (int x : {r.x, r.x + r.width})
            for (int y : {r.y, r.y + r.height})
                if (std::hypot(float(x) - cx, float(y) - cy) > radius)
                    return false;
        return true;
    }

    // The table's texts that leave the window or their plate, or read
    // poorly against what is behind them, one a line.
    std::string TableFailures(int& rows, std::set<std::string>& stepsWithTexts)
    {
        std::ifstream table(looks + "/texts.txt");
        std::string failures;
        for (std::string row; std::getline(table, row);) {
            ++rows;
            std::stringstream cells(row);
            std::string step, lines, plateName, plate, text;
            std::getline(cells, step, ';');
            std::getline(cells, lines, ';');
            std::getline(cells, plateName, ';');
            std::getline(cells, plate, ';');
            std::getline(cells, text);
            stepsWithTexts.insert(step);
            std::stringstream l(lines), p(plate);
            Rect r, b;
            l >> r.x >> r.y >> r.width >> r.height;
            p >> b.x >> b.y >> b.width >> b.height;
            if (!Inside(r, Rect(0, 0, SCENE_WIDTH, SCENE_HEIGHT)))
                failures += step + ": \"" + text + "\" at " + lines + " leaves the window\n";
            else if (!Inside(r, b))
                failures += step + ": \"" + text + "\" at " + lines + " leaves its " + plateName + " " + plate + "\n";
            else if (plateName == "button" &&
                     !Inside(r, Rect(b.x + BUTTON_TEXT_MARGIN, b.y, b.width - 2 * BUTTON_TEXT_MARGIN, b.height)))
                failures += step + ": \"" + text + "\" at " + lines + " fills its button " + plate + " edge to edge\n";
            if (plateName == "field" && r.height < POPUP_HEIGHT)
                failures += step + ": \"" + text + "\" at " + lines + " is too small to read over the field\n";
            if (OnDial(text, b) && !OnFace(r, b))
                failures += step + ": \"" + text + "\" at " + lines + " lies on the rim of its dial " + plate + "\n";
            std::vector<std::uint32_t> scene = Look(step);
            if (!scene.empty() && Inside(r, Rect(0, 0, SCENE_WIDTH, SCENE_HEIGHT))) {
                double contrast = Contrast(scene, r);
                if (contrast < 2.0)
                    failures += step + ": \"" + text + "\" at " + lines + " has a contrast of " +
                                std::to_string(contrast) + "\n";
            }
        }
        return failures;
    }
};

// Whether the frame drawn last shows a popup of these words fully faded in;
// none names the speed bonus's title.
bool PopupShown(const std::string& words)
{
    constexpr float FADED_IN = 0.95f;
    const std::string wanted = words.empty() ? GetResourceManager().GetString("EffectSpeedBonus") : words;
    const std::vector<DrawnShape>& shapes = DrawnShapes::Get();
    return std::any_of(shapes.begin(), shapes.end(), [&wanted](const DrawnShape& shape) {
        return shape.isText && shape.text == wanted && shape.alpha >= FADED_IN;
    });
}

// A player finds the level's items one after another quickly (which earns
// speed bonuses, and in a gold rush the cry over an expensive coin); the step
// is ready while the popup of these words (none: the speed bonus's title) is
// fully up.
Step PopupStep(const std::string& name, const std::string& words, std::function<void()> act)
{
    return {name,
            [words, lastClick = std::make_shared<float>(-SECONDS_BETWEEN_CLICKS)] {
                if (PopupShown(words))
                    return true;
                Point centre;
                float now = ProgramSeconds();
                if (now - *lastClick >= SECONDS_BETWEEN_CLICKS && FieldState() == ISpyFieldControl::PLAYING &&
                    NextWanted(centre)) {
                    ClickAt(centre);
                    *lastClick = now;
                }
                return false;
            },
            std::move(act), 0.0f, true};
}

// Each step notes the texts of its screen before it acts.
Steps Noting(const std::string& folder, Steps steps)
{
    for (Step& step : steps) {
        std::string name = step.name;
        std::function<void()> act = step.act;
        step.act = [folder, name, act] {
            NoteTexts(folder, name);
            if (act)
                act();
        };
    }
    return steps;
}

// The pointer rests on a slot of a shop tab until its balloon is up.
Steps Hovering(const std::string& label, Point tab, int slot)
{
    // The strip notices a hover in the frame after the tab's change.
    return {{label + " tab", nullptr, [tab] { ClickAt(tab); }, 0.5f, true, false},
            {label + " hover", nullptr, [slot] { MoveTo(Slot(slot).x, Slot(slot).y); }, 0.3f, true, false},
            {label + " balloon", nullptr, nullptr, 0.8f, true, true}};
}

} // namespace

// Every screen of a new player's way from the menu through the shop and a
// level: each text laid out by its control stands inside its plate and the
// window, and its letters differ enough from what is behind them to be read.
TEST_F(GameTextsTest, EveryTextFitsItsPlateAndReads)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Ann", facts, [] { MoveTo(Slot(0).x, Slot(0).y); });
    // The pointer rests on the second book, locked for a new player, before the first is opened.
    auto choose = std::find_if(steps.begin(), steps.end(), [](const Step& step) { return step.name == "choose"; });
    ASSERT_NE(choose, steps.end());
    choose->act = [] { MoveTo(BOOK_2.x, BOOK_2.y); };
    steps.insert(choose + 1, {"locked book", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f, true});
    Append(steps, Hovering("fish", FISH_TAB, 0));
    Append(steps, Hovering("beauty", BEAUTY_TAB, 0));
    Append(steps, Hovering("comfort", COMFORT_TAB, 0));
    // A decoration carried over the basket shows the basket's words; it is
    // then put into the tank.
    const Point basket(70, 200);
    Append(steps, {{"balloons seen", nullptr, [] { ClickAt(BEAUTY_TAB); }, 0.5f, true, false},
                   {"carry", nullptr,
                    [basket] {
                        MoveTo(Slot(0).x, Slot(0).y);
                        win32::testhooks::PushMouseButton(true, true, 1, Slot(0).x, SCENE_HEIGHT - 1 - Slot(0).y);
                        for (int step = 1; step <= 10; ++step)
                            MoveTo(Slot(0).x + (basket.x - Slot(0).x) * step / 10,
                                   Slot(0).y + (basket.y - Slot(0).y) * step / 10);
                    },
                    0.5f, true, false},
                   {"basket", nullptr,
                    [] {
                        MoveTo(DROP.x, DROP.y);
                        win32::testhooks::PushMouseButton(true, false, 1, DROP.x, SCENE_HEIGHT - 1 - DROP.y);
                    },
                    1.0f, true},
                   // The shop panel, away while a decoration is carried, is back by then.
                   {"dive", nullptr,
                    [] {
                        PermanentStorage::SetLocalBool("IsRelaxedMode", true);
                        DiveIntoClassicLevel();
                    },
                    DEVICE_SETTLE, true, false}});
    // In the level, a relaxed classic search (the level that pays a speed
    // bonus, and so the one that shows it), a find quick after the one before
    // pops its speed bonus up over the field.
    const std::size_t levelEnd = steps.size() + 3;
    // Back in the shop, a dive into a (timed) collector level shows that
    // mode's texts: its welcome, the guide's first tip, the collection's title.
    Append(steps, LevelSteps("", facts, [] {
               PermanentStorage::SetLocalBool("IsRelaxedMode", false);
               PermanentStorage::SetLocalString("CurrentMode", LevelModes::COLLECTOR);
               ClickAt(DIVE);
           }));
    ASSERT_EQ(steps[levelEnd].name, "statistics");
    steps.insert(steps.begin() + std::ptrdiff_t(levelEnd), PopupStep("speed bonus", "", nullptr));
    Steps collector = LevelSteps("collector ", facts, nullptr);
    collector.resize(3);
    // The guide's tip has risen and faded in by then.
    collector.back().settle = 3.5f;
    collector.back().act = [] { Close(); };
    Append(steps, collector);
    steps = Noting(looks, steps);
    // The loading screen's curtain stays closed for a few frames only: its
    // texts and look are taken from the frame drawn as it is seen closed,
    // and the step goes on after that.
    const std::set<std::string> curtains{"loading", "collector loading"};
    for (Step& step : steps)
        if (curtains.count(step.name) != 0) {
            step.ready = [folder = looks, name = step.name, read = std::make_shared<bool>(false)] {
                if (!*read && CurtainState() == Curtain::CLOSED) {
                    NoteTexts(folder, name);
                    std::ofstream out(folder + "/" + name + ".txt");
                    WriteScenePixels(out, ReadScenePixels());
                    *read = true;
                }
                return *read;
            };
            step.act = nullptr;
            step.look = false;
        }
    ExpectCleanRun(Play(steps, [] { DrawnShapes::Keep(true); }));
    // The options dialog, off a new player's way, in a run of its own.
    const Point options(400, 243);
    Steps dialog = Noting(
        looks, {{"menu for options", [] { return Receiver("Main menu"); }, [options] { ClickAt(options); }, 4.6f},
                {"options", [] { return Receiver("Options dispatcher"); }, [] { Close(); }, 1.5f}});
    ExpectCleanRun(Play(dialog, [] { DrawnShapes::Keep(true); }));

    std::set<std::string> stepsWithTexts;
    int rows = 0;
    const std::string failures = TableFailures(rows, stepsWithTexts);
    EXPECT_GT(rows, 20) << "too few texts were found on the screens";
    // The words on the closed curtain are read through the porthole's hole.
    for (const std::string& step : curtains)
        EXPECT_EQ(stepsWithTexts.count(step), 1u) << "no text was read on the " << step << " screen";
    // The speed bonus's title was read fully shown over the field.
    const std::string table = TempDir::Read(looks + "/texts.txt");
    EXPECT_NE(
        table.find(";field;0 0 " + std::to_string(SCENE_WIDTH) + " " + std::to_string(SCENE_HEIGHT) + ";Speed bonus!"),
        std::string::npos)
        << table;
    // The relaxed level paid the speed bonus it showed, and its statistics say so: its row and its tip.
    std::map<std::string, std::string> noted = Facts();
    EXPECT_NE(noted["statistics-words"].find("Speed bonus"), std::string::npos) << noted["statistics-words"];
    EXPECT_NE(noted["statistics-words"].find("Quick finds"), std::string::npos) << noted["statistics-words"];
    EXPECT_NE(noted["level-third"], "0");
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(std::string(SHOTS) + "/" + test);
    std::filesystem::copy_file(looks + "/texts.txt", std::string(SHOTS) + "/" + test + "/texts.txt",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(failures, "");
    // The closed curtain's frame is kept too, to see its words as a player does.
    Append(steps, dialog);
    for (const Step& step : steps)
        if (step.look || curtains.count(step.name) != 0) {
            std::vector<std::uint32_t> scene = Look(step.name);
            if (!scene.empty())
                Keep(scene, step.name);
        }
}

// A gold rush cries "wow!" over every fifth coin found: that popup, as the
// speed bonus's, is read over the field at a size a player takes in passing.
TEST_F(GameTextsTest, AGoldRushsCryOverAnExpensiveCoinReads)
{
    // The shop's panel may still be on its way in when the shop is first
    // seen: Dive is pressed again every little while until the level loads.
    const float pressAgain = 2.0f;
    Steps steps = {{"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY); }, 4.6f},
                   {"choose", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
                   {"shop", [] { return Receiver("New Shop"); }, nullptr, 2.0f},
                   {"dive",
                    [pressAgain, pressed = std::make_shared<float>(-pressAgain)] {
                        if (Receiver("LevelLoading") || Receiver("GameField"))
                            return true;
                        if (ProgramSeconds() - *pressed >= pressAgain) {
                            PermanentStorage::SetLocalString("CurrentMode", LevelModes::GOLDRUSH);
                            ClickAt(DIVE);
                            *pressed = ProgramSeconds();
                        }
                        return false;
                    },
                    nullptr, 0.0f, false, false}};
    // The welcome and the level up (a quick load is over before a look at
    // its screen could settle): then the coins are found.
    Steps gold = LevelSteps("gold ", looks, nullptr);
    Append(steps, Steps(gold.begin() + 1, gold.begin() + 3));
    steps.push_back(PopupStep("wow", "wow!", [] { Close(); }));
    ExpectCleanRun(Play(Noting(looks, steps), [] { DrawnShapes::Keep(true); }));
    std::set<std::string> stepsWithTexts;
    int rows = 0;
    const std::string failures = TableFailures(rows, stepsWithTexts);
    const std::string table = TempDir::Read(looks + "/texts.txt");
    EXPECT_NE(table.find(";field;0 0 " + std::to_string(SCENE_WIDTH) + " " + std::to_string(SCENE_HEIGHT) + ";wow!"),
              std::string::npos)
        << table;
    std::vector<std::uint32_t> scene = Look("wow");
    if (!scene.empty())
        Keep(scene, "wow");
    EXPECT_EQ(failures, "");
}

// The largest data a player can make: nine players with long names in the
// players dialog (its small dialogs too, the question naming a long name,
// and the name panel renaming one), and in the shop a balance of seven digits with indicators
// at and above 100 %. Each text, also those the controls draw themselves
// (the players list's rows, the money, the indicators' numbers), stands
// inside its plate and the window and reads.
TEST_F(GameTextsTest, TheLargestDataAPlayerCanMakeFitsToo)
{
    std::string players;
    for (const char* name :
         {"Maximilian Alexander", "Anastasia Konstantin", "Bartholomew Quincey", "Wilhelmina Rosalind",
          "Christopher Jonathan", "Evangeline Josephine", "Sebastian Montgomery", "Gwendolyn Marguerite"})
        players += std::string("<Player name=\"") + name + "\"/>";
    Rewrite("StorageDefault.xml", "<ActivePlayer", players + "<ActivePlayer");
    Rewrite("StorageDefault.xml", "<Player name=\"Player\">",
            "<Player name=\"Player\"><Variable name=\"Money\" type=\"int\" value=\"9876543\"/>"
            "<Variable name=\"1 FishIndicator\" type=\"float\" value=\"1.16\"/>"
            "<Variable name=\"1 BeautyIndicator\" type=\"float\" value=\"1.0\"/>"
            "<Variable name=\"1 ComfortIndicator\" type=\"float\" value=\"0.99\"/>");
    // The players dialog with its small dialogs and its name panel over a
    // long name, then the shop, each in a run of its own.
    auto modal = [](const char* state) { return [state] { return ModalState() == state; }; };
    const std::set<std::string> dialogs = {"cannot delete", "delete question", "rename panel", "blank name"};
    Steps dialog = Noting(
        looks, {{"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
                {"nine players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_DELETE); }, 1.5f},
                {"cannot delete", modal("showing"), [] { ClickAt(MODAL_OK); }},
                {"refused", modal("invisible"), [] { ClickAt(Row(0)); }},
                {"long name", nullptr, [] { ClickAt(DIALOG_DELETE); }, 0.6f, true},
                {"delete question", modal("showing"), [] { ClickAt(DELETE_CANCEL); }},
                {"kept", modal("invisible"), [] { ClickAt(DIALOG_RENAME); }}});
    // The rename panel is read once its field is emptied: a name the store
    // holds may be wider than any the field lets a player type. Then blanks
    // typed: OK says why it takes no such name.
    dialog.push_back({"renaming", [] { return Receiver("Player name edit"); },
                      [] {
                          const int longest = 30;
                          for (int i = 0; i < longest; ++i) {
                              win32::testhooks::PushKey(win32::VK_BACK, true);
                              win32::testhooks::PushKey(win32::VK_BACK, false);
                          }
                      },
                      1.0f});
    Append(dialog, Noting(looks, {{"rename panel", nullptr,
                                   [] {
                                       win32::testhooks::PushText("  ");
                                       ClickAt(NAME_OK);
                                   },
                                   0.6f, true},
                                  {"blank name", modal("showing"), [] { Close(); }}}));
    ExpectCleanRun(Play(dialog, [] { DrawnShapes::Keep(true); }));
    Steps shop = Noting(looks, {{"menu again", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY); }, 4.6f},
                                {"choose", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
                                {"rich shop", [] { return Receiver("New Shop"); }, [] { Close(); }, 4.0f}});
    ExpectCleanRun(Play(shop, [] { DrawnShapes::Keep(true); }));
    std::set<std::string> stepsWithTexts;
    int rows = 0;
    const std::string failures = TableFailures(rows, stepsWithTexts);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(std::string(SHOTS) + "/" + test);
    std::filesystem::copy_file(looks + "/texts.txt", std::string(SHOTS) + "/" + test + "/texts.txt",
                               std::filesystem::copy_options::overwrite_existing);
    std::set<std::string> shown = dialogs;
    shown.insert({"nine players", "rich shop"});
    for (const std::string& step : shown) {
        EXPECT_EQ(stepsWithTexts.count(step), 1u) << "no text was read on the " << step << " screen";
        std::vector<std::uint32_t> scene = Look(step);
        if (!scene.empty())
            Keep(scene, step);
    }
    // The money and the numbers beside the bars are measured.
    const std::string table = TempDir::Read(looks + "/texts.txt");
    EXPECT_NE(table.find("rich shop;"), std::string::npos);
    EXPECT_NE(table.find("9876543"), std::string::npos) << table;
    EXPECT_NE(table.find("100%"), std::string::npos) << table;
    EXPECT_EQ(failures, "");
}

// Names the store holds from elsewhere, far longer than the name field lets
// a player type: one of 200 letters and one of 5,000. The players dialog
// opens, and each of the two rows shows its name cut short with an
// ellipsis inside the row, as a short name's row leaves its edges clear.
// The 5,000 letters are then chosen, renamed and deleted: the name panel's
// title and the question cut the name inside their panel and keep their own
// words, "Rename" before it, "Delete" before it and "?" after it.
TEST_F(GameTextsTest, NamesLongerThanTheirRowsAreCutShortInside)
{
    auto repeated = [](const std::string& words, std::size_t length) {
        std::string text;
        while (text.size() < length)
            text += words;
        return text.substr(0, length);
    };
    const std::string name200 = repeated("Wilhelmina Rosalind ", 200);
    const std::string name5000 = repeated("Maximilian Alexander ", 5000);
    Rewrite("StorageDefault.xml", "<ActivePlayer",
            "<Player name=\"Bea\"/><Player name=\"" + name5000 + "\"/><Player name=\"" + name200 + "\"/><ActivePlayer");
    TempDir::Write(folder.File("base/Storage.xml"), TempDir::Read(folder.File("base/StorageDefault.xml")));
    auto listBack = [] { return Receiver("Players listbox") && !Receiver("Player name edit"); };
    Steps dialog = Noting(
        looks, {{"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
                {"long names", [] { return Receiver("Players listbox"); }, [] { ClickAt(Row(1)); }, 1.5f},
                {"long chosen", nullptr, [] { ClickAt(DIALOG_RENAME); }, 0.3f, true, false},
                {"rename long", [] { return Receiver("Player name edit"); }, [] { ClickAt(NAME_CANCEL); }, 0.8f},
                {"list back", listBack, [] { ClickAt(DIALOG_DELETE); }, 0.8f, false, false},
                {"delete long",
                 [] { return MessageServer::SendMessageReply("Players modal dialog", "get state") == "showing"; },
                 [] { Close(); }, 0.3f}});
    ExpectCleanRun(Play(dialog, [] { DrawnShapes::Keep(true); }));
    int rows = 0;
    std::set<std::string> stepsWithTexts;
    EXPECT_EQ(TableFailures(rows, stepsWithTexts), "");
    for (const char* step : {"long names", "rename long", "delete long"})
        EXPECT_EQ(stepsWithTexts.count(step), 1u) << step;
    const std::string table = TempDir::Read(looks + "/texts.txt");
    // Each long name's row reads as its head and an ellipsis.
    EXPECT_NE(table.find(";Wilhelmina Rosalind "), std::string::npos) << table;
    EXPECT_NE(table.find(";Maximilian Alexander "), std::string::npos) << table;
    EXPECT_GE(CountOf(table, "\xE2\x80\xA6\n"), 2) << table;
    // The title and the question: their words, and the name's head cut short
    // between them, inside their panels (which the table's failures check).
    auto shown = [&table](const std::string& step, const std::string& start) {
        const std::string head = step + ";";
        for (std::size_t at = table.find(head); at != std::string::npos; at = table.find(head, at + 1)) {
            std::string row = table.substr(at, table.find('\n', at) - at);
            std::string words = row.substr(row.rfind(';') + 1);
            if (words.rfind(start, 0) == 0)
                return words;
        }
        return std::string();
    };
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string title = shown("rename long", "Rename ");
    EXPECT_EQ(title.substr(0, 18), "Rename Maximilian ") << title.substr(0, 200);
    EXPECT_TRUE(endsWith(title, ellipsis)) << title.substr(0, 200);
    const std::string question = shown("delete long", "Delete ");
    EXPECT_EQ(question.substr(0, 18), "Delete Maximilian ") << question.substr(0, 200);
    EXPECT_TRUE(endsWith(question, ellipsis + "?")) << question.substr(0, 200);

    // The rows, 300 by 30 from x 250, the first one's bottom at y 385 and
    // each next one 34 lower: "Bea", the 5,000 letters, "Player" (the
    // active one's golden plate) and the 200 letters. The long names' rows
    // keep their edges as clear as the short name's.
    std::vector<std::uint32_t> scene = Look("long names");
    ASSERT_FALSE(scene.empty());
    Keep(scene, "long names");
    const int rowLeft = 250, rowWidth = 300, rowHeight = 30, firstRowBottom = 385, rowDistance = 34;
    const int edge = 10;
    auto edgesUnlike = [&](int row) {
        int unlike = 0;
        for (int y = 0; y < rowHeight; ++y)
            for (int x = 0; x < rowWidth; ++x) {
                if (x >= edge && x < rowWidth - edge)
                    continue;
                std::uint32_t shortRow = ScenePixel(scene, rowLeft + x, firstRowBottom + y);
                std::uint32_t longRow = ScenePixel(scene, rowLeft + x, firstRowBottom - row * rowDistance + y);
                unlike += Near(shortRow, longRow, 24) ? 0 : 1;
            }
        return unlike;
    };
    EXPECT_EQ(edgesUnlike(1), 0) << "the 5,000 letters' row";
    EXPECT_EQ(edgesUnlike(3), 0) << "the 200 letters' row";
}

} // namespace CZ_TEST_FILE
