#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/storage/store/PermanentVariable.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>

// The player's money as a glowing counter: when the amount grew since the
// screen last showed it in full, or changes while it is shown, the number
// counts from the old amount to the new one. The amount shown last in full is
// kept in a per-player int ("oldValueStoreTo"), so that the next screen
// counts on from there.
class MoneyCounter {
public:
    // From the element that holds "options" and, when a count starts at once,
    // "CountingFlare".
    explicit MoneyCounter(ObjectWeakPointer<XmlElement> xe);
    virtual ~MoneyCounter() noexcept(false);
    MoneyCounter(const MoneyCounter&) = delete;
    MoneyCounter& operator=(const MoneyCounter&) = delete;

    virtual void Update(float dt);
    // The text centred on the point, glowing while a count runs.
    void DrawAt(Point position);

    // The amount the text shows now.
    int GetShownAmount() const;
    // Prefix, amount and suffix.
    std::string GetText() const;
    bool IsCounting() const { return _countingFlare != NULL && _countingFlare->IsFlaring(); }
    const std::string& GetFont() const { return _font; }
    // Share of the glow, 0..1.
    float GetGlow() const;

private:
    int GetMoney() const { return _variable->GetValue(); }

    ObjectSmartPointer<PermanentVariableOrDef<Local, int>> _variable;
    ObjectSmartPointer<PermanentVariable<Local, int>> _oldValue;
    std::string _font;
    ObjectSmartPointer<FlarePosition> _countingFlare;
    // Whether the running count sounds when it starts.
    int _shownValue;
    int _startValue;
};
