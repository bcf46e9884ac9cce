#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>
#include <vector>

class ButtonList;

// Steers the player towards a balanced tank: at most once in ten minutes of a
// shop visit the shop character remarks that the same item is bought too
// often, or one kind (fish, beauty, comfort) too much or too little; and a
// fish that wants something is told the icon of a useful item the player can
// afford. Both look at the tank's three indicators through its cup: before
// the first cup an indicator counts from 0 to 1, before the second from 1 to
// 2, and after that the kind is complete.
class ShopAdvisor {
public:
    // The remarks, in the order their conditions are tested.
    enum Countdown {
        SAMENESS_FISH,
        SAMENESS_BEAUTY,
        TOO_MANY_FISH,
        TOO_MANY_BEAUTY,
        TOO_MANY_COMFORT,
        TOO_SMALL_FISH,
        TOO_SMALL_BEAUTY,
        TOO_SMALL_COMFORT,
        COUNTDOWN_COUNT
    };
    static constexpr float MESSAGE_GAP = 600.0f;
    static constexpr int COUNTDOWN_RESET = 3;
    static constexpr int SAME_ITEMS_LIMIT = 3;
    static constexpr float BALANCE_MARGIN = 0.25f;
    static constexpr float CANDIDATE_SHARE = 0.8f;

    // One item a wish may name.
    struct HintCandidate {
        HintCandidate(int cost, float utility, int kind, std::string icon);
        int cost;
        float utility;
        int kind;
        std::string icon;
    };

    // Binds to the tank current now.
    ShopAdvisor();

    void Tick(float dt);
    // After a fish or beauty purchase and on "CheckForDialogs".
    void CheckForDialogs();
    // The answer to a fish's "get hint icon": a kind word and an icon name, or "".
    std::string GetWishIcon(ButtonList& list, float minWishUtility);

    // How far the value has come in the tank's current cup stage, 0 to 1.
    float StageProgress(float value);
    int GetCountdown(int which) const { return _countdowns[which]; }
    float GetMessageTimer() { return _messageTimer->GetValue(); }

    // Of the candidates, those whose utility is above the share of the best.
    static std::vector<HintCandidate> BestCandidates(const std::vector<HintCandidate>& all);
    // The candidate a draw of the process-wide generator picks.
    static std::size_t PickIndex(int draw, std::size_t count);

private:
    void RunCountdown(int which, const char* message);

    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _indicators[3];
    ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> _cup;
    ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>> _lastItemBought;
    ObjectSmartPointer<PermanentVariableOrDef<Local, int>> _sameItemsCounter;
    int _countdowns[COUNTDOWN_COUNT] = {0, 0, 5, 5, 5, 5, 5, 5};
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _messageTimer;
};
