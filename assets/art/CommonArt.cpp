#include "ArtBook.h"
#include "Recipes.h"

namespace art {

void addCommonEntries(ArtBook& book)
{
    // The effects that assets/sounds/make-sounds synthesises.
    static constexpr std::pair<const char*, const char*> kSounds[] = {
        {"sound_buttonclcik", "button_click"},
        {"sound_fail_1", "fail_1"},
        {"sound_fail_2", "fail_2"},
        {"sound_fill_9", "fill_9"},
        {"sound_fill_ok", "fill_ok"},
        {"sound_miss_1", "miss_1"},
        {"sound_miss_2", "miss_2"},
        {"sound_miss_step", "miss_step"},
        {"sound_select", "select"},
        {"sound_successover", "success_over"},
    };
    for (const auto& [key, file] : kSounds)
        book.resource(key, std::string("sounds/") + file + ".wav");
    // The host lays its banner along the bottom edge; every screen keeps that strip clear.
    book.position("pos_admob_bottom", 240, 0);
}

} // namespace art
