#pragma once
#include "ChooseSounds.h"

#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/resources/ResourceManager.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/progression/choose/ChooseControl.h"
#include "game/progression/choose/ChooseControlBook.h"
#include "game/progression/choose/ChooseControls.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/Failures.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An item of the screen that the test drives: a square of its own at a place
// of its own, whose busy flag and pending message the test sets, and that
// writes what happens to it into the shared log as "name:what".
class FakeItem : public ChooseControlItem {
public:
    FakeItem(ObjectWeakPointer<XmlElement> xe, Lines& log)
        : ChooseControlItem(xe), name(xe->GetStringAttribute("name")), x(xe->GetIntAttributeOrDef("x", 0)),
          y(xe->GetIntAttributeOrDef("y", 0)), depth(xe->GetFloatAttributeOrDef("depth", 0)), _log(log)
    {
        xe->SetTreeVisited();
    }

    static constexpr int SIZE = 50;

    float GetDepth() override { return depth; }
    float GetX() override { return float(x); }
    float GetY() override { return float(y); }
    bool IsPointInside(int px, int py) override { return x <= px && px < x + SIZE && y <= py && py < y + SIZE; }
    bool IsBusy() override { return busy; }
    std::string GetPendingMessage() override { return message; }
    void ExecuteCommand(const std::string& command) override
    {
        _log.push_back(name + ":" + command);
        auto answer = answers.find(command);
        if (answer != answers.end())
            message = answer->second;
    }
    void OnClick() override
    {
        _log.push_back(name + ":click");
        message = clickMessage;
        busy = true;
    }
    void OnMouseEnter() override
    {
        _log.push_back(name + ":enter");
        message = enterMessage;
    }
    void OnMouseLeave() override
    {
        _log.push_back(name + ":leave");
        message = leaveMessage;
    }
    bool IsClickable() override { return true; }

    std::string name;
    int x, y;
    float depth;
    bool busy = false;
    std::string message;
    std::string clickMessage;
    std::string enterMessage;
    std::string leaveMessage;
    // The message a command leaves.
    std::map<std::string, std::string> answers;

private:
    Lines& _log;
};

// The tank-choice screen on small pictures and the three book models of the
// test data. Books stand with their spine at (x, y) and are 142 x 199 pixels
// at depth 1 (20 x 28 model units at the scale 7.1): a closed book shows its
// red cover, an open one its white page on a blue back, the cover's green
// inside to the left of the spine. Cups and cassettes are fake items.
class ChooseTest : public GameWidgetTest {
protected:
    static constexpr std::uint32_t GREEN = 0x00FF00u;
    static constexpr std::uint32_t PAGE = 0xFFFFFFu;
    static constexpr std::uint32_t MAGENTA = 0xFF00FFu;
    static constexpr float MODEL_SCALE = 7.1f;
    // Half the book's height and its width at depth 1, in pixels.
    static constexpr float HALF_HEIGHT = 14 * MODEL_SCALE;
    static constexpr float WIDTH = 20 * MODEL_SCALE;

    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterChooseControls();
        for (const char* tank : {"1", "2", "3"}) {
            PermanentStorage::SetLocalString(std::string(tank) + " Cup", "None");
            PermanentStorage::SetLocalString(std::string(tank) + " Cup Last Show", "None");
            PermanentStorage::SetLocalBool(std::string(tank) + " tank unlocked", false);
        }
        PermanentStorage::SetLocalString("Current Tank", "1");
        PermanentStorage::SetLocalBool("mega cup showed", false);
        AddPicture("icon", 100, 60, 0xFF806040u);
        AddPicture("shadow", 100, 60, 0xFF202020u);
        AddPicture("lock", 20, 20, 0xFFFFFF00u);
        AddPicture("choose_tank_lock_background_wave", 10, 10, 0xFF00FFFFu);
        AddPicture("background", 8, 8, 0xFF000000u);
        AddPicture("tankview", 40, 40, 0xFF000000u | MAGENTA);
        coverPicture = WritePicture("cover.png", 8, 8, [](int x, int) { return x < 4 ? 0xFFFF0000u : 0xFF00FF00u; });
        basePicture = WritePicture("base.png", 8, 8, [](int, int) { return 0xFF0000FFu; });
        pagePicture = WritePicture("page.png", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
        LoadModels();
        choosesounds::Load();
        // Help panels: a grey square in the corner.
        for (const char* name : {"bookHelp1", "bookHelp2", "bookHelp3", "lockHelp"})
            AddTemplate(name, "<StaticTextureControl><position x='780' y='580'/><texture textureId='grey'/>"
                              "<children/></StaticTextureControl>");
        for (const char* name : {"Choose", "RaysAlphaChanger", "Title", "Lock"})
            recorders.emplace_back(new RecordingReceiver(name, heard));
        ChooseControl::SetCupMaker([this](ObjectWeakPointer<XmlElement> xe, bool placed, ObjectWeakPointer<Control>) {
            ObjectSmartPointer<FakeItem> cup(new FakeItem(xe, log));
            log.push_back(cup->name + (placed ? ":placed" : ":not placed"));
            fakes[cup->name] = cup;
            return ObjectSmartPointer<ChooseControlItem>(cup);
        });
        ChooseControl::SetCassetteMaker([this](ObjectWeakPointer<XmlElement> xe) {
            ObjectSmartPointer<FakeItem> cassette(new FakeItem(xe, log));
            fakes[cassette->name] = cassette;
            return ObjectSmartPointer<ChooseControlItem>(cassette);
        });
    }

