/*
 * Drives the picture buttons, the slide bar, the button set and the button manager by calling
 * their mouse and message methods directly, and checks the messages, samples, pictures and
 * positions that come out. The fixture gathers output in three places: the owner receiver writes
 * messages to heard, SoundsHeard picks samples out of the sound mix, and ButtonPicture logs what
 * is drawn. Events() empties the first two, so each call covers just the time since the one
 * before. The bar tests put a SlideBar on top of the same fixture, and two manager tests use
 * ProbeButton to see the routing without pictures.
 */
#include "../ButtonPicture.h"
#include "../GuiFixture.h"
#include "../SoundsHeard.h"
#include "game/app/RecordingReceiver.h"
#include "game/gui/buttons/BaseButtonManager.h"
#include "game/gui/buttons/Button.h"
#include "game/gui/buttons/ButtonSet.h"
#include "game/gui/buttons/SlideBar.h"
#include "game/gui/buttons/SlideButton.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Buttons read from their own elements, the messages they send heard by the
// receiver "owner", and their samples "over", "down" and "click" heard on the
// sound system's capture sink.
class ButtonBehavioursTest : public StoreTest {
protected:
    ~ButtonBehavioursTest() noexcept override {}

    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        for (const char* name : {"b_normal", "b_active", "b_pressed", "b_disabled"})
            ButtonPicture::Register(name, 40, 20);
        owner = ObjectSmartPointer<RecordingReceiver>(new RecordingReceiver("owner", heard));
        // Building this stops all samples and discards one window of sound, so the first Events()
        // starts from silence.
        sounds.reset(new SoundsHeard({"over", "down", "click"}));
    }
    void TearDown() override
    {
        owner = ObjectSmartPointer<RecordingReceiver>();
        sounds.reset();
        StoreTest::TearDown();
    }

    // The messages sent and then the samples played since the last call.
    Lines Events()
    {
        // The list shows messages ahead of sounds, whichever came first. Heard() also moves the
        // sink on by one window, as long as a sample lasts, so a sound is reported by one call and
        // is over by the next.
        Lines events = heard;
        heard.clear();
        for (const std::string& sound : sounds->Heard())
            events.push_back("sound " + sound);
        return events;
    }

    // The name of the picture the changer is heading for.
    static std::string Target(ObjectWeakPointer<SmoothTextureChanger> changer)
    {
        // Compared as textures through the resource manager, since the changer gives out a picture
        // and not its name. An empty target, as after a fade to no picture, gives "nothing".
        for (const char* name : {"b_normal", "b_active", "b_pressed", "b_disabled"})
            if (SmoothTextureChanger::IsSame(changer->GetTargetTexture(), GetResourceManager().GetTexture(name)))
                return name;
        return changer->GetTargetTexture() == NULL ? "nothing" : "another";
    }

    // extra lands inside the opening tag, so it can hold attributes only. The help template and
    // the three sounds are the same for each button built this way.
    static std::string ButtonXml(const std::string& extra)
    {
        return "<B x=\"10\" y=\"10\" normal=\"b_normal\" active=\"b_active\" pressed=\"b_pressed\" "
               "receiver=\"owner\" " +
               extra +
               "><contextHelp templateName=\"Tip\"/><sounds onOver=\"over\" onDown=\"down\" "
               "onPressed=\"click\"/></B>";
    }

    Lines heard;
    ObjectSmartPointer<RecordingReceiver> owner;
    std::unique_ptr<SoundsHeard> sounds;
};

// events lists what this act alone must cause, and picture is the one the button must be heading
// for right after it.
struct Step {
    const char* what;
    std::function<void()> act;
    Lines events;
    const char* picture;
};

