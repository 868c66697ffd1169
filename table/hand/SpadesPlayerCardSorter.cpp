/*
 * Orders two cards of the human's hand by suit, then by rank in the direction the player chose.
 * The choice sits in one slot shared by all calls: CurrentStyle fills it on first need and
 * SetCurrentStyle overwrites it, so the comparisons of a sort read memory, not the store.
 */
#include "table/hand/SpadesPlayerCardSorter.h"

#include <string_view>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/store/KeyValueStore.h"
#include "table/GameController.h"
#include "table/cards/CardController.h"

namespace Tarnwick::Spades {

namespace {
// The player's choice, read from the store once a process and kept through every scene.
struct StyleState {
    static constexpr std::string_view Name = "SpadesPlayerCardSorter";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::optional<SpadesPlayerCardSorter::Style> style;
};
}  // namespace

std::optional<SpadesPlayerCardSorter::Style>& SpadesPlayerCardSorter::Current() {
    return ProcessState::Of<StyleState>().style;
}

SpadesPlayerCardSorter::Style SpadesPlayerCardSorter::CurrentStyle() {
    // Without a shared store the standard style is kept as well, so a store that appears later is
    // not consulted.
    if (!Current())
        Current() = Runtime::KeyValueStore::HasShared()
                        ? static_cast<Style>(Runtime::KeyValueStore::Shared().GetInt(PrefsKey, 0))
                        : Style::standard;
    return *Current();
}

void SpadesPlayerCardSorter::SetCurrentStyle(Style style) {
    Current() = style;
    if (Runtime::KeyValueStore::HasShared()) {
        auto& store = Runtime::KeyValueStore::Shared();
        store.SetInt(PrefsKey, static_cast<std::int32_t>(style));
        store.Save();
    }
    // Posted after the slot is set, so a listener that sorts at once already gets the new style.
    NotificationManager::Post(nullptr, ChangedNotification, GameController::externalContext());
}

int SpadesPlayerCardSorter::CompareCardsSuitRank(const CardController& a, const CardController& b) {
    const auto& x = a.Card();
    const auto& y = b.Card();
    if (x.GetSuit() != y.GetSuit()) return x.GetSuit() < y.GetSuit() ? -1 : 1;
    const auto high = [](std::int32_t rank) { return rank == 1 ? 14 : rank; };
    const int byRank = CardLibrary::PlayingCard::CompareRank(high(x.Rank()), high(y.Rank()));
    // Inverting flips the rank result alone; differing suits have returned above and keep their
    // order in both styles.
    return CurrentStyle() == Style::inverted ? -byRank : byRank;
}

}  // namespace Tarnwick::Spades