    void TearDown() override
    {
        screen = ObjectSmartPointer<Control>();
        fakes.clear();
        ChooseControl::SetCupMaker(nullptr);
        ChooseControl::SetCassetteMaker(nullptr);
        // Messages queued for later go before their receivers do.
        MessageServer::ProcessPostedMessages();
        recorders.clear();
        for (const std::string& name : templates)
            TemplateLib::UnregisterTemplate(name);
        GameWidgetTest::TearDown();
    }

    // Each test gets models of ids of its own: the resource manager keeps a
    // model for the run and takes no second one of the same id.
    void LoadModels()
    {
        static int loaded = 0;
        ++loaded;
        const char* data = std::getenv("CZ_TEST_DATA");
        std::string source = std::string(data != nullptr ? data : "tests/data") + "/progression/";
        std::string list = "<Resources><Models>";
        for (const char* part : {"cover", "base", "page"}) {
            std::string id = std::string("book_") + part + std::to_string(loaded);
            models[part] = id;
            // A copy in the test's folder: the model's cache is written beside it.
            TempDir::Write(folder.File(id + ".ase"), TempDir::Read(source + "book_" + part + ".ase"));
            list += "<model id='" + id + "' path='" + folder.File(id + ".ase") + "'/>";
        }
        list += "</Models></Resources>";
        static MediaResourceBuilders builders;
        ResourceBuilders* before = GetResourceManager().GetBuilders();
        GetResourceManager().SetBuilders(&builders);
        GetResourceManager().LoadResources(ParseElement(list));
        GetResourceManager().SetBuilders(before);
    }

    void AddTemplate(const std::string& name, const std::string& text)
    {
        TemplateLib::RegisterTemplate(name, ParseElement(text));
        templates.push_back(name);
    }

    struct BookSpec {
        std::string tank = "1";
        // The rest place, and the one flight key at time 1 (defaults to the rest place).
        float x = 400, y = 300, depth = 1;
        float toX = -1, toY = -1, toDepth = -1;
        float flyTime = 2, openStartTime = 1, openTime = 0.6f;
        bool lockSpline = true;
        std::string extra;
        // Which model each part of the book shows.
        std::string left = "cover", rigth = "base", page = "page";
        float aquaScale = 1, aquaX = 0, aquaY = 0;
    };

    // Books of tanks 1, 2 and 3 with their spines at x 100, 350 and 600 (their
    // icons 100 x 60 above and right of it), at y 300.
    std::string Books() const
    {
        std::string books;
        float x = 100;
        for (const char* tank : {"1", "2", "3"}) {
            BookSpec spec;
            spec.tank = tank;
            spec.x = x;
            x += 250;
            books += BookXml(spec);
        }
        return books;
    }

    std::string BookXml(const BookSpec& s) const
    {
        auto f = [](float v) { return std::to_string(v); };
        float toX = s.toX < 0 ? s.x : s.toX, toY = s.toY < 0 ? s.y : s.toY,
              toDepth = s.toDepth < 0 ? s.depth : s.toDepth;
        std::string flight = "spline flyTime='" + f(s.flyTime) + "' openStartTime='" + f(s.openStartTime) +
                             "' openTime='" + f(s.openTime) + "'";
        std::string xml = "<bookItem tank='" + s.tank + "'><helpToolTip templateName='bookHelp" + s.tank +
                          "'/><lockToolTip templateName='lockHelp'/>"
                          "<exactPosition x='" +
                          f(s.x) + "' y='" + f(s.y) + "' depth='" + f(s.depth) + "' aquaScale='" + f(s.aquaScale) +
                          "' aquaX='" + f(s.aquaX) + "' aquaY='" + f(s.aquaY) +
                          "' zUpTime='0.1'/>"
                          "<icon2D x='0' y='0' z='0.5' textureId='icon'/><message value='go " +
                          s.tank +
                          "'/>"
                          "<" +
                          flight + "><key time='1' x='" + f(toX) + "' y='" + f(toY) + "' depth='" + f(toDepth) +
                          "'/></spline>";
        if (s.lockSpline)
            xml += "<spline with='lock' flyTime='0.9' openStartTime='" + f(s.openStartTime) + "' openTime='" +
                   f(s.openTime) + "'><key time='0.5' x='" + f(s.x + 4) + "' y='" + f(s.y) + "' depth='" + f(s.depth) +
                   "' zAngle='3'/></spline>";
        xml += "<models left='" + models.at(s.left) + "' rigth='" + models.at(s.rigth) + "' page='" +
               models.at(s.page) + "'/><Textures2D left='" + Picture(s.left) + "' rigth='" + Picture(s.rigth) +
               "' page='" + Picture(s.page) + "'/>" + s.extra + "</bookItem>";
        return xml;
    }

