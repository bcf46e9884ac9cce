#include "game/widgets/GameWidgetFixture.h"
#include "game/widgets/HeardSamples.h"

#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/messages/MessageReceiver.h"
#include "game/app/RecordingReceiver.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/widgets/basket/BasketControl.h"
#include "support/Failures.h"

#include <memory>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The basket stands at (100, 100). Its back is 60x40, transparent on its left
// half; the lid's frames are 60x20 and drawn 40 above the basket; frame 0 is
// opaque, so the lid at the basket's own place takes the pointer even where
// the back is transparent.
const Point BASKET(100, 100);
constexpr int LID_FRAMES = 4;
// A pixel of each frame's colour: frame k is (k + 1) x 40 of red.
constexpr int LID_RED_STEP = 40;

std::string Basket(const std::string& keys = "<key time='1.0' x='40' y='30' size='0.5'/>",
                   const std::string& placing = "wholeTime='1.0' range='0.5'")
{
    return "<BasketControl><position x='100' y='100'/><messageReceiver name='Sell target'/>"
           "<animation animationId='lid' x='0' y='40' time='0.5'/>"
           "<textures backId='back' sellFrontId='sellFront' cancelFrontId='cancelFront'/>"
           "<placing " +
           placing + ">" + keys +
           "</placing>"
           "<help templateCancelName='BasketCancelHelp' templateSellName='BasketSellHelp'/></BasketControl>";
}

// A move to the point; whether the basket took it.
bool MoveTo(ObjectSmartPointer<Control>& basket, int x, int y, bool captured)
{
    ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(x, y, captured));
    basket->OnMouseMove(move);
    return move->IsMouseHandled();
}

// The tank scene: answers the icon of the item it drags and notes what it is told.
class TankScene : public MessageReceiver {
public:
    explicit TankScene(Lines& heard) : MessageReceiver(ReceiverXml("Aquarium bottom")), _heard(heard) {}

    void ReceiveMessage(const std::string& message) override { _heard.push_back(message); }
    std::string ReceiveMessageReply(const std::string& query) override
    {
        if (query == "iconTextureId")
            return icon;
        return MessageReceiver::ReceiveMessageReply(query);
    }

    std::string icon;

private:
    Lines& _heard;
};

} // namespace

// Pictures: "back", the fronts "sellFront" (red 60x10) and "cancelFront" (blue
// 60x10) over the basket's bottom, an "icon" (white 20x10) and the help
// templates' pictures; the tank scene and the sound of the opening lid.
class BasketControlTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        AddPicture("back", 60, 40, [](int x, int) { return x < 30 ? 0x00000000u : 0xFF808080u; });
        AddPicture("sellFront", 60, 10, 0xFFFF0000u);
        AddPicture("cancelFront", 60, 10, 0xFF0000FFu);
        AddPicture("icon", 20, 10, 0xFFFFFFFFu);
        LoadLid();
        tank.reset(new TankScene(toldTank));
        RegisterHelp("BasketSellHelp", "red");
        RegisterHelp("BasketCancelHelp", "blue");
    }

    void TearDown() override
    {
        TemplateLib::UnregisterTemplate("BasketSellHelp");
        TemplateLib::UnregisterTemplate("BasketCancelHelp");
        tank.reset();
        GameWidgetTest::TearDown();
    }

    // The red share of a screen pixel.
    int RedAt(const Frame& frame, int x, int y) { return Red(frame.Scene(x, y)); }

    // Every opening plays this; without it loaded the sound layer fails.
    HeardSamples sounds{Lines{"basket_open"}};
    Lines toldTank;
    std::unique_ptr<TankScene> tank;

