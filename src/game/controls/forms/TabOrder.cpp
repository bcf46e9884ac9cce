/*
 * Checks that an order names each tab exactly once, and restores the plain order.
 */
#include "game/controls/forms/TabOrder.h"

#include "game/core/failure/Assert.h"

#include <algorithm>
#include <set>

bool TabOrder::IsOrderValid() const
{
    if (int(_order.size()) != _tabCount)
        return false;
    if (int(std::set<int>(_order.begin(), _order.end()).size()) != _tabCount)
        return false;
    ASSERT(_tabCount > 0);
    if (_tabCount <= 0)
        return false;
    // With the right size and no duplicates, these bounds leave no room for a gap: for three tabs,
    // 2 0 1 passes and 0 1 3 fails.
    auto bounds = std::minmax_element(_order.begin(), _order.end());
    return *bounds.first == 0 && *bounds.second == _tabCount - 1;
}

void TabOrder::ResetOrder()
{
    _order.clear();
    for (int i = 0; i < _tabCount; ++i)
        _order.push_back(i);
    ASSERT(IsOrderValid());
}