TEST_F(ButtonBehavioursTest, AButtonGoesThroughItsPicturesWithItsMessagesAndSounds)
{
    ObjectSmartPointer<Button> button(new Button(
        ParseElement(ButtonXml("disabled=\"b_disabled\" onDownMsg=\"down message\" onPressedMsg=\"click message\""))));
    EXPECT_EQ(button->GetTemplateName(), "Tip");
    Step steps[] = {
        {"enter", [&] { button->OnMouseEnter(); }, {"sound over"}, "b_active"},
        {"press", [&] { button->OnMouseDown(); }, {"owner:down message", "sound down"}, "b_pressed"},
        {"leave while held", [&] { button->OnMouseLeave(); }, {}, "b_normal"},
        // The press resumes on the way back, without a second message or sound.
        {"back while held", [&] { button->OnMouseDown(); }, {}, "b_pressed"},
        {"release on it", [&] { button->OnMouseUp(); }, {"owner:click message", "sound click"}, "b_active"},
        {"press again", [&] { button->OnMouseDown(); }, {"owner:down message", "sound down"}, "b_pressed"},
        {"leave", [&] { button->OnMouseLeave(); }, {}, "b_normal"},
        {"release outside", [&] { button->OnMouseUp(); }, {}, "b_normal"},
        {"disable", [&] { EXPECT_TRUE(button->HandleMessage("enable=false")); }, {}, "b_disabled"},
        {"enter disabled", [&] { button->OnMouseEnter(); }, {}, "b_disabled"},
        {"press disabled", [&] { button->OnMouseDown(); }, {}, "b_disabled"},
        {"release disabled", [&] { button->OnMouseUp(); }, {}, "b_disabled"},
        {"enable", [&] { EXPECT_TRUE(button->HandleMessage("enable=true")); }, {}, "b_normal"},
        {"click without the mouse", [&] { button->OnPressed(); }, {"owner:click message", "sound click"}, "b_normal"},
    };
    // One button lives through all the steps, so a row depends on the ones above it: "back while
    // held" is silent only because the press before it was not released.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Events(), step.events) << step.what;
        EXPECT_EQ(Target(button->GetTextureChanger()), step.picture) << step.what;
    }
}

TEST_F(ButtonBehavioursTest, AButtonAnswersItsQuestionsAndIgnoresThePointerWhileDisabled)
{
    ObjectSmartPointer<Button> button(new Button(ParseElement(ButtonXml("disabled=\"b_disabled\""))));
    // The normal picture's body, in the owner's space.
    EXPECT_TRUE(button->IsMouseIn(10, 10));
    // The picture is 40 by 20 and the button stands at 10,10, so the last point inside is 49,29
    // and x 50 is out.
    EXPECT_TRUE(button->IsMouseIn(49, 29));
    EXPECT_FALSE(button->IsMouseIn(50, 29));
    EXPECT_FALSE(button->HandleMessage("down?"));
    button->OnMouseEnter();
    button->OnMouseDown();
    EXPECT_TRUE(button->HandleMessage("down?"));
    EXPECT_TRUE(button->HandleMessage("enable?"));
    // Anything but "true" disables.
    EXPECT_TRUE(button->HandleMessage("enable=yes"));
    // Disabling also drops the press and the body: the same button now answers no to both
    // questions and to the pointer.
    EXPECT_FALSE(button->HandleMessage("enable?"));
    EXPECT_FALSE(button->HandleMessage("down?"));
    EXPECT_FALSE(button->IsMouseIn(10, 10));
    EXPECT_FALSE(button->HandleMessage("enable"));
    EXPECT_FALSE(button->HandleMessage("something else"));
    // Without a click message there is no click sound either.
    button->HandleMessage("enable=true");
    Events();
    button->OnMouseUp();
    EXPECT_EQ(Events(), Lines{});
}

TEST_F(ButtonBehavioursTest, AButtonWithoutADisabledPictureFadesOutWhenDisabled)
{
    ObjectSmartPointer<Button> button(new Button(ParseElement(ButtonXml(""))));
    button->HandleMessage("enable=false");
    EXPECT_EQ(Target(button->GetTextureChanger()), "nothing");
    button->Update(Button::CHANGE_TIME + 0.001f);
    ButtonPicture::Log().clear();
    button->Draw();
    EXPECT_EQ(ButtonPicture::Log(), Lines{});
    button->HandleMessage("enable=true");
    button->Update(Button::CHANGE_TIME + 0.001f);
    button->Draw();
    EXPECT_EQ(ButtonPicture::Log(), Lines{"b_normal 10,10 1.00"});
}

TEST_F(ButtonBehavioursTest, AButtonFlashesBetweenItsNormalAndActivePictures)
{
    ObjectSmartPointer<Button> button(new Button(ParseElement(ButtonXml(""))));
    EXPECT_TRUE(button->HandleMessage("start flashing"));
    button->Update(1.0f); // the first beat
    button->Update(0.5f); // the top of the flash
    ButtonPicture::Log().clear();
    button->Draw();
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"b_normal 10,10 1.00", "b_active 10,10 0.70"}));

    // With one picture as both normal and active there is nothing to flash between, and the
    // changer refuses the pair.
    ObjectSmartPointer<Button> same(new Button(ParseElement(
        "<B x=\"0\" y=\"0\" normal=\"b_normal\" active=\"b_normal\" pressed=\"b_pressed\" receiver=\"owner\"/>")));
    EXPECT_EQ(Refusal([&] { same->HandleMessage("start flashing"); }), "Assertion failed in SmoothTextureChanger.cpp");
}

