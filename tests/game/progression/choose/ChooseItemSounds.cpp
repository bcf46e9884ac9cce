/*
 * Keeps one shared SoundsHeard that Load replaces and Heard queries, so Load must run before
 * Heard.
 */
#include "ChooseItemSounds.h"

#include "game/gui/SoundsHeard.h"

#include <memory>

namespace itemsounds {

namespace {

std::unique_ptr<SoundsHeard>& Sounds()
{
    static std::unique_ptr<SoundsHeard> sounds;
    return sounds;
}

} // namespace

void Load()
{
    // The new set is fully built before the assignment destroys the previous one.
    Sounds() = std::make_unique<SoundsHeard>(std::vector<std::string>{
        "mouse_over_book", "click_book", "book_fly_out", "blocked_book", "book_fly_in", "break_book_lock", "cup_fly",
        "cup_click", "over_cassete", "cassete_fly_in", "rools", "cassete_fly_out"});
}

std::vector<std::string> Heard() { return Sounds()->Heard(); }

} // namespace itemsounds