private:
    // The lid's frames, once per test program: the animation stays registered.
    static void LoadLid()
    {
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        static TempDir lidFolder;
        for (int k = 0; k < LID_FRAMES; ++k) {
            pictures::PngSpec spec{60, 20, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
            for (int i = 0; i < 60 * 20; ++i)
                spec.samples.insert(spec.samples.end(), {(k + 1) * LID_RED_STEP, 0, 0, 255});
            pictures::WritePng(lidFolder.File("lid" + std::to_string(k) + ".png"), spec);
        }
        ResourceManager& resources = GetResourceManager();
        ResourceBuilders* previous = resources.GetBuilders();
        static MediaResourceBuilders media;
        resources.SetBuilders(&media);
        resources.LoadResources(ParseElement(
            "<Resources><Animations><TextureSetAnimation id='lid' start='0' step='1' count='" +
            std::to_string(LID_FRAMES) + "'><texture path='" + lidFolder.File("lid[frameId].png") +
            "' upload='refcount' storage='disk-preload' filter='point'/></TextureSetAnimation></Animations>"
            "</Resources>"));
        resources.SetBuilders(previous);
    }

    // A template of one picture 50 above the basket.
    static void RegisterHelp(const std::string& name, const std::string& picture)
    {
        TemplateLib::RegisterTemplate(name, ParseElement("<StaticTextureControl><position x='0' y='50'/>"
                                                         "<texture textureId='" +
                                                         picture + "'/></StaticTextureControl>"));
    }
};