TEST_F(ButtonBehavioursTest, ASlideButtonSlidesWhileHeldOverIt)
{
    ObjectSmartPointer<SlideButton> button(new SlideButton(
        ParseElement("<MyTanks x=\"0\" y=\"0\" normal=\"b_normal\" active=\"b_active\" slideX=\"-4\" slideY=\"-8\" "
                     "receiver=\"owner\" onDownMsg=\"down message\" onPressedMsg=\"Choose tank button pressed\">"
                     "<sounds onOver=\"over\" onDown=\"down\"/></MyTanks>")));
    EXPECT_EQ(button->GetTemplateName(), "none");
    button->OnMouseEnter();
    EXPECT_EQ(Events(), Lines{"sound over"});
    button->OnMouseDown();
    EXPECT_EQ(Events(), (Lines{"owner:down message", "sound down"}));
    // The whole slide takes 0.2 s: 0.05 s is a quarter of it, -1 and -2, another 0.1 s makes three
    // quarters, -3 and -6, and the rest stops at the full -4 and -8.
    struct Slide {
        float dt;
        float x, y;
    } held[] = {{0.05f, -1, -2}, {0.1f, -3, -6}, {0.1f, -4, -8}, {0.1f, -4, -8}};
    for (const Slide& s : held) {
        button->Update(s.dt);
        EXPECT_NEAR(button->GetSlideOffset()._x, s.x, 1e-4) << s.dt;
        EXPECT_NEAR(button->GetSlideOffset()._y, s.y, 1e-4) << s.dt;
    }
    // Leaving while held lets it slide back.
    button->OnMouseLeave();
    button->Update(0.1f);
    EXPECT_NEAR(button->GetSlideOffset()._y, -4, 1e-4);
    // Resuming the held press sends no message and plays no sound; the Events() check after the
    // release would show them.
    button->OnMouseDown();
    button->Update(0.05f);
    EXPECT_NEAR(button->GetSlideOffset()._y, -6, 1e-4);
    // Released on it: the click with no click sound (none given).
    button->OnMouseUp();
    EXPECT_EQ(Events(), Lines{"owner:Choose tank button pressed"});
    // From -6 the way back takes 0.15 s, so 0.2 s also checks that it stops at zero.
    button->Update(0.2f);
    EXPECT_NEAR(button->GetSlideOffset()._y, 0, 1e-4);
}

// Adds a bar starting at x 262, 403 long and 10 high, centred on y 13, so it covers y 8 to 17.
class SlideBarTest : public ButtonBehavioursTest {
protected:
    ~SlideBarTest() noexcept override {}

    void SetUp() override
    {
        ButtonBehavioursTest::SetUp();
        ButtonPicture::Register("grip", 20, 12, Rect(0, 0, 20, 12));
        ButtonPicture::Register("grip_active", 20, 12);
        // The thumb is drawn from these two, registered under the bar's own constants and not
        // named in its element.
        ButtonPicture::Register(SlideBar::SIDE_TEXTURE_ID, 1, 8);
        ButtonPicture::Register(SlideBar::CENTER_TEXTURE_ID, 1, 8);
        bar = ObjectSmartPointer<SlideBar>(new SlideBar(ParseElement(
            "<SlideBar x=\"262\" y=\"13\" length=\"403\" height=\"10\" normal=\"grip\" active=\"grip_active\"/>")));
    }
    void TearDown() override
    {
        bar = ObjectSmartPointer<SlideBar>();
        ButtonBehavioursTest::TearDown();
    }

    void Knots(int count) { EXPECT_TRUE(bar->HandleMessage("set knot " + std::to_string(count))); }

    ObjectSmartPointer<SlideBar> bar;
};

