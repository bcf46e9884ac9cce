#pragma once
#include "game/progression/shop/ShopFixture.h"
#include "TutorialSounds.h"

#include "game/app/messages/MessageServer.h"
#include "game/gui/GuiFixture.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/progression/tutorial/TutorialControl.h"
#include "game/progression/tutorial/TutorialControls.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace tutorial {

// The speech panel picture, 300 x 96 in sixths of 16: its top sixth is the
// rim, the tail the left 60 columns below it, the body the rest.
constexpr int PANEL_WIDTH = 300;
constexpr int PANEL_HEIGHT = 96;
constexpr int TAIL_WIDTH = 60;
constexpr std::uint32_t RIM = 0x00FF00u;
constexpr std::uint32_t TAIL = 0xFF0000u;
constexpr std::uint32_t BODY = 0x0000FFu;
constexpr std::uint32_t AVATAR_BACK = 0x00FFFFu;
constexpr std::uint32_t BRASK_FACE = 0xFFFF00u;
constexpr std::uint32_t VELNI_FACE = 0xFF00FFu;
constexpr std::uint32_t NEXT = 0xF0F0F0u;
constexpr std::uint32_t YES = 0xF0A000u;
constexpr std::uint32_t NO = 0xA000F0u;
constexpr std::uint32_t SKIP = 0x00A0A0u;
constexpr std::uint32_t ARROW = 0xFF8000u;
constexpr std::uint32_t SAND_ARROW = 0x80FF00u;

// Where things stand on the screen with the panel at (250, 200): the points
// below lie inside them, clear of text, mouths and eyes.
const Point BRASK_FACE_AT(176, 237);
const Point VELNI_FACE_AT(596, 237);
// Near the panel's left and right edges, in its lowest sixth.
const Point PANEL_LEFT(260, 208);
const Point PANEL_RIGHT(530, 208);
// The buttons of a step: its buttons move 25 away from the
// speaker; a step without a speaker moves only its buttons, to the left.
const Point NEXT_OF_BRASK(495, 220);
const Point NEXT_OF_VELNI(445, 220);
const Point YES_OF_VELNI(305, 220);
const Point NO_OF_VELNI(445, 220);
const Point SKIP_AT(720, 570);
// The shop's tabs (stacked, fish on top) in the panel at the screen's origin.
const Point FISH_TAB(150, 87);
const Point COMFORT_TAB(150, 17);
// The step arrow of step 1 and the sand arrow, and boxes round them.
const Rect STEP_ARROW_BOX(150, 37, 160, 100);
const Rect SAND_ARROW_BOX(240, 0, 120, 140);

const std::string STEPS_FILE = "TutorialSteps.xml";

} // namespace tutorial

// The shop screen as the game data describes it: the tutorial (from the
// shop folder's TutorialPanel.xml, its steps in TutorialSteps.xml) in front
// of the shop panel, over the shop tests' tank, with the tutorial's
// pictures painted here. The player is in the tutorial at its first step.
class TutorialTest : public ShopTest {
protected:
    // The links are let go in TearDown.
    ~TutorialTest() noexcept override {}

    void SetUp() override
    {
        ShopTest::SetUp();
        RegisterTutorialControls();
        RenderDevice& device = GetRenderDevice();
        if (!device.HasFont("tutorial_italic"))
            device.AddFontAlias("tutorial_italic", "money23");
        std::filesystem::copy_file(shop::GAME_TREE + "/shop/" + tutorial::STEPS_FILE, folder.File(tutorial::STEPS_FILE),
                                   std::filesystem::copy_options::overwrite_existing);
        PaintPictures();
        PermanentStorage::SetLocalBool("inTutorial", true);
        PermanentStorage::SetGlobalBool("betaLog", false);
        hint = std::make_unique<TutorialSounds>();
    }

    void TearDown() override
    {
        control = ObjectWeakPointer<TutorialControl>();
        root = ObjectSmartPointer<ControlContainer>();
        hint.reset();
        PermanentStorage::SetGlobalBool("betaLog", false);
        ShopTest::TearDown();
    }

    // The tutorial element of the game data, with the changes given.
    static std::string TutorialText(const std::map<std::string, std::string>& replaced = {})
    {
        return ShopFileText("TutorialPanel.xml", replaced);
    }