TEST_F(BasketControlTest, ABrokenPlacingOrLidTimeIsReported)
{
    const char* const KEY = "<key time='1.0' x='0' y='0' size='1'/>";
    struct Case {
        std::string keys;
        std::string placing;
    };
    // Keys that do not end at 1, go back or shrink to nothing, no time, and a
    // range outside (0, 1): each refused by the flight into the basket.
    const Case cases[] = {
        {"", "wholeTime='1' range='0.5'"},
        {"<key time='0.99' x='0' y='0' size='1'/>", "wholeTime='1' range='0.5'"},
        {"<key time='0.5' x='0' y='0' size='1'/><key time='0.5' x='0' y='0' size='1'/>", "wholeTime='1' range='0.5'"},
        {"<key time='1.0' x='0' y='0' size='0'/>", "wholeTime='1' range='0.5'"},
        {KEY, "wholeTime='0' range='0.5'"},
        {KEY, "wholeTime='1' range='1'"},
        {KEY, "wholeTime='1' range='0'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Build(Basket(c.keys, c.placing)); }), "Assertion failed in IntoBasketMover.cpp")
            << c.keys << " " << c.placing;
    std::string stillLid = Basket();
    stillLid.replace(stillLid.find("time='0.5'"), 10, "time='0'");
    EXPECT_EQ(Refusal([&] { Build(stillLid); }), "Assertion failed in BasketControl.cpp");
}

TEST_F(BasketControlTest, APlainPointerOpensTheLidWithoutTakingTheMoveOrShowingAnIcon)
{
    ObjectSmartPointer<Control> control = Build(Basket());
    auto basket = As<BasketControl>(control);
    struct Step {
        int x, y;
        bool open;
        Lines heard;
        Lines told;
    };
    const Step steps[] = {
        {110, 110, true, {"basket_open"}, {}}, // the shut lid's place, where the back is clear
        {115, 112, true, {}, {}},              // still over it: no second sound
        {110, 130, false, {}, {"basket out"}}, // above the lid's frame 0, left of the back
        {110, 150, false, {}, {}},             // where the lid is drawn: not its place for the test
        {140, 130, true, {"basket_open"}, {}}, // the back
        {300, 300, false, {}, {"basket out"}},
    };
    for (const Step& s : steps) {
        toldTank.clear();
        EXPECT_FALSE(MoveTo(control, s.x, s.y, false)) << s.x << "," << s.y;
        EXPECT_EQ(basket->IsOpen(), s.open) << s.x << "," << s.y;
        EXPECT_EQ(sounds.Heard(), s.heard) << s.x << "," << s.y;
        EXPECT_EQ(toldTank, s.told) << s.x << "," << s.y;
        // Nothing is dragged: the tank answers no icon.
        EXPECT_FALSE(basket->HasIcon());
    }
}

TEST_F(BasketControlTest, ADraggedItemShowsItsIconAtThePointerWhileOverTheBasket)
{
    tank->icon = "icon";
    ObjectSmartPointer<Control> control = Build(Basket());
    auto basket = As<BasketControl>(control);
    MessageServer::SendMessage("Sell target", "mode sell");
    for (int round = 0; round < 2; ++round) {
        toldTank.clear();
        EXPECT_TRUE(MoveTo(control, 140, 120, true));
        EXPECT_TRUE(MoveTo(control, 145, 125, true));
        EXPECT_EQ(sounds.Heard(), Lines{"basket_open"}) << round;
        EXPECT_TRUE(basket->HasIcon());
        // The icon (20x10) is centred on the pointer, over the back.
        Frame frame = DrawFrame([&] { control->Draw(); });
        EXPECT_EQ(frame.Scene(136, 121), WHITE);
        EXPECT_EQ(frame.Scene(153, 128), WHITE);
        EXPECT_EQ(frame.Scene(133, 121), GREY);
        EXPECT_FALSE(MoveTo(control, 300, 300, true));
        EXPECT_EQ(toldTank, Lines{"basket out"}) << round;
        EXPECT_FALSE(basket->HasIcon());
        EXPECT_TRUE(sounds.Heard().empty());
    }
    // A control above the basket took the move first: the basket stays shut.
    ObjectSmartPointer<MouseMoveEvent> taken(new MouseMoveEvent(140, 120, true));
    taken->SetMouseHandled();
    control->OnMouseMove(taken);
    EXPECT_FALSE(basket->IsOpen());
    EXPECT_TRUE(sounds.Heard().empty());
}

TEST_F(BasketControlTest, TheLidShowsItsInnerFramesOnlyWhileMoving)
{
    ObjectSmartPointer<Control> control = Build(Basket());
    auto basket = As<BasketControl>(control);
    MessageServer::SendMessage("Sell target", "mode cancel");
    MoveTo(control, 140, 120, false);
    // Four frames over half a second: 0 shut, 1 and 2 on the way, 3 open.
    struct Step {
        float dt;
        bool over;
        int frame;
    };
    const Step steps[] = {
        {0, true, 0},       {0.125f, true, 1},   {0.0625f, true, 1},  {0.0625f, true, 2},
        {0.125f, true, 2},  {0.125f, true, 3},   {1.0f, true, 3},     {0.125f, false, 2},
        {0.125f, false, 2}, {0.0625f, false, 1}, {0.1875f, false, 0}, {1.0f, false, 0},
    };
    for (const Step& s : steps) {
        MoveTo(control, s.over ? 140 : 300, s.over ? 120 : 300, false);
        control->Update(s.dt);
        EXPECT_EQ(basket->GetLidFrame(), s.frame) << basket->GetLidTime();
        // The frame is drawn 40 above the basket, over the front and the back.
        Frame frame = DrawFrame([&] { control->Draw(); });
        EXPECT_TRUE(Near(frame.Scene(110, 150), std::uint32_t((s.frame + 1) * LID_RED_STEP) << 16, 2))
            << std::hex << frame.Scene(110, 150);
        EXPECT_EQ(frame.Scene(120, 105), BLUE);
    }
}

TEST_F(BasketControlTest, AFrozenIconStaysAtItsDropPlaceAndHoldsTheLidOpen)
{
    tank->icon = "icon";
    ObjectSmartPointer<Control> control = Build(Basket());
    auto basket = As<BasketControl>(control);
    MessageServer::SendMessage("Sell target", "mode sell");
    // Nothing hovers yet.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Sell target", "freeze"); }),
              "Assertion failed in BasketControl.cpp");
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Sell target", "unfreeze"); }),
              "Assertion failed in BasketControl.cpp");
    MoveTo(control, 140, 120, true);
    control->Update(0.5f);
    sounds.Heard();
    MessageServer::SendMessage("Sell target", "freeze");
    EXPECT_TRUE(basket->HasFrozenIcon());
    EXPECT_FALSE(basket->HasIcon());
    EXPECT_EQ(basket->GetFrozenPos(), Point(140, 120));
    // The pointer goes away and comes back: the lid stays open, and it is not
    // opened again with a sound; the icon stays where it was dropped.
    MoveTo(control, 300, 300, true);
    control->Update(1.0f);
    EXPECT_EQ(basket->GetLidFrame(), LID_FRAMES - 1);
    MoveTo(control, 150, 125, true);
    EXPECT_TRUE(sounds.Heard().empty());
    MoveTo(control, 300, 300, true);
    Frame frame = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(frame.Scene(131, 116), WHITE);
    EXPECT_EQ(frame.Scene(149, 124), WHITE);
    EXPECT_EQ(frame.Scene(150, 124), GREY);
    // A second icon may hover, but only one is frozen at a time.
    MoveTo(control, 150, 125, true);
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Sell target", "freeze"); }),
              "Assertion failed in BasketControl.cpp");
    MoveTo(control, 300, 300, true);
    MessageServer::SendMessage("Sell target", "unfreeze");
    EXPECT_FALSE(basket->HasFrozenIcon());
    control->Update(0.25f);
    EXPECT_FLOAT_EQ(basket->GetLidTime(), 0.5f);
    frame = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(frame.Scene(131, 116), GREY);
}