    std::string Picture(const std::string& part) const
    {
        return part == "cover" ? coverPicture : part == "base" ? basePicture : pagePicture;
    }

    // A book alone, as the screen would make it; the screen's child is the tank view.
    std::unique_ptr<ChooseControlBook> MakeBook(const BookSpec& spec, bool unlocked,
                                                ObjectWeakPointer<Control> aquarium = ObjectWeakPointer<Control>())
    {
        return std::make_unique<ChooseControlBook>(ParseElement(BookXml(spec)), aquarium, unlocked);
    }

    // The screen with the items' text; child is the element inside "child".
    void MakeScreen(const std::string& items, const std::string& child = "")
    {
        screen = ObjectSmartPointer<Control>();
        std::string xml = "<ChooseControl reciver='Choose'><messageReceiver name='ChooseScreen'/>"
                          "<times initial='0.5' reshow='0.2'/><texture textureId='background'/>" +
                          (child.empty() ? std::string() : "<child>" + child + "</child>") + "<items>" + items +
                          "</items></ChooseControl>";
        screen = Build(xml);
    }

    // With CZ_SHOTS naming a folder, the frame is kept there as a PNG to look at.
    static void Keep(const Frame& frame, const std::string& name)
    {
        const char* shots = std::getenv("CZ_SHOTS");
        if (shots == nullptr)
            return;
        pictures::PngSpec spec{frame.width, frame.height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        for (std::uint32_t p : frame.pixels)
            spec.samples.insert(spec.samples.end(), {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), 255});
        pictures::WritePng(std::string(shots) + "/" + name + ".png", spec);
    }

    // The same object, whatever the pointers' types; null matches null.
    template <class A, class B>
    static bool Same(const A& a, const B& b)
    {
        return !(a < b) && !(b < a);
    }

    ObjectWeakPointer<ChooseControl> Screen() { return As<ChooseControl>(screen); }

    ObjectWeakPointer<ChooseControlBook> Book(std::size_t index)
    {
        return ObjectWeakPointer<ChooseControlItem>(Screen()->GetBooks().at(index)).DynamicCast<ChooseControlBook>();
    }

    // Time in frames of a hundredth of a second.
    void Run(ObjectWeakPointer<Control> control, float seconds)
    {
        const float frame = 0.01f;
        for (; seconds > frame / 2; seconds -= frame)
            control->Update(frame);
    }

    template <class Item>
    static void RunItem(Item& item, float seconds)
    {
        const float frame = 0.01f;
        for (; seconds > frame / 2; seconds -= frame)
            item.Update(frame);
    }

    bool Move(int x, int y, bool handled = false)
    {
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(x, y, false));
        if (handled)
            move->SetMouseHandled();
        screen->OnMouseMove(move);
        return move->IsMouseHandled();
    }

    void Press(int x, int y)
    {
        Move(x, y);
        ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(false));
        screen->OnMouseDown(down);
    }

    // What the receivers heard since the last call.
    Lines Heard()
    {
        MessageServer::ProcessPostedMessages();
        Lines out = heard;
        heard.clear();
        return out;
    }

    Lines TakeLog()
    {
        Lines out = log;
        log.clear();
        return out;
    }

    // Held through owners whose release may report, as the pointers' own may.
    std::unique_ptr<ObjectSmartPointer<Control>> heldScreen{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& screen = *heldScreen;
    Lines heard;
    Lines log;
    using Fakes = std::map<std::string, ObjectSmartPointer<FakeItem>>;
    std::unique_ptr<Fakes> heldFakes{new Fakes()};
    Fakes& fakes = *heldFakes;
    std::vector<std::unique_ptr<RecordingReceiver>> recorders;
    std::vector<std::string> templates;
    std::map<std::string, std::string> models;
    std::string coverPicture, basePicture, pagePicture;
};
