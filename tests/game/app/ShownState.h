#pragma once
// What the shown screens of the running program hold, as a player would see
// it: the targets a control draws itself, the shop's tab and sell dialogs, the
// level's seahorses, misses and guide; for the tests that drive the game.
#include "ControlCrawler.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"
#include "game/hiddenobject/fish/FishContainerControl.h"
#include "game/hiddenobject/fish/HintFish.h"
#include "game/movies/dialogs/PersDialogControl.h"

namespace shown {

// Where a player presses a target a control draws itself (a tutorial's or a
// guide's button), looked up on the shown control of that kind.
template <class T>
std::function<bool(Point&)> TargetOf(const std::string& name)
{
    return [name](Point& at) {
        bool found = false;
        crawl::ForEachShown([&](Control* control) {
            auto* source = dynamic_cast<T*>(control);
            if (found || source == nullptr)
                return;
            source->ForEachClickTarget([&](const std::string& target, const std::function<bool(Point)>& isOn) {
                if (found || target != name)
                    return;
                std::vector<Point> areas = crawl::AreasWhere(isOn);
                if (!areas.empty()) {
                    at = areas.front();
                    found = true;
                }
            });
        });
        return found;
    };
}

// The shop's open tab, or -1 off the shop.
inline int ShopTab()
{
    auto* shop = crawl::FindShown<ShopControl>();
    return shop == nullptr || shop->GetButtonSet() == NULL ? -1 : shop->GetButtonSet()->GetValue();
}

inline std::string ShopDialogState() { return MessageServer::SendMessageReply("Shop modal dialog", "get state"); }

// The sell dialogs shown: each has one OK, which names what it sells.
inline int SellDialogs()
{
    int count = 0;
    crawl::ForEachShown([&](Control* control) {
        auto* button = dynamic_cast<MessageButtonControl*>(control);
        if (button == nullptr)
            return;
        const std::string& message = button->GetMessage();
        count += message.rfind("minus confirmed ", 0) == 0 || message.rfind("confirmed item sell ", 0) == 0 ? 1 : 0;
    });
    return count;
}

inline int Amount(const std::string& id) { return PermanentStorage::GetLocalIntOrDef(id + "Amount", 0); }

inline int StoredHints() { return PermanentStorage::GetLocalIntOrDef("nHints", 0); }

// The seahorses on their way out of the vessel to a wanted thing.
inline int SeahorsesOut()
{
    auto* container = crawl::FindShown<FishContainerControl>();
    if (container == nullptr)
        return 0;
    int out = 0;
    for (const auto& fish : container->GetFishes())
        out += fish->IsIdle() ? 0 : 1;
    return out;
}

inline int Misses()
{
    auto* field = crawl::FindShown<ISpyFieldControl>();
    return field == nullptr ? -1 : field->GetStat().GetMisses();
}

inline bool GuideUp()
{
    auto* guide = crawl::FindShown<PersDialogControl>();
    return guide != nullptr && !guide->IsHidden() && guide->IsStepShown();
}

} // namespace shown
