/*
 * Answers the field's questions about its items: what a click hits, which item a hint may point at
 * and which hint items are still to be found. A click goes from HitTest to FindWantedAt, which
 * tests texture pixels through IsOpaqueUnder, first at the point itself and then around it through
 * IsNear. A find by click and one by FindNext both end in the items' OnItemFound, so they are
 * reported alike.
 */
#include "game/hiddenobject/field/ProgramFieldLevel.h"

#include "game/core/failure/Assert.h"
#include "game/hiddenobject/levels/FieldTransform.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const HINT_BUBBLES = "ISpyHintBubbles";

} // namespace

// Members are built in the order the class declares them, so _common has to be declared before
// _items, which is given its pointer here.
ProgramFieldLevel::ProgramFieldLevel(ObjectWeakPointer<XmlElement> level, ObjectWeakPointer<XmlElement> itemCommon)
    : _common(new ISpyItemCommon(itemCommon)),
      _items(new ISpyItems(level->GetFirstChildElement("objects"), _common.operator->())),
      _groups(new ISpyGroups(level))
{
    _targets.SetGroups(_groups.operator->());
}

ProgramFieldLevel::~ProgramFieldLevel() noexcept {}

bool ProgramFieldLevel::StartDiver()
{
    _targets.ResetDiverCounter();
    return _targets.SetDiver(_items);
}

bool ProgramFieldLevel::IsOpaqueUnder(const ISpyItem& item, FPoint p)
{
    // A zoom of 0 leaves no area to hit and no way to map the point back to the texture.
    ObjectWeakPointer<Texture> texture = item.GetTexture();
    if (texture == NULL || item.GetXZoom() == 0 || item.GetYZoom() == 0)
        return false;
    Rect rect = texture->GetRect();
    // The item is placed by its integer half sizes, as it is drawn.
    const int width = rect.width / 2 * 2;
    // A texture 65 high counts as 64 here, since 65 / 2 gives 32 in whole numbers.
    const int height = rect.height / 2 * 2;
    FieldTransform transform(item.GetPosition(), item.GetAngle(), item.GetXZoom(), item.GetYZoom(), width, height);
    // Every texel the clicked field pixel covers: one at full size, several
    // on a shrunken item.
    const float x = std::floor(p._x);
    // Rounded down, the point stands for the whole field pixel it lies in, whose four corners
    // follow.
    const float y = std::floor(p._y);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    const FPoint corners[] = {FPoint(x, y), FPoint(x + 1, y), FPoint(x, y + 1), FPoint(x + 1, y + 1)};
    for (int i = 0; i < 4; ++i) {
        // On a turned item the pixel's square lies slanted in the texture, so the upright box
        // around its mapped corners is searched. The box can take in a few texels beside the
        // square.
        FPoint t = transform.ToTexture(corners[i]);
        minX = i == 0 ? t._x : std::min(minX, t._x);
        minY = i == 0 ? t._y : std::min(minY, t._y);
        maxX = i == 0 ? t._x : std::max(maxX, t._x);
        maxY = i == 0 ? t._y : std::max(maxY, t._y);
    }
    const int fromX = std::max(0, int(std::floor(minX)));
    const int fromY = std::max(0, int(std::floor(minY)));
    // The far edge is left out: corners at 10 and 11 give texel 10 alone, corners at 20 and 22
    // give 20 and 21. The range is cut to the texture, so a point well outside leaves it empty and
    // the answer is false.
    const int toX = std::min(rect.width - 1, int(std::ceil(maxX)) - 1);
    const int toY = std::min(rect.height - 1, int(std::ceil(maxY)) - 1);
    for (int ty = fromY; ty <= toY; ++ty)
        for (int tx = fromX; tx <= toX; ++tx)
            if (texture->IsOpaquePixel(tx, ty))
                return true;
    return false;
}

bool ProgramFieldLevel::IsNear(const ISpyItem& item, FPoint p)
{
    // A radius of 2 tries a square of 5 by 5 points, a radius of 0 the point alone.
    const int r = item.GetClickRadius();
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (IsOpaqueUnder(item, FPoint(p._x + dx, p._y + dy)))
                return true;
    return false;
}

ObjectWeakPointer<ISpyItem> ProgramFieldLevel::FindWantedAt(FPoint p) const
{
    // Two passes, so that an item directly under the point wins over one merely near it, even if
    // the near one comes earlier in the list.
    for (const auto& item : _items->GetItems())
        if (item->IsWanted() && item->IsShown() && !item->IsFound() && IsOpaqueUnder(*item.operator->(), p))
            return item;
    for (const auto& item : _items->GetItems())
        if (item->IsWanted() && item->IsShown() && !item->IsFound() && IsNear(*item.operator->(), p))
            return item;
    return ObjectWeakPointer<ISpyItem>();
}

bool ProgramFieldLevel::HitTest(FPoint p)
{
    ObjectWeakPointer<ISpyItem> item = FindWantedAt(p);
    if (item == NULL)
        return false;
    // The item tells the field its group and then itself.
    _items->OnItemFound(item);
    return true;
}

bool ProgramFieldLevel::TakeNotFoundItem(std::string& id)
{
    // Unlike the search for a click, this does not ask whether the item is shown, and it leaves
    // hint items out.
    for (const auto& item : _items->GetItems())
        if (item->IsWanted() && !item->IsFound() && !item->IsHint()) {
            item->ClearTarget();
            id = item->GetId();
            return true;
        }
    return false;
}

bool ProgramFieldLevel::PickTargetItem(FPoint& centre, std::string& id)
{
    ObjectWeakPointer<ISpyItem> item = _items->GetRandomTargetItem();
    // On false, centre and id keep what the caller had in them.
    if (item == NULL)
        return false;
    centre = item->GetCenter();
    id = item->GetId();
    return true;
}

void ProgramFieldLevel::ShowHintBubbles(const std::string& id)
{
    ObjectWeakPointer<ISpyItem> item = _items->GetItemById(id);
    FPoint centre = item->GetCenter();
    item->Effects().Add(HINT_BUBBLES, centre._x, centre._y);
}

bool ProgramFieldLevel::FindNext()
{
    for (const auto& item : _items->GetItems())
        if (item->IsWanted() && item->IsShown() && !item->IsFound()) {
            _items->OnItemFound(item);
            return true;
        }
    return false;
}

std::vector<FPoint> ProgramFieldLevel::GetActiveHintPositions()
{
    std::vector<FPoint> positions;
    for (const auto& item : _items->GetItems()) {
        if (!item->IsHint() || !item->IsWanted() || item->IsFound())
            continue;
        // Only the hint items shown for this level are ever wanted.
        ASSERT_TEXT(item->IsShown(), "horse->IsShown()");
        positions.push_back(item->GetPosition());
    }
    return positions;
}

void ProgramFieldLevel::Draw()
{
    _items->Draw();
    // Comes after the items, so that the overlay lies above them.
    _items->DrawOverlay();
}
