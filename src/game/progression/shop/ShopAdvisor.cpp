/*
 * Chooses when the shop character speaks about the player's purchases and which item icon a wish
 * names. Both paths read the indicators through StageProgress, which scales them to the stage of
 * the tank's cup. CheckForDialogs finds the first condition that holds and passes it to
 * RunCountdown, which speaks after enough hits and then starts a shared pause. Tick must be called
 * regularly to run that pause down. GetWishIcon collects affordable items, narrows them with
 * BestCandidates and lets PickIndex draw one.
 */
#include "game/progression/shop/ShopAdvisor.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/core/failure/Assert.h"
#include "game/progression/ProgressionStoreKeys.h"
#include "game/progression/shop/ButtonList.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/talk/TankIndicatorsReceivers.h"

#include <algorithm>
#include "game/core/geometry/Random.h"
#include "game/widgets/TutorialReceiver.h"
#include "game/widgets/PersDialogReceiver.h"
#include "game/widgets/PlayerRecordKeys.h"

namespace {

// Indexed by tab number, so the order must follow the tab constants. The trailing space separates
// the kind from the icon name in the answer of GetWishIcon.
const char* const KIND_WORDS[SHOP_TAB_COUNT] = {"fish ", "beauty ", "comfort "};
const char* const PERS_DIALOG = PersDialogReceiver::SHOP_NAME;
constexpr float RANDOM_TOP = float(Random::RANDOM_MAX);
// Keeps the highest draw below the candidate count in PickIndex.
constexpr float INDEX_MARGIN = 0.001f;

bool BeginsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

ShopAdvisor::HintCandidate::HintCandidate(int cost, float utility, int kind, std::string icon)
    : cost(cost), utility(utility), kind(kind), icon(std::move(icon))
{
    ASSERT_TEXT(cost > 0, "cost > 0");
    ASSERT_TEXT(utility >= 0.0f, "utility >= 0.0f");
}

ShopAdvisor::ShopAdvisor()
{
    // The keys below are built from this tank's name, so the variables keep pointing at this tank
    // even if another becomes current.
    std::string tank = PermanentStorage::GetLocalString(PlayerProgressKeys::CURRENT_TANK);
    for (int kind = 0; kind < SHOP_TAB_COUNT; ++kind)
        _indicators[kind] =
            ObjectSmartPointer<PermanentVariableOrDef<Local, float>>(new PermanentVariableOrDef<Local, float>(
                ProgressionStoreKeys::Indicator(tank, TankIndicatorsReceivers::BY_TAB[kind]), 0.0f));
    _cup = ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>>(
        new PermanentVariableOrDef<Local, std::string>(PlayerRecordKeys::Cup(tank), "None"));
    // The default "None" starts with no kind word and contains none, so before a first purchase
    // only the "too small" tests can hold.
    _lastItemBought = ObjectSmartPointer<PermanentVariableOrDef<Local, std::string>>(
        new PermanentVariableOrDef<Local, std::string>(ProgressionStoreKeys::LastItemBought(tank), "None"));
    _sameItemsCounter = ObjectSmartPointer<PermanentVariableOrDef<Local, int>>(
        new PermanentVariableOrDef<Local, int>(ProgressionStoreKeys::SameItemsBought(tank), 0));
    // A "temp:" variable is never saved: each visit of the shop may advise at once.
    _messageTimer = ObjectSmartPointer<PermanentVariableOrDef<Local, float>>(
        new PermanentVariableOrDef<Local, float>(ProgressionStoreKeys::TIME_FROM_LAST_ADVICE, 0.0f));
    _messageTimer->SetValue(0.0f);
}

float ShopAdvisor::StageProgress(float value)
{
    std::string cup = _cup->GetValue();
    if (cup == "None")
        return value;
    if (cup == "Silver")
        return std::clamp(value - 1.0f, 0.0f, 1.0f);
    return 1.0f;
}

void ShopAdvisor::Tick(float dt) { _messageTimer->SetValue(_messageTimer->GetValue() - dt); }

// Counts down first and speaks on reaching zero or less. A countdown starting at 0 speaks on its
// first hit, one starting at 5 on its fifth; after a remark it takes 3 hits again.
void ShopAdvisor::RunCountdown(int which, const char* message)
{
    if (--_countdowns[which] > 0)
        return;
    MessageServer::SendMessage(PERS_DIALOG, message);
    // The pause is shared, so one remark silences all the others too.
    _messageTimer->SetValue(MESSAGE_GAP);
    _countdowns[which] = COUNTDOWN_RESET;
}

void ShopAdvisor::CheckForDialogs()
{
    // Checks made during the pause end here and lower no countdown.
    if (_messageTimer->GetValue() > 0.0f)
        return;
    float f = StageProgress(_indicators[SHOP_FISH]->GetValue());
    float b = StageProgress(_indicators[SHOP_BEAUTY]->GetValue());
    float c = StageProgress(_indicators[SHOP_COMFORT]->GetValue());
    // With all three kinds complete for this stage there is nothing left to balance.
    if (f >= 1.0f && b >= 1.0f && c >= 1.0f)
        return;
    std::string last = _lastItemBought->GetValue();
    if (_sameItemsCounter->GetValue() >= SAME_ITEMS_LIMIT) {
        if (BeginsWith(last, "fish"))
            RunCountdown(SAMENESS_FISH, "show sameness_fish");
        else if (BeginsWith(last, "beauty"))
            RunCountdown(SAMENESS_BEAUTY, "show sameness_beauty");
        // Ends the check even if no remark was due, so a run of equal purchases never reaches the
        // balance tests.
        return;
    }
    struct Test {
        bool holds;
        int countdown;
        const char* message;
    };
    // A kind is too large when it leads the better of the other two by more than the margin: f =
    // 0.8 with b = 0.5 and c = 0.4 passes, as 0.8 > 0.75. It is too small when it trails the worse
    // of them by more than that.
    const Test tests[] = {
        {BeginsWith(last, "fish") && f > std::max(b, c) + BALANCE_MARGIN, TOO_MANY_FISH, "show too_many_fish"},
        {BeginsWith(last, "beauty") && b > std::max(f, c) + BALANCE_MARGIN, TOO_MANY_BEAUTY, "show too_many_beauty"},
        {BeginsWith(last, "comfort") && c > std::max(f, b) + BALANCE_MARGIN, TOO_MANY_COMFORT, "show too_many_comfort"},
        {!Contains(last, "fish") && f + BALANCE_MARGIN < std::min(b, c), TOO_SMALL_FISH, "show too_small_fish"},
        {!Contains(last, "beauty") && b + BALANCE_MARGIN < std::min(f, c), TOO_SMALL_BEAUTY, "show too_small_beauty"},
        {!Contains(last, "comfort") && c + BALANCE_MARGIN < std::min(f, b), TOO_SMALL_COMFORT,
         "show too_small_comfort"},
    };
    for (const Test& test : tests)
        if (test.holds) {
            RunCountdown(test.countdown, test.message);
            // Only the first test that holds is counted; the order of the table is the priority.
            return;
        }
}

std::vector<ShopAdvisor::HintCandidate> ShopAdvisor::BestCandidates(const std::vector<HintCandidate>& all)
{
    float best = 0.0f;
    for (const HintCandidate& candidate : all)
        best = std::max(best, candidate.utility);
    std::vector<HintCandidate> kept;
    // The comparison is strict: utilities 10, 9 and 7 give a limit of 8 and keep 10 and 9. If all
    // utilities are 0 nothing is kept, and the caller must expect an empty list.
    for (const HintCandidate& candidate : all)
        if (candidate.utility > CANDIDATE_SHARE * best)
            kept.push_back(candidate);
    return kept;
}

std::size_t ShopAdvisor::PickIndex(int draw, std::size_t count)
{
    // Maps the draw to 0 up to just under count, then truncates. For count 3 the highest draw
    // gives about 2.999, so index 2; without the margin it would give 3, past the end. The caller
    // must rule out a count of 0.
    return static_cast<std::size_t>(float(draw) * (1.0f / RANDOM_TOP) * (float(count) - INDEX_MARGIN));
}

std::string ShopAdvisor::GetWishIcon(ButtonList& list, float minWishUtility)
{
    // A missing flag counts as being in the tutorial. The wish is then the first beauty item,
    // whatever its cost.
    if (PermanentStorage::GetLocalBoolOrDef(TutorialReceiver::IN_TUTORIAL_KEY, true)) {
        const std::vector<ShopItem>& beauty = list.GetItems(SHOP_BEAUTY);
        return beauty.empty() ? std::string() : KIND_WORDS[SHOP_BEAUTY] + beauty.front().iconName;
    }
    int money = PermanentStorage::GetLocalInt(PlayerRecordKeys::MONEY);
    std::vector<HintCandidate> all;
    float best = 0.0f;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab) {
        if (StageProgress(_indicators[tab]->GetValue()) >= 1.0f)
            continue;
        const std::vector<ShopItem>& items = list.GetItems(tab);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The cost must be strictly below the money held, so an item costing exactly that much
            // is not offered. Items with a nonzero amount are passed over as well.
            if (items[i].cost >= money || items[i].GetAmount() != 0)
                continue;
            all.emplace_back(items[i].cost, list.GetHintValue(tab, int(i)), tab, items[i].iconName);
            best = std::max(best, all.back().utility);
        }
    }
    std::vector<HintCandidate> kept = BestCandidates(all);
    if (kept.empty())
        return "";
    // The draw happens before the utility check below, so the shared generator advances even when
    // the answer turns out empty.
    const HintCandidate& chosen = kept[PickIndex(Random::Rand(), kept.size())];
    // Weak wishes are dropped unless the first-wish flag is set; best is the top utility of all
    // candidates, not that of the chosen one.
    if (best < minWishUtility && !PermanentStorage::GetLocalBoolOrDef(ProgressionStoreKeys::FIRST_FISH_WISH, false))
        return "";
    return KIND_WORDS[chosen.kind] + chosen.icon;
}
