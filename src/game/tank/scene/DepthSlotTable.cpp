#include "game/tank/scene/DepthSlotTable.h"

#include "game/core/failure/Assert.h"

#include <array>

namespace DepthSlotTable {
namespace {

std::array<int, LAST_SLOT + 1>& Holders()
{
    static std::array<int, LAST_SLOT + 1> holders{};
    return holders;
}

bool IsSlot(int slot) { return 0 <= slot && slot <= LAST_SLOT; }

} // namespace

bool IsTaken(int slot) { return IsSlot(slot) && Holders()[slot] > 0; }

void Take(int slot)
{
    ASSERT(IsSlot(slot));
    if (IsSlot(slot))
        ++Holders()[slot];
}

void Release(int slot)
{
    ASSERT(IsTaken(slot));
    if (IsTaken(slot))
        --Holders()[slot];
}

int CountTaken()
{
    int count = 0;
    for (int holders : Holders())
        count += holders > 0 ? 1 : 0;
    return count;
}

} // namespace DepthSlotTable
