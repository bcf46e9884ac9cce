#pragma once
#include "ShopSounds.h"

#include "game/app/RecordingReceiver.h"
#include "game/gui/buttons/Button.h"
#include "game/gui/buttons/ButtonSet.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/buttons/SlideBar.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/progression/shop/ButtonList.h"
#include "game/progression/shop/ShopControl.h"
#include "game/progression/shop/ShopControls.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/tank/TankFixture.h"
#include "game/widgets/GameWidgetFixture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shop {

const std::string GAME_TREE = CZ_GAME_DATA_DIR;
const std::string SHOP_PICTURES = std::string(CZ_BUILT_GAME_DATA_DIR) + "/textures/shop";
// The receivers the shop talks to, each noting "name:message".
const char* const LISTENERS[] = {"FishIndicator", "BeautyIndicator",  "ComfortIndicator",
                                 "Description",   "CupRenderElement", "PersDialog",
                                 "ShopContext",   "NotEnouthMoney",   "Money effect"};
// The panel's strip: its origin in the panel and the step from slot to slot
// (the slot picture is 79 wide, 3 between).
const Point STRIP(254, 22);
constexpr int STEP = 82;
constexpr int SLOT_WIDTH = 79;
constexpr int SLOT_HEIGHT = 70;

// The player's money and tutorial state of a test: no tutorial, some money.
inline void ResetPlayer(int money = 1000)
{
    PermanentStorage::SetLocalInt("Money", money);
    PermanentStorage::SetLocalBool("inItemBuy", false);
    PermanentStorage::SetLocalBool("inTutorial", false);
    PermanentStorage::SetLocalInt("Current tutorial messages", 0);
}

// The screen that shows the description balloon: what it is told, and the
// balloon's tree as it gets it.
class BalloonKeeper : public MessageReceiver {
public:
    BalloonKeeper() : MessageReceiver(ReceiverXml("Over shop screen")) {}
    void ReceiveMessage(const std::string& message) override
    {
        said.push_back(message);
        if (message == "template tavo-template")
            tree = ObjectSmartPointer<XmlElement>(new XmlElement(TemplateLib::GetTemplate("tavo-template")));
    }
    Lines said;
    ObjectSmartPointer<XmlElement> tree;
};

} // namespace shop