    void BuildScreen(const std::string& tutorialText = TutorialText())
    {
        control = ObjectWeakPointer<TutorialControl>();
        root = ObjectSmartPointer<ControlContainer>();
        root = MakeContainer("<ControlContainer><FixedChildrenListControl><children>" + tutorialText + PanelText() +
                             "</children></FixedChildrenListControl></ControlContainer>");
        control = MessageServer::GetReceiver("Tutorial").DynamicCast<TutorialControl>();
        ASSERT_TRUE(control != NULL);
    }

    ShopControl& Shop() { return *MessageServer::GetReceiver("New Shop").DynamicCast<ShopControl>().operator->(); }
    int ShopTab() { return Shop().GetButtonSet()->GetValue(); }

    static void Send(const std::string& message) { MessageServer::SendMessage("Tutorial", message); }

    // Frames of dt; the buttons' posted messages arrive between them.
    void Run(float seconds, float dt = 0.05f)
    {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            root->Update(dt);
            MessageServer::ProcessPostedMessages();
        }
    }

    void Click(Point p)
    {
        root->OnLeftButtonDown(p.x, p.y);
        root->OnLeftButtonUp(p.x, p.y);
        MessageServer::ProcessPostedMessages();
    }

    // The screen as drawn; with CZ_TUTORIAL_SHOTS set, also saved as a PNG in that folder to look at.
    Frame Drawn()
    {
        Frame frame = DrawFrame([&] { root->Draw(); });
        if (const char* shots = std::getenv("CZ_TUTORIAL_SHOTS"))
            SaveShot(frame, std::string(shots) + "/shot" + std::to_string(_shots++) + ".png");
        return frame;
    }

    static int StoredStep() { return PermanentStorage::GetLocalInt("Current tutorial messages"); }
    std::string StepText() const
    {
        const PersDialogMessage& step = control->GetCurrentStep();
        return step.textLines.empty() ? "" : step.textLines.front();
    }

    // The colour up to the mesh's rounding (a channel of 255 may come out 254).
    static bool Near(std::uint32_t a, std::uint32_t b)
    {
        for (int shift : {16, 8, 0})
            if (std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)) > 2)
                return false;
        return true;
    }
    static bool Has(const Frame& frame, Point p, std::uint32_t colour) { return Near(frame.Scene(p.x, p.y), colour); }
    static int CountIn(const Frame& frame, const Rect& box, std::uint32_t colour)
    {
        int count = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                count += Near(frame.Scene(x, y), colour) ? 1 : 0;
        return count;
    }

    std::unique_ptr<TutorialSounds> hint;
    int _shots = 0;
    ObjectSmartPointer<ControlContainer> root;
    ObjectWeakPointer<TutorialControl> control;

private:
    static void SaveShot(const Frame& frame, const std::string& path)
    {
        pictures::PngSpec spec{frame.width, frame.height, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, -1};
        for (int row = 0; row < frame.height; ++row)
            for (int column = 0; column < frame.width; ++column)
                for (int shift : {16, 8, 0})
                    spec.samples.push_back(int((frame.Rgb(column, row) >> shift) & 0xFFu));
        pictures::WritePng(path, spec);
    }

    void PaintPictures()
    {
        using namespace tutorial;
        AddPicture("tutorial_panel", PANEL_WIDTH, PANEL_HEIGHT, [](int x, int y) {
            std::uint32_t rgb = y >= PANEL_HEIGHT * 5 / 6 ? RIM : x < TAIL_WIDTH ? TAIL : BODY;
            return 0xFF000000u | rgb;
        });
        const std::pair<const char*, std::uint32_t> solids[] = {
            {"tutorial_back", AVATAR_BACK},
            {"tutorial_brask_face", BRASK_FACE},
            {"tutorial_velni_face", VELNI_FACE},
            {"tutorial_next", NEXT},
            {"tutorial_yes", YES},
            {"tutorial_no", NO},
            {"tutorial_skip", SKIP},
        };
        for (const auto& [name, rgb] : solids) {
            bool back = std::string(name) == "tutorial_back";
            bool face = std::string(name).find("face") != std::string::npos;
            AddPicture(name, back ? 60 : face ? 20 : 40, back ? 60 : 20, 0xFF000000u | rgb);
        }
        AddPicture("tutorial_mouth", 8, 4, 0xFF404040u);
        AddPicture("tutorial_eyes", 16, 4, 0xFF202020u);
        AddPicture("tutorial_arrow", 10, 10, 0xFF000000u | ARROW);
        AddPicture("tutorial_sand", 10, 10, 0xFF000000u | SAND_ARROW);
    }
};
