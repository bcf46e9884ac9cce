#include "game/tank/scene/StoredPlantEntry.h"

#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/plants/BottomControl.h"
#include "game/tank/scene/StoredField.h"
#include "game/tank/scene/StoredPlantLayers.h"
#include "game/tank/talk/ShopScreenLayout.h"

#include <algorithm>

namespace {

using PlantFieldKind = StoredField::Kind;

const char* const ITEM_TEMPLATE_SUFFIX = "ControlTemplate";
const char* const PLANT_PLACE = "position";
const char* const PLANT_GROUND = "ground";
const char* const PLANT_GROUND_LINE = "groundLine";
const char* const PLANT_SHOP_ITEM = "shopItem";
const char* const PLANT_ICON = "icon";
const char* const PLANT_MARK = "disallowed";
const char* const PLANT_FEAR = "fear";
const char* const PLANT_FEAR_SPREAD = "arc";
// Set while the shop's buyer drags a new plant in: the plant takes its place
// under the mouse, wherever that is.
const char* const PLANT_IN_DRAGGING = "createInDragging";
const char* const PLANT_FLAGS[] = {"fog", "canBeMirrored", "mirror"};

std::string JoinPlantMends(const std::string& first, const std::string& second)
{
    return first.empty() ? second : second.empty() ? first : first + "; " + second;
}

std::string PlaceText(Point place) { return std::to_string(place.x) + "," + std::to_string(place.y); }

// Whether a decoration may be left at the place: where its tank lets an item
// stand or, in a tank without a floor of its own, anywhere within the scene.
bool IsPlaceKept(Point place, int tank)
{
    return !BottomControl::HasFloor(tank) || BottomControl::IsValidPlace(place.x, place.y, tank);
}

int GroundLineOf(ObjectWeakPointer<XmlElement> plant)
{
    if (plant == NULL)
        return 0;
    ObjectWeakPointer<XmlElement> ground = plant->GetFirstChildElement(PLANT_GROUND);
    int line = 0;
    if (ground != NULL)
        ground->TryGetIntAttribute(PLANT_GROUND_LINE, line);
    return line;
}

ObjectWeakPointer<XmlElement> TemplateOf(const std::string& item)
{
    const std::string name = item + ITEM_TEMPLATE_SUFFIX;
    return TemplateLib::IsTemplateRegistered(name) ? TemplateLib::GetTemplate(name) : ObjectWeakPointer<XmlElement>();
}

// The place's coordinates, read into place: what is wrong with them, or with
// where they stand, in words.
std::string BadPlace(ObjectWeakPointer<XmlElement> element, int tank, bool onTheFloor, Point& place)
{
    std::string bad = BadStoredFields(
        element, {SceneCoordinate("x", PlantFieldKind::WHOLE), SceneCoordinate("y", PlantFieldKind::WHOLE)});
    if (!bad.empty())
        return bad;
    element->TryGetIntAttribute("x", place.x);
    element->TryGetIntAttribute("y", place.y);
    if (onTheFloor && !IsPlaceKept(place, tank))
        return "its place " + PlaceText(place) + " is off the floor of tank " + std::to_string(tank);
    return "";
}

std::string SetInSight(ObjectWeakPointer<XmlElement> element, int tank, int groundLine, const std::string& why)
{
    Point place = PlaceInSight(tank, groundLine);
    element->SetIntAttribute("x", place.x);
    element->SetIntAttribute("y", place.y);
    return why + "; it is set at " + PlaceText(place);
}

std::string DropBadFlag(ObjectWeakPointer<XmlElement> element, const char* flag, const std::string& then)
{
    std::string bad = BadStoredField(element, StoredField{flag, PlantFieldKind::BOOL, false});
    if (bad.empty())
        return "";
    element->RemoveAttribute(flag);
    return bad + "; " + then;
}

// Every child of that name goes when the first, which the plant reads, is bad.
std::string DropBadChild(ObjectWeakPointer<XmlElement> plant, const char* name,
                         std::initializer_list<StoredField> fields, const std::string& then)
{
    ObjectWeakPointer<XmlElement> child = plant->GetFirstChildElement(name);
    if (child == NULL)
        return "";
    std::string bad = BadStoredFields(child, fields);
    if (bad.empty())
        return "";
    for (; child != NULL; child = plant->GetFirstChildElement(name))
        child->Unlink();
    return bad + "; " + then;
}

std::string MendFlags(ObjectWeakPointer<XmlElement> plant)
{
    std::string mended;
    for (const char* flag : PLANT_FLAGS)
        mended = JoinPlantMends(mended, DropBadFlag(plant, flag, "it takes its default"));
    return mended;
}

std::string SetDown(ObjectWeakPointer<XmlElement> plant)
{
    if (plant->GetFirstChildElement(PLANT_IN_DRAGGING) == NULL)
        return "";
    for (ObjectWeakPointer<XmlElement> e = plant->GetFirstChildElement(PLANT_IN_DRAGGING); e != NULL;
         e = plant->GetFirstChildElement(PLANT_IN_DRAGGING))
        e->Unlink();
    return std::string("it was stored as the mouse placed it (<") + PLANT_IN_DRAGGING + ">); it stands at its place";
}

// A plant the shop sells shows its item's icon when it is offered back; one
// stored without a usable icon takes its item's, where that has one.
std::string MendIcon(ObjectWeakPointer<XmlElement> plant)
{
    std::string mended =
        DropBadChild(plant, PLANT_ICON, {StoredField{"textureId", PlantFieldKind::PICTURE, true}}, "it is dropped");
    ObjectWeakPointer<XmlElement> item = plant->GetFirstChildElement(PLANT_SHOP_ITEM);
    if (plant->GetFirstChildElement(PLANT_ICON) != NULL || item == NULL)
        return mended;
    ObjectWeakPointer<XmlElement> itemTemplate = TemplateOf(item->GetStringAttribute("tankItemId"));
    if (itemTemplate == NULL)
        return mended;
    ObjectWeakPointer<XmlElement> icon = itemTemplate->GetFirstChildElement(PLANT_ICON);
    if (icon == NULL || !BadStoredField(icon, StoredField{"textureId", PlantFieldKind::PICTURE, true}).empty())
        return mended;
    plant->AddChildNode(ObjectSmartPointer<XmlElement>(new XmlElement(icon)));
    return JoinPlantMends(mended, "it has no icon; it takes its shop item's, \"" +
                                      icon->GetStringAttribute("textureId") + "\"");
}

std::string MendFear(ObjectWeakPointer<XmlElement> plant)
{
    std::string mended;
    ObjectWeakPointer<XmlElement> fear = plant->GetFirstChildElement(PLANT_FEAR);
    if (fear != NULL) {
        mended = BadStoredField(fear,
                                StoredField{PLANT_FEAR_SPREAD, PlantFieldKind::WHOLE, false, 0, StoredField::NO_LIMIT});
        if (!mended.empty()) {
            fear->RemoveAttribute(PLANT_FEAR_SPREAD);
            mended += "; its fish are sent straight along its angle";
        }
    }
    return JoinPlantMends(
        mended, DropBadChild(plant, PLANT_FEAR,
                             {SceneCoordinate("x", PlantFieldKind::WHOLE), SceneCoordinate("y", PlantFieldKind::WHOLE),
                              StoredField{"angle", PlantFieldKind::WHOLE, true}},
                             "it scares no fish"));
}

// The mark of a place the plant may not stand on is drawn at that point of its picture.
std::string MendMark(ObjectWeakPointer<XmlElement> plant)
{
    ObjectWeakPointer<XmlElement> mark = plant->GetFirstChildElement(PLANT_MARK);
    if (mark == NULL)
        return "";
    std::string bad = BadStoredFields(
        mark, {SceneCoordinate("centerX", PlantFieldKind::WHOLE), SceneCoordinate("centerY", PlantFieldKind::WHOLE)});
    if (bad.empty())
        return "";
    mark->SetIntAttribute("centerX", 0);
    mark->SetIntAttribute("centerY", 0);
    return bad + "; its mark stands at its foot";
}

// A plant the player may move (one with a mark of where it may not stand)
// stands on the floor of its tank; one that stands still, within the scene.
std::string MendPlantPlace(ObjectWeakPointer<XmlElement> plant, int tank)
{
    const bool movable = plant->GetFirstChildElement(PLANT_MARK) != NULL;
    ObjectWeakPointer<XmlElement> place = plant->GetFirstChildElement(PLANT_PLACE);
    std::string bad;
    if (place != NULL) {
        Point at;
        bad = BadPlace(place, tank, movable, at);
    } else if (movable && BottomControl::HasFloor(tank)) {
        bad = "it has no place";
        ObjectSmartPointer<XmlElement> added(new XmlElement(PLANT_PLACE));
        plant->AddChildNode(added);
        place = added;
    }
    return bad.empty() ? "" : SetInSight(place, tank, GroundLineOf(plant), bad);
}

} // namespace