TEST_F(BasketControlTest, TheFlyingIconPassesBehindTheFrontAfterItsRange)
{
    tank->icon = "icon";
    // The icon stays over the front, at its full size, for the whole second.
    ObjectSmartPointer<Control> control =
        Build(Basket("<key time='0.5' x='30' y='0' size='1'/><key time='1.0' x='30' y='0' size='1'/>"));
    auto basket = As<BasketControl>(control);
    MessageServer::SendMessage("Sell target", "mode sell");
    MoveTo(control, 140, 105, true);
    control->Update(0.5f);
    MessageServer::SendMessage("Sell target", "freeze");
    MessageServer::SendMessage("Sell target", "play animation then");
    EXPECT_FALSE(basket->HasFrozenIcon());
    ObjectWeakPointer<IntoBasketMover> mover = basket->GetMover();
    ASSERT_TRUE(mover->IsActive());
    // The drop point less half the icon, relative to the basket.
    EXPECT_FLOAT_EQ(mover->GetX(0), 30);
    EXPECT_FLOAT_EQ(mover->GetY(0), 0);
    MoveTo(control, 300, 300, true);
    struct Step {
        float dt;
        bool active;
        std::uint32_t shown;
    };
    const Step steps[] = {
        {0, true, WHITE}, {0.25f, true, WHITE}, {0.25f, true, WHITE}, {0.125f, true, RED}, {0.375f, false, RED},
    };
    for (const Step& s : steps) {
        control->Update(s.dt);
        EXPECT_EQ(mover->IsActive(), s.active) << mover->GetTime();
        // A flight holds the lid open although the pointer left.
        EXPECT_EQ(basket->GetLidFrame(), LID_FRAMES - 1);
        Frame frame = DrawFrame([&] { control->Draw(); });
        EXPECT_EQ(frame.Scene(140, 105), s.shown) << mover->GetTime();
    }
    // Landed: the lid may shut.
    control->Update(0.5f);
    EXPECT_EQ(basket->GetLidFrame(), 0);
}

