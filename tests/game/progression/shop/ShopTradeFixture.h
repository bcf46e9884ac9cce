#pragma once
#include "ShopFixture.h"

#include "game/gui/templates/TemplateLib.h"
#include "game/tank/fish/FishControl.h"
#include "game/tank/plants/ExtendedWaterPlantControl.h"
#include "support/Failures.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace trade {

// The shop screen's modal dialog: what it is told, and the fish sell
// dialog's tree as it stands while the dialog is made from it.
class DialogKeeper : public MessageReceiver {
public:
    DialogKeeper() : MessageReceiver(ReceiverXml("Shop modal dialog")) {}
    void ReceiveMessage(const std::string& message) override
    {
        said.push_back(message);
        if (message == "template FishSellDialog")
            tree = ObjectSmartPointer<XmlElement>(new XmlElement(TemplateLib::GetTemplate("FishSellDialog")));
    }
    Lines said;
    ObjectSmartPointer<XmlElement> tree;
};

// The (x, y) of each crab of a dialog tree, in order.
inline std::vector<Point> CrabPlaces(ObjectWeakPointer<XmlElement> dialog)
{
    std::vector<Point> places;
    ObjectWeakPointer<XmlElement> children = dialog->GetFirstChildElement("children");
    for (ObjectWeakPointer<XmlElement> child = children->GetFirstChildElement("CrabControl"); child != NULL;
         child = child->GetNextElement("CrabControl")) {
        ObjectWeakPointer<XmlElement> pos = child->GetFirstChildElement("animationPos");
        places.push_back(Point(pos->GetIntAttribute("x"), pos->GetIntAttribute("y")));
    }
    return places;
}

} // namespace trade

// The shop panel over its tank with the shop screen's basket, movers and
// modal dialog standing by; the fish the shop sells are real fish of the tank.
class ShopTradeTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        for (const char* name : {"Sell target", "Sell mover", "Shop mover"})
            _parts.push_back(std::make_unique<RecordingReceiver>(name, heard));
        dialog = std::make_unique<trade::DialogKeeper>();
    }

    bool HearsTrade() const override { return true; }

    void TearDown() override
    {
        // The panel tells the tank its state as it goes.
        panel = ObjectSmartPointer<Control>();
        _standIn.reset();
        _parts.clear();
        dialog.reset();
        ShopTest::TearDown();
    }

    static int Money() { return PermanentStorage::GetLocalInt("Money"); }
    static int Stored(const std::string& name) { return PermanentStorage::GetLocalInt(name); }

    // The pointer over the slot selects its item.
    void Select(int slot)
    {
        MoveTo(SlotMiddle(slot).x, SlotMiddle(slot).y);
        Panel().Update(0.0f);
    }

    // The item held from the strip carried on over the tank to the point and
    // put down there: the captured pointer moves for the panel and the tank
    // alike, and the tank takes a frame on the way.
    void PutDownInTank(int x, int y)
    {
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(x, y, true));
        panel->OnMouseMove(move);
        tank->OnMouseMove(move);
        tank->Update(0.02f);
        ReleaseOverTank();
    }
    // The press that carries an item ends, for the panel and the tank alike.
    void ReleaseOverTank()
    {
        ObjectSmartPointer<MouseUpEvent> up(new MouseUpEvent(true));
        panel->OnMouseUp(up);
        tank->OnMouseUp(up);
    }

    // What the money effect is told for the amount with the sign, at the strip's point.
    std::string StripMoney(const std::string& signedAmount)
    {
        Point at = Strip().GetMoneyEffectPoint();
        return signedAmount + "," + std::to_string(at.x) + "," + std::to_string(at.y);
    }

    // What the tank, the basket and the movers heard since the last call.
    Lines Moves()
    {
        Lines moves;
        Lines rest;
        for (const std::string& line : heard) {
            bool move = line.rfind("Aquarium bottom:", 0) == 0 || line.rfind("Sell ", 0) == 0 ||
                        line.rfind("Shop mover:", 0) == 0;
            (move ? moves : rest).push_back(line);
        }
        heard = rest;
        return moves;
    }

    // A receiver in place of the tank that notes what it is told.
    void StandInForTheTank()
    {
        tank = ObjectSmartPointer<ZOrderControl>();
        _standIn = std::make_unique<RecordingReceiver>("Aquarium bottom", heard);
    }

    static bool Has(const Lines& lines, const std::string& what)
    {
        return std::find(lines.begin(), lines.end(), what) != lines.end();
    }

    // The fish of the tank made by the factory from the kind's template.
    std::vector<ObjectWeakPointer<FishControl>> FishOf(const std::string& name)
    {
        std::vector<ObjectWeakPointer<FishControl>> fish;
        for (const auto& client : tank->GetClients()) {
            auto* one = dynamic_cast<FishControl*>(client.GetUnchecked());
            if (one != nullptr && one->GetName() == name)
                fish.push_back(ObjectWeakPointer<FishControl>(one));
        }
        return fish;
    }

    void RunTank(float seconds, float step = 0.02f)
    {
        for (float t = 0; t < seconds; t += step) {
            tank->Update(step);
            Panel().Update(step);
        }
    }

    std::unique_ptr<trade::DialogKeeper> dialog;

private:
    std::vector<std::unique_ptr<RecordingReceiver>> _parts;
    std::unique_ptr<RecordingReceiver> _standIn;
};