TEST_F(SlideBarTest, TheThumbTakesFiveShareOfTheItemsPlusFive)
{
    // Before a count arrives there is no thumb, and the bar draws nothing at all.
    EXPECT_EQ(bar->GetKnobLength(), 0);
    ButtonPicture::Log().clear();
    bar->Draw();
    EXPECT_EQ(ButtonPicture::Log(), Lines{});
    // The knob is 403 * 5 / (items + 5), rounded: 3 items give 2015 / 8 = 251.9, so 252, and 5
    // give 201.5, so 202. No items fill the bar; 1000 still leave 2.
    struct Case {
        int items;
        int knob;
    } cases[] = {{3, 252}, {5, 202}, {10, 134}, {0, 403}, {1000, 2}};
    for (const Case& c : cases) {
        Knots(c.items);
        EXPECT_EQ(bar->GetKnobLength(), c.knob) << c.items;
        EXPECT_EQ(bar->GetItemCount(), c.items);
    }
    EXPECT_FALSE(bar->HandleMessage("set knots 3"));

    Knots(10);
    // The heights come from centring on y 13: the 8 high line runs from 9 to 17 and the 12 high
    // grip starts at 7.
    bar->SetThumbPosition(0.5f);
    ButtonPicture::Log().clear();
    bar->Draw();
    // Centre 262 + 67 + round(269 / 2) = 464: the stretched centre, the two
    // sides just outside it, and the grip in the middle.
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"tr_line_center 397..531,9..17", "tr_line_side 396,9 1.00",
                                           "tr_line_side 531,9 1.00", "grip 454,7 1.00"}));
}

TEST_F(SlideBarTest, APressOnTheTrackJumpsAndADragFollowsThePointer)
{
    // The centre can go from 262 + 67 = 329 to 329 + 269 = 598, which is where drags past the ends
    // stop.
    Knots(10); // a thumb of 134 in a bar of 403: 269 to move in
    struct Case {
        const char* what;
        std::function<void()> act;
        float position;
        int center;
    } steps[] = {
        {"press on the track",
         [&] {
             // OnMouseDown carries no position, so a move must come first. The thumb centre goes
             // to 500: 500 - 262 - 67 = 171 of the 269.
             bar->OnMouseMove(500, 13);
             bar->OnMouseDown();
         },
         171.0f / 269, 500},
        {"drag right", [&] { bar->OnMouseMove(550, 20); }, 221.0f / 269, 550},
        {"drag past the end", [&] { bar->OnMouseMove(900, 20); }, 1.0f, 598},
        {"drag past the start", [&] { bar->OnMouseMove(100, 20); }, 0.0f, 329},
        {"release",
         [&] {
             bar->OnMouseUp();
             bar->OnMouseMove(700, 13);
         },
         0.0f, 329},
        // A press on the thumb keeps it where it is and drags from there.
        {"press on the thumb",
         [&] {
             // At 300 the pointer is on the thumb, 29 left of its centre 329; the drag keeps that
             // distance, so a pointer at 400 puts the centre at 429.
             bar->OnMouseMove(300, 13);
             bar->OnMouseDown();
         },
         0.0f, 329},
        {"drag", [&] { bar->OnMouseMove(400, 13); }, 100.0f / 269, 429},
        {"release off the grip", [&] { bar->OnMouseUp(); }, 100.0f / 269, 429},
    };
    for (const Case& step : steps) {
        step.act();
        EXPECT_NEAR(bar->GetThumbPosition(), step.position, 1e-5) << step.what;
        EXPECT_EQ(bar->GetThumbCenter(), step.center) << step.what;
    }
    EXPECT_TRUE(bar->IsMouseIn(262, 8));
    EXPECT_FALSE(bar->IsMouseIn(665, 8));
    EXPECT_FALSE(bar->IsMouseIn(262, 18));
}

TEST_F(SlideBarTest, AThumbAsLongAsTheBarStaysAtTheStart)
{
    // With no items the knob is 403, the whole bar, which leaves 0 to move in. No position can be
    // worked out by dividing by that room, so it must stay at 0.
    Knots(0);
    bar->OnMouseMove(300, 13);
    bar->OnMouseDown();
    bar->OnMouseMove(500, 13);
    EXPECT_EQ(bar->GetThumbPosition(), 0.0f);
    EXPECT_EQ(bar->GetThumbCenter(), 262 + 201);
    bar->OnMouseUp();
}

TEST_F(SlideBarTest, ACountBelowZeroOrNoNumberIsRefused)
{
    Knots(3);
    // -5 is the count that would make the divisor items + 5 zero. A refused count must leave the
    // earlier one whole: 3 items and a knob of 252.
    for (const char* text : {"set knot -1", "set knot -5", "set knot many"}) {
        EXPECT_THAT(FailureText([&] { bar->HandleMessage(text); }),
                    ::testing::StartsWith(std::string("Error: Slide bar: the item count of '") + text + "'"));
        EXPECT_EQ(bar->GetKnobLength(), 252) << text;
        EXPECT_EQ(bar->GetItemCount(), 3) << text;
    }
}