TEST_F(BasketControlTest, TheIconFollowsThePlacingKeysAndShrinks)
{
    tank->icon = "icon";
    // As the shop places it: through (40, 80) at half size to (40, 30).
    ObjectSmartPointer<Control> control =
        Build(Basket("<key time='0.5' x='40' y='80' size='0.5'/><key time='1.0' x='40' y='30' size='0.5'/>",
                     "wholeTime='0.5' range='0.5'"));
    auto basket = As<BasketControl>(control);
    MessageServer::SendMessage("Sell target", "mode sell");
    MoveTo(control, 140, 125, true);
    MessageServer::SendMessage("Sell target", "freeze");
    MessageServer::SendMessage("Sell target", "play animation then");
    ObjectWeakPointer<IntoBasketMover> mover = basket->GetMover();
    EXPECT_FLOAT_EQ(mover->GetX(0), 30);
    EXPECT_FLOAT_EQ(mover->GetY(0), 20);
    EXPECT_FLOAT_EQ(mover->GetSize(0), 1);
    EXPECT_FLOAT_EQ(mover->GetY(0.5f), 80);
    EXPECT_FLOAT_EQ(mover->GetSize(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(mover->GetY(1), 30);
    // The size eases down: tangents scaled by the time spans around each key.
    EXPECT_FLOAT_EQ(mover->GetSize(0.25f), 0.765625f);
    // A second flight waits for the first.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Sell target", "play animation then"); }),
              "Assertion failed in IntoBasketMover.cpp");
    // Half way the icon is 10x5 at (140, 180).
    control->Update(0.25f);
    Frame frame = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(frame.Scene(140, 180), WHITE);
    EXPECT_EQ(frame.Scene(149, 184), WHITE);
    EXPECT_EQ(frame.Scene(150, 184), BLACK);
    EXPECT_EQ(frame.Scene(149, 185), BLACK);
    control->Update(0.25f);
    EXPECT_FALSE(mover->IsActive());
    // Without a frozen icon there is nothing to fly.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("Sell target", "play animation then"); }),
              "Assertion failed in IntoBasketMover.cpp");
}

TEST_F(BasketControlTest, ModesChooseTheFrontAndHelpKindsTheirTemplates)
{
    ObjectSmartPointer<Control> control = Build(Basket());
    auto basket = As<BasketControl>(control);
    struct Step {
        const char* message;
        std::uint32_t front;
        std::uint32_t help;
    };
    const Step steps[] = {
        {"mode sell", RED, BLACK},     {"show help cancel", RED, BLUE},   {"mode cancel", BLUE, BLUE},
        {"show help sell", BLUE, RED}, {"show help anything", BLUE, RED}, {"hide help", BLUE, BLACK},
    };
    for (const Step& s : steps) {
        MessageServer::SendMessage("Sell target", s.message);
        control->Update(0.01f);
        Frame frame = DrawFrame([&] { control->Draw(); });
        EXPECT_EQ(frame.Scene(120, 105), s.front) << s.message;
        // The help is the basket's child, 50 above it.
        EXPECT_EQ(frame.Scene(110, 170), s.help) << s.message;
    }
    EXPECT_TRUE(basket->GetHelp() == NULL);
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage("Sell target", "mode give"); }, "BasketControl.cpp",
                        {"basket \"Sell target\"", "mode \"give\""}));
    EXPECT_NE(FailureText([] { MessageServer::SendMessage("Sell target", "open"); }).find("Sell target"),
              std::string::npos);
    EXPECT_NE(FailureText([] { MessageServer::SendMessageReply("Sell target", "iconTextureId"); }).find("Sell target"),
              std::string::npos);
}

TEST_F(BasketControlTest, AHelpPanelMayHideItselfWhileItUpdates)
{
    TemplateLib::RegisterTemplate("BasketTimedHelp",
                                  ParseElement("<TimedMessageControl><messageReceiver name='help timer'/>"
                                               "</TimedMessageControl>"));
    std::string timed = Basket();
    timed.replace(timed.find("BasketSellHelp"), 14, "BasketTimedHelp");
    ObjectSmartPointer<Control> control = Build(timed);
    auto basket = As<BasketControl>(control);
    MessageServer::SendMessage("Sell target", "show help sell");
    MessageServer::SendMessage("help timer", "Sell target, hide help, 0.5");
    control->Update(0.25f);
    EXPECT_TRUE(basket->GetHelp() != NULL);
    control->Update(0.5f);
    EXPECT_TRUE(basket->GetHelp() == NULL);
    EXPECT_FALSE(MessageServer::IsReceiver("help timer"));
    TemplateLib::UnregisterTemplate("BasketTimedHelp");
}

} // namespace CZ_TEST_FILE
