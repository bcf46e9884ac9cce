#pragma once

// The process-wide register of depth slots held by fish, which keeps fish on
// distinct depths. Every fish holds at most one slot and gives it back when it
// moves to another depth or is destroyed, so the register never fills up. A
// slot counts its holders: two fish may meet on a slot, and one leaving it does
// not free it for the other.
namespace DepthSlotTable {

// Slots 0..LAST_SLOT.
constexpr int LAST_SLOT = 280;

bool IsTaken(int slot);
void Take(int slot);
void Release(int slot);
// How many slots have a holder (for checks of the bookkeeping).
int CountTaken();

} // namespace DepthSlotTable