TEST_F(ButtonBehavioursTest, AButtonSetSelectsTheTabPressedAndShowsTheHoveredOne)
{
    // The first digit is the selected tab and the second the one shown as hovered, so pressed02
    // means tab 0 chosen with the pointer on tab 2.
    const char* names[] = {"pressed00", "pressed01", "pressed02", "pressed10", "pressed11",
                           "pressed12", "pressed20", "pressed21", "pressed22"};
    std::string xml = "<ButtonSet x=\"0\" y=\"0\" width=\"118\" height=\"35\"";
    for (const char* name : names) {
        ButtonPicture::Register(name, 132, 105);
        xml += std::string(" ") + name + "=\"" + name + "\"";
    }
    ObjectSmartPointer<ButtonSet> set(new ButtonSet(ParseElement(xml + "/>")));
    auto shown = [&] {
        ButtonPicture::Log().clear();
        set->Draw();
        return ButtonPicture::Log().at(0).substr(0, 9);
    };
    EXPECT_EQ(shown(), "pressed00");
    // y grows upwards here: 80 is in the top tab, 50 in the middle one and 10 in the bottom one,
    // tab 2. At x 120, beyond the width of 118, the last hover stays.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* picture;
        int value;
    } steps[] = {
        {"hover the middle tab", [&] { set->OnMouseMove(50, 50); }, "pressed01", 0},
        {"hover the bottom tab", [&] { set->OnMouseMove(50, 10); }, "pressed02", 0},
        {"hover beside the hit area", [&] { set->OnMouseMove(120, 80); }, "pressed02", 0},
        {"press the bottom tab",
         [&] {
             set->OnMouseMove(50, 10);
             set->OnMouseDown();
         },
         "pressed22", 2},
        {"release", [&] { set->OnMouseUp(); }, "pressed22", 2},
        {"press the selected tab", [&] { set->OnMouseDown(); }, "pressed22", 2},
        {"release", [&] { set->OnMouseUp(); }, "pressed22", 2},
        {"hover the top tab", [&] { set->OnMouseMove(50, 80); }, "pressed20", 2},
        {"leave", [&] { set->OnMouseLeave(); }, "pressed22", 2},
        {"chosen by the owner", [&] { set->SetState(1); }, "pressed11", 1},
    };
    for (const Case& step : steps) {
        step.act();
        EXPECT_EQ(shown(), step.picture) << step.what;
        EXPECT_EQ(set->GetValue(), step.value) << step.what;
    }
    // The selected tab is no button; nor is anything while held.
    EXPECT_FALSE(set->IsMouseIn(50, 50));
    EXPECT_TRUE(set->IsMouseIn(50, 80));
    EXPECT_FALSE(set->IsMouseIn(118, 80));
    set->OnMouseDown();
    EXPECT_FALSE(set->IsMouseIn(50, 80));
}