// The shop panel of the game data tree over a tank made as the tank tests make
// theirs, holding two fish of kind Fish2 and one of Fish4, with the shop's
// pictures painted at build time, its templates, and fonts standing in for
// the shop's. The panel is built from its screen file; the tank keeps the
// panel's state as it does in the game.
class ShopTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterShopControls();
        for (const auto& entry : std::filesystem::directory_iterator(shop::SHOP_PICTURES))
            AddPictureFile(entry.path().stem().string(), entry.path().string());
        for (const char* font : {"russian", "name_of_items", "tutorial", "price_gold", "price_gold_red"})
            if (!GetRenderDevice().HasFont(font))
                GetRenderDevice().AddFontAlias(font, "money23");
        RegisterTemplates();
        for (const char* file : {"Shop1.xml", "Shop2.xml", "Shop3.xml"})
            std::filesystem::copy_file(shop::GAME_TREE + "/shop/" + file, folder.File(file),
                                       std::filesystem::copy_options::overwrite_existing);
        shop::ResetPlayer();
        _tankSetting = std::make_unique<TankSetting>(folder);
        LoadFishPictures();
        sounds = std::make_unique<ShopSounds>(HearsTrade());
        tank = MakeTank(TankText("useStorage=\"false\"", "<defaultLayout>" + Fish("a", "Fish2") + Fish("b", "Fish2") +
                                                             Fish("c", "Fish4") + "</defaultLayout>"));
        for (const char* name : shop::LISTENERS)
            _listeners.push_back(std::make_unique<RecordingReceiver>(name, heard));
        balloon = std::make_unique<shop::BalloonKeeper>();
    }

    void TearDown() override
    {
        panel = ObjectSmartPointer<Control>();
        tank = ObjectSmartPointer<ZOrderControl>();
        _listeners.clear();
        balloon.reset();
        sounds.reset();
        _tankSetting.reset();
        for (const std::string& name : _templates)
            TemplateLib::UnregisterTemplate(name);
        GameWidgetTest::TearDown();
    }

    // Whether the samples of buying and selling are heard on the capture output.
    virtual bool HearsTrade() const { return false; }

    static std::string Fish(const std::string& name, const std::string& kind)
    {
        // Near the point of the tank where a bought fish's hearts show.
        return "<TestClientControl name=\"" + name + "\" kind=\"" + kind +
               "ControlTemplate\" depth=\"0.5\" left=\"400\" top=\"500\"/>";
    }

    // The panel as the screen file describes it, with the changes given.
    static std::string PanelText(const std::map<std::string, std::string>& replaced = {})
    {
        return ShopFileText("ShopPanel.xml", replaced);
    }

    // A file of the game's shop folder with the changes given; a change whose
    // text the file lacks fails the test.
    static std::string ShopFileText(const std::string& file, const std::map<std::string, std::string>& replaced)
    {
        std::string text = TempDir::Read(shop::GAME_TREE + "/shop/" + file);
        for (const auto& [from, to] : replaced) {
            std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at, from.size(), to);
        }
        return text;
    }

    void BuildPanel(const std::string& text = PanelText())
    {
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(text);
        panel = CreateControl(ObjectWeakPointer<Control>(), ObjectSmartPointer<XmlElement>(document->GetRootElement()));
        ASSERT_TRUE(panel.IsKindOf<ShopControl>());
    }

    ShopControl& Panel() { return *panel.DynamicCast<ShopControl>().operator->(); }
    ButtonList& Strip() { return *Panel().GetContent().operator->(); }
    int Tab() { return Panel().GetButtonSet()->GetValue(); }
    float Knob() { return Panel().GetSlideBar()->GetThumbPosition(); }

    void SetTab(int tab)
    {
        Panel().ReceiveMessage("set tab " + std::to_string(tab));
        Panel().Update(0.0f);
    }

    // The panel's mouse at a point of the panel (which stands at the screen's origin).
    // A move during a press comes captured.
    void MoveTo(int x, int y, bool captured = false)
    {
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(x, y, captured));
        panel->OnMouseMove(move);
    }
    void Press(bool captured = false)
    {
        ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(captured));
        panel->OnMouseDown(down);
    }
    void Release()
    {
        ObjectSmartPointer<MouseUpEvent> up(new MouseUpEvent(true));
        panel->OnMouseUp(up);
    }
    // The middle of the visible slot (0 to 4) of the strip.
    static Point SlotMiddle(int slot)
    {
        return Point(shop::STRIP.x + ButtonList::FIRST_SLOT_X + slot * shop::STEP + shop::SLOT_WIDTH / 2,
                     shop::STRIP.y + shop::SLOT_HEIGHT / 2);
    }

    // The screen without that receiver.
    void DropListener(const std::string& name)
    {
        for (auto listener = _listeners.begin(); listener != _listeners.end(); ++listener)
            if ((*listener)->GetReceiverName() == name) {
                _listeners.erase(listener);
                return;
            }
    }

    // Messages heard by one receiver since the last call, without its name.
    Lines HeardBy(const std::string& name)
    {
        Lines mine;
        Lines rest;
        for (const std::string& line : heard) {
            if (line.rfind(name + ":", 0) == 0)
                mine.push_back(line.substr(name.size() + 1));
            else
                rest.push_back(line);
        }
        heard = rest;
        return mine;
    }

    Lines heard;
    std::unique_ptr<ShopSounds> sounds;
    std::unique_ptr<shop::BalloonKeeper> balloon;

private:
    // Held apart: a fixture's own destructor may not throw.
    std::unique_ptr<ObjectSmartPointer<ZOrderControl>> _tank{new ObjectSmartPointer<ZOrderControl>()};
    std::unique_ptr<ObjectSmartPointer<Control>> _panel{new ObjectSmartPointer<Control>()};