Point PlaceInSight(int tank, int groundLine)
{
    const int x = BottomControl::FLOOR_WIDTH / 2;
    const int back = BottomControl::FloorBackAt(x, tank);
    // A ground line beyond the scene's reach (a template's) sets the item at
    // the back or the middle all the same.
    groundLine = std::clamp(groundLine, -BottomControl::POSITION_LIMIT, BottomControl::POSITION_LIMIT);
    const int front = std::max(int(BottomControl::FLOOR_FRONT), ShopScreenLayout::GAME_PANEL_TOP + groundLine);
    return Point(x, front <= back ? (front + back) / 2 : back);
}

std::string MendStoredDecoration(ObjectWeakPointer<XmlElement> decoration, int tank)
{
    std::string mended;
    Point place;
    std::string bad = BadPlace(decoration, tank, true, place);
    if (!bad.empty())
        mended = SetInSight(decoration, tank, GroundLineOf(TemplateOf(decoration->GetStringAttribute("item"))), bad);
    return JoinPlantMends(mended, DropBadFlag(decoration, "mirror", "it stands unmirrored"));
}

std::string MendStoredPlant(ObjectWeakPointer<XmlElement> plant, int tank)
{
    std::string mended = MendFlags(plant);
    mended = JoinPlantMends(mended, SetDown(plant));
    mended = JoinPlantMends(mended, DropBadChild(plant, PLANT_GROUND,
                                                 {SceneCoordinate(PLANT_GROUND_LINE, PlantFieldKind::WHOLE)},
                                                 "it stands on its floor point"));
    mended = JoinPlantMends(mended, DropBadChild(plant, PLANT_SHOP_ITEM,
                                                 {StoredField{"tankItemId", PlantFieldKind::TEXT, true}},
                                                 "it is no shop's item"));
    mended = JoinPlantMends(mended, MendIcon(plant));
    mended = JoinPlantMends(mended, MendMark(plant));
    mended = JoinPlantMends(mended, MendFear(plant));
    mended = JoinPlantMends(mended, MendStoredPlantLayers(plant));
    return JoinPlantMends(mended, MendPlantPlace(plant, tank));
}
