#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Every test of a program starts as it would in a process of its own, so that
// a program passes run whole as it does one test at a time (as CTest runs it).
// Each test program registers, through the reset files it is built with
// (tests/support/resets), what of the program's shared state it brings back
// after every test: the store, the sound system and the like. The resets run
// after the test's fixture is gone, the highest layer first.
namespace testisolation {

// The layer a reset belongs to: the higher ones run first, as what they reset
// may still use what lies below (the sound's receivers the store, say).
enum class Layer { STORAGE = 0, MEDIA = 1, APP = 2, GUI = 3 };

struct Reset {
    Layer layer;
    void (*run)();
};

inline std::vector<Reset>& Resets()
{
    static std::vector<Reset> resets;
    return resets;
}

class Listener : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::vector<Reset> order = Resets();
        std::stable_sort(order.begin(), order.end(), [](const Reset& a, const Reset& b) { return a.layer > b.layer; });
        for (const Reset& reset : order)
            reset.run();
    }
};

// For a static initialiser of a reset file; the first reset installs the
// listener (gtest owns it from then on).
inline bool Add(Layer layer, void (*run)())
{
    if (Resets().empty())
        ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    Resets().push_back(Reset{layer, run});
    return true;
}

} // namespace testisolation