protected:
    ObjectSmartPointer<ZOrderControl>& tank = *_tank;
    ObjectSmartPointer<Control>& panel = *_panel;

private:
    void AddPictureFile(const std::string& name, const std::string& path)
    {
        registered[name] = TextureFactory(
            Description({{"path", path}, {"upload", "always"}, {"storage", "disk-preload"}, {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath(name, registered[name]);
    }

    // The shop's fish swim in the tank (the gold and violet ones as the red):
    // a red 40x20 body in two frames, a green turn, a grey shadow, the landing net that lifts a sold fish, the
    // fish's effects (empty) and a script that only swims.
    void LoadFishPictures()
    {
        auto picture = [this](const std::string& name, int width, int height, std::uint32_t argb) {
            return WritePicture(name + ".png", width, height, [argb](int, int) { return argb; });
        };
        picture("shop_fish_swim0", 40, 20, 0xFFFF2020u);
        picture("shop_fish_swim1", 40, 20, 0xFFFF2020u);
        picture("shop_fish_turn0", 40, 20, 0xFF20FF20u);
        std::string textures;
        for (const char* name : {"shop_fish_shadow", "sa4ok", "sa4ok_up", "net", "net_up"})
            textures += std::string("<texture id=\"") + name + "\" path=\"" + picture(name, 8, 4, 0xFF808080u) +
                        "\" upload=\"refcount\"/>";
        auto animation = [this](const char* id, int count, const char* frames) {
            return std::string("<TextureSetAnimation id=\"") + id + "\" start=\"0\" step=\"1\" count=\"" +
                   std::to_string(count) + "\"><texture path=\"" + folder.File(frames) +
                   "\" upload=\"refcount\" storage=\"disk-preload\" filter=\"point\"/></TextureSetAnimation>";
        };
        TempDir::Write(folder.File("shop fish.xml"),
                       "<Resources><Textures storage=\"disk-preload\" filter=\"point\">" + textures +
                           "</Textures><Animations>" + animation("shop_fish_side", 2, "shop_fish_swim[frameId].png") +
                           animation("shop_fish_turn", 1, "shop_fish_turn[frameId].png") +
                           animation("shop_fish_gold_side", 2, "shop_fish_swim[frameId].png") +
                           animation("shop_fish_gold_turn", 1, "shop_fish_turn[frameId].png") +
                           animation("shop_fish_violet_side", 2, "shop_fish_swim[frameId].png") +
                           animation("shop_fish_violet_turn", 1, "shop_fish_turn[frameId].png") +
                           "</Animations></Resources>");
        GetResourceManager().LoadResourceFile(folder.File("shop fish.xml"));
        TempDir::Write(folder.File("shop fish effects.xml"),
                       "<Effects><Effect name='BubblesFishPath'/><Effect name='BreafBubbles'/>"
                       "<Effect name='FastHearts'/><Effect name='LoveIsEffect'/></Effects>");
        GetEffectLibrary().LoadEffects(folder.File("shop fish effects.xml"));
        TempDir::Write(folder.File("fish.s"), "swim 10\r\n");
    }

    void RegisterTemplates()
    {
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(shop::GAME_TREE + "/shop/ShopTemplates.xml"));
        ObjectWeakPointer<XmlElement> root = document->GetRootElement();
        root->SetTreeVisited();
        // The screen loads the file as a template collection: the templates stand in its base.
        root = root->GetFirstChildElement("base");
        for (ObjectWeakPointer<XmlElement> t = root->GetFirstChildElement("Template"); t != NULL;
             t = t->GetNextElement("Template")) {
            std::string name = t->GetStringAttribute("templateName");
            TemplateLib::RegisterTemplate(name,
                                          ObjectSmartPointer<XmlElement>(new XmlElement(t->GetFirstChildElement())));
            _templates.push_back(name);
        }
    }

    std::unique_ptr<TankSetting> _tankSetting;
    std::vector<std::unique_ptr<RecordingReceiver>> _listeners;
    std::vector<std::string> _templates;
};