// A button of the test's own over a strip of x, writing down what it is told.
class ProbeButton : public BaseButton {
public:
    // Covers left up to but not including right, at any y. log is kept as a reference and has to
    // outlive the button.
    ProbeButton(const std::string& name, int left, int right, Lines& log)
        : _name(name), _left(left), _right(right), _log(log)
    {
    }
    bool IsMouseIn(int x, int) override { return _left <= x && x < _right; }
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseLeave() override { Note("leave"); }
    void OnMouseDown() override { Note("down"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseMove(int x, int) override { Note("move " + std::to_string(x)); }
    void OnMouseWheel(int step) override { Note("wheel " + std::to_string(step)); }

private:
    void Note(const std::string& what) { _log.push_back(_name + " " + what); }

    std::string _name;
    int _left;
    int _right;
    Lines& _log;
};

TEST_F(ButtonBehavioursTest, AManagerRoutesHoverPressReleaseAndWheelToTheFirstButtonHit)
{
    Lines log;
    ObjectSmartPointer<BaseButtonManager> manager(new BaseButtonManager());
    // P and Q overlap from 20 to 39. P was added first, so it is the one entered and pressed
    // there.
    manager->AddButton(ObjectSmartPointer<BaseButton>(new ProbeButton("P", 0, 40, log)));
    manager->AddButton(ObjectSmartPointer<BaseButton>(new ProbeButton("Q", 20, 60, log)));
    struct Case {
        const char* what;
        std::function<void()> act;
        Lines told;
    } steps[] = {
        {"move onto both", [&] { manager->OnMouseMove(30, 0); }, {"P move 30", "Q move 30", "P enter"}},
        {"press", [&] { manager->OnMouseDown(); }, {"P down"}},
        // Held: only the pressed button hears moves; Q becomes hovered unentered.
        {"drag onto Q alone", [&] { manager->OnMouseMove(50, 0); }, {"P move 50", "P leave"}},
        {"drag back", [&] { manager->OnMouseMove(30, 0); }, {"P move 30", "Q leave", "P down"}},
        {"release", [&] { manager->OnMouseUp(); }, {"P up", "Q up"}},
        {"wheel", [&] { manager->OnMouseWheel(-1); }, {"P wheel -1"}},
        {"move away", [&] { manager->OnMouseMove(100, 0); }, {"P move 100", "Q move 100", "P leave"}},
        {"press on nothing", [&] { manager->OnMouseDown(); }, {}},
        {"owner leaves", [&] { manager->OnMouseLeave(); }, {"P leave", "Q leave"}},
    };
    // A free move is told to both buttons, even at 100 where neither is hit, and so are the
    // release and the owner's leaving; the wheel goes to the hovered P alone.
    for (const Case& step : steps) {
        log.clear();
        step.act();
        EXPECT_EQ(log, step.told) << step.what;
    }
    // The manager is hit wherever one of its buttons is: 50 is in Q alone, 60 is just past it.
    EXPECT_TRUE(manager->IsMouseIn(50, 0));
    EXPECT_FALSE(manager->IsMouseIn(60, 0));
}

TEST_F(ButtonBehavioursTest, AManagerTimesTheHeldPress)
{
    Lines log;
    ObjectSmartPointer<BaseButtonManager> manager(new BaseButtonManager());
    manager->AddButton(ObjectSmartPointer<BaseButton>(new ProbeButton("P", 0, 40, log)));
    manager->OnMouseMove(10, 0);
    manager->Update(0.5f);
    // Time counts only while a press is held: the 0.5 before the press is ignored and 0.25 + 0.5
    // gives 0.75. The release keeps the value to be read, and the next press starts it from zero.
    EXPECT_EQ(manager->GetPressTime(), 0.0f);
    manager->OnMouseDown();
    manager->Update(0.25f);
    manager->Update(0.5f);
    EXPECT_FLOAT_EQ(manager->GetPressTime(), 0.75f);
    manager->OnMouseUp();
    manager->Update(0.5f);
    EXPECT_FLOAT_EQ(manager->GetPressTime(), 0.75f);
    manager->OnMouseDown();
    EXPECT_EQ(manager->GetPressTime(), 0.0f);
}

TEST_F(ButtonBehavioursTest, AReleaseOverAnotherButtonLeavesItsLookNormalUntilEntered)
{
    ObjectSmartPointer<BaseButtonManager> manager(new BaseButtonManager());
    ObjectSmartPointer<Button> left(new Button(ParseElement(ButtonXml(""))));
    ObjectSmartPointer<Button> right(new Button(ParseElement(
        "<B x=\"60\" y=\"10\" normal=\"b_normal\" active=\"b_active\" pressed=\"b_pressed\" receiver=\"owner\"/>")));
    manager->AddButton(left);
    manager->AddButton(right);
    manager->OnMouseMove(20, 20);
    manager->OnMouseDown();
    // The left button covers x 10 to 49 and the right one starts at 60. While the left one is
    // held, the drag to 70 makes the right one hovered without telling it OnMouseEnter.
    manager->OnMouseMove(70, 20);
    manager->OnMouseUp();
    EXPECT_EQ(Target(right->GetTextureChanger()), "b_normal");
    // Still the same hovered button, so no enter is sent; only leaving to 200 and coming back
    // brings one, and with it the active picture.
    manager->OnMouseMove(75, 20);
    EXPECT_EQ(Target(right->GetTextureChanger()), "b_normal");
    manager->OnMouseMove(200, 20);
    manager->OnMouseMove(75, 20);
    EXPECT_EQ(Target(right->GetTextureChanger()), "b_active");
    EXPECT_EQ(Target(left->GetTextureChanger()), "b_normal");
}

} // namespace

} // namespace CZ_TEST_FILE
