#pragma once
// The tank on screen as the shop tests read it while they play: its fish and
// decorations, where a press takes a decoration up, whether the hand holds
// one, and the decorations the tank set in sight when their stored place was
// lost (of the store the tests write).
#include "PlayThroughDriver.h"
#include "game/app/resources/ResourceManager.h"
#include "game/media/textures/Texture.h"
#include "game/tank/plants/BottomControl.h"
#include "game/tank/plants/ExtendedWaterPlantControl.h"
#include "game/tank/scene/ZOrderClientControl.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tankshops {

// The decorations of the tank on screen that are the shop's item.
inline std::vector<ExtendedWaterPlantControl*> TankDecorations(const std::string& item)
{
    std::vector<ExtendedWaterPlantControl*> found;
    auto* tank = dynamic_cast<ZOrderControl*>(MessageServer::GetReceiver("Aquarium bottom").GetUnchecked());
    if (tank == nullptr)
        return found;
    for (const auto& client : tank->GetClients())
        if (auto* decoration = dynamic_cast<ExtendedWaterPlantControl*>(client.GetUnchecked()))
            if (decoration->GetShopId() == item)
                found.push_back(decoration);
    return found;
}

// The middle of the first such decoration's picture, where a press takes it
// up; its picture stands on its floor point, sunk by its ground line.
inline Point DecorationMiddle(const std::string& item)
{
    std::vector<ExtendedWaterPlantControl*> found = TankDecorations(item);
    if (found.empty())
        return Point(-1, -1);
    Point floor = found.front()->GetScreenPos();
    return Point(floor.x, floor.y + int(found.front()->GetHeight()) / 2 - found.front()->GetGroundLine());
}

// The fish of the tank on screen, by their template.
inline std::vector<ObjectWeakPointer<ZOrderClientControl>> TankFish(const std::string& templateName)
{
    std::vector<ObjectWeakPointer<ZOrderClientControl>> fish;
    auto* tank = dynamic_cast<ZOrderControl*>(MessageServer::GetReceiver("Aquarium bottom").GetUnchecked());
    if (tank == nullptr)
        return fish;
    for (const auto& client : tank->GetClients())
        if (client->GetTemplateName() == templateName)
            fish.push_back(client);
    return fish;
}

// The places the sound decorations of the store with a sold fish stand at
// (GameTankShopsTest's second tank).
const Point STORED_PLACES[] = {{220, 139}, {520, 139}, {670, 139}, {170, 159}, {470, 159}};

// The decoration a press takes up at the place the tank set its lost
// decorations at: the first in the tank's order whose place the store did not
// give; nullptr when there is none.
inline ExtendedWaterPlantControl* MendedDecoration()
{
    auto* tank = dynamic_cast<ZOrderControl*>(MessageServer::GetReceiver("Aquarium bottom").GetUnchecked());
    if (tank == nullptr)
        return nullptr;
    for (const auto& client : tank->GetClients())
        if (auto* decoration = dynamic_cast<ExtendedWaterPlantControl*>(client.GetUnchecked()))
            if (std::find(std::begin(STORED_PLACES), std::end(STORED_PLACES), decoration->GetRestPosition()) ==
                std::end(STORED_PLACES))
                return decoration;
    return nullptr;
}

// The middle of a decoration's picture, where a press takes it up.
inline Point MiddleOf(ExtendedWaterPlantControl& decoration)
{
    Point floor = decoration.GetScreenPos();
    return Point(floor.x, floor.y + int(decoration.GetHeight()) / 2 - decoration.GetGroundLine());
}

// Whether the player's hand holds a decoration of the tank.
inline bool InTheHand()
{
    auto* tank = dynamic_cast<ZOrderControl*>(MessageServer::GetReceiver("Aquarium bottom").GetUnchecked());
    if (tank == nullptr)
        return false;
    for (const auto& client : tank->GetClients())
        if (auto* decoration = dynamic_cast<ExtendedWaterPlantControl*>(client.GetUnchecked()))
            if (decoration->IsDragging())
                return true;
    return false;
}

// No fish swims within this of a point, which a press there would reach first.
constexpr float FISH_CLEARANCE = 30.0f;

inline bool NoFishNear(Point at)
{
    auto* tank = dynamic_cast<ZOrderControl*>(MessageServer::GetReceiver("Aquarium bottom").GetUnchecked());
    if (tank == nullptr)
        return false;
    for (const auto& client : tank->GetClients()) {
        if (dynamic_cast<ExtendedWaterPlantControl*>(client.GetUnchecked()) != nullptr)
            continue;
        float halfWidth = client->GetWidth() / 2 + FISH_CLEARANCE;
        float top = client->GetTop() - FISH_CLEARANCE;
        float bottom = client->GetTop() + client->GetHeight() + FISH_CLEARANCE;
        if (std::abs(client->GetLeft() - float(at.x)) < halfWidth && top < float(at.y) && float(at.y) < bottom)
            return false;
    }
    return true;
}

// Where the tank set the decorations whose place was lost, whether that is
// on the floor of the tank, and whether their pictures stand clear of the
// shop's game panel, as tall as its picture (from the scene's bottom edge).
inline void NoteMendedPlace(const std::string& facts)
{
    ExtendedWaterPlantControl* decoration = MendedDecoration();
    if (decoration == nullptr)
        return;
    Point rest = decoration->GetRestPosition();
    int panelTop = GetResourceManager().GetTexture("game_panel")->GetRect().height;
    Note(facts, "mended-place", std::to_string(rest.x) + "," + std::to_string(rest.y));
    Note(facts, "mended-on-floor", BottomControl::IsValidPlace(rest.x, rest.y, 2) ? "yes" : "no");
    Note(facts, "mended-above-panel", rest.y - decoration->GetGroundLine() >= panelTop ? "yes" : "no");
}

// What the tank 2 shop pays back for its decorations: (cost / 20 + 1) x 15.
inline int SellPrice(const std::string& item)
{
    const std::map<std::string, int> prices = {{"Shell1", 165}, {"Stone1", 240}, {"Shell2", 345}};
    auto price = prices.find(item);
    return price == prices.end() ? -1 : price->second;
}

} // namespace tankshops
