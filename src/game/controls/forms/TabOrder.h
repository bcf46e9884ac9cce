#pragma once
#include <vector>

// The order of the tabs of a tab set, the tab in front first: a list of tab
// indices that must be a permutation of 0 .. count - 1.
class TabOrder {
public:
    explicit TabOrder(int tabCount) : _tabCount(tabCount) {}

    // Whether the list is a permutation of 0 .. count - 1.
    bool IsOrderValid() const;
    // 0, 1, ..., count - 1: the first tab in front.
    void ResetOrder();

    const std::vector<int>& GetOrder() const { return _order; }
    void SetOrder(const std::vector<int>& order) { _order = order; }

private:
    std::vector<int> _order;
    int _tabCount;
};
