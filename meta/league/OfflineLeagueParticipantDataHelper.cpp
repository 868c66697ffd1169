/*
 * Caches the last-seen tier and its participants in process-wide state and mirrors both to the
 * key-value store. Getters fill the cache from the store when it holds nothing usable, and setters
 * write the store and the cache together. Outside callers get the list through a tier check, so a
 * list saved for another tier reads as empty. Before the participants update, a notification
 * triggers a save if that checked list is empty.
 */
#include "meta/league/OfflineLeagueParticipantDataHelper.h"

#include <limits>
#include <string>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/platform/LoggerFallback.h"
#include "meta/IOfflineLeague.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

// Runs at the start of each accessor, but the flag lets the body through once, so there is a
// single subscription. Reset clears the flag, and the next access subscribes again.
void OfflineLeagueParticipantDataHelper::EnsureSetUp() {
    if (Snapshot().setUp) return;
    Snapshot().setUp = true;
    Snapshot().tier = -1;
    Snapshot().owner = std::make_shared<int>(0);
    NotificationManager::AddObserver("OfflineLeagueParticipantsPreUpdate", Snapshot().owner, &SaveSnapshotIfNeeded);
}

std::vector<OfflineLeagueParticipant> OfflineLeagueParticipantDataHelper::Participants() {
    EnsureSetUp();
    if (Snapshot().participants) return *Snapshot().participants;
    const std::string text = Runtime::KeyValueStore::Shared().GetString(ParticipantsKey, "[]");
    try {
        auto parsed =
            JsonExtensions::FromJson<std::optional<std::vector<OfflineLeagueParticipant>>>(text, ParticipantsKey);
        // A stored JSON null parses to an empty optional and is cached as an empty list, so it
        // counts as read and not as a failure.
        Snapshot().participants = parsed ? std::move(*parsed) : std::vector<OfflineLeagueParticipant>{};
        return *Snapshot().participants;
    } catch (const std::exception& e) {
        // Not cached: a later save replaces the text, and the next read sees that.
        LoggerFallback::LogError("The last-seen league participants under [" + std::string(ParticipantsKey) +
                                     "] could not be read (" + e.what() + "); there is no snapshot",
                                 "OfflineLeague");
        return {};
    }
}

void OfflineLeagueParticipantDataHelper::SetParticipants(std::vector<OfflineLeagueParticipant> participants) {
    EnsureSetUp();
    // The list is serialized before the move below empties it.
    PrefsManager::Save(ParticipantsKey, JsonExtensions::ToJson(participants));
    Snapshot().participants = std::move(participants);
}

std::int32_t OfflineLeagueParticipantDataHelper::Tier() {
    EnsureSetUp();
    // A negative cached tier means unknown, so without a saved tier each call asks the store
    // again. A tier of 0 or more is answered from the cache.
    if (Snapshot().tier >= 0) return Snapshot().tier;
    auto& store = Runtime::KeyValueStore::Shared();
    Snapshot().tier = store.HasKey(TierKey) ? store.GetInt(TierKey, -1) : -1;
    return Snapshot().tier;
}

void OfflineLeagueParticipantDataHelper::SetTier(std::int32_t tier) {
    EnsureSetUp();
    PrefsManager::Save(TierKey, tier);
    Snapshot().tier = tier;
}

std::vector<OfflineLeagueParticipant> OfflineLeagueParticipantDataHelper::GetLastSeenParticipants() {
    const auto league = GameSystems::Get<IOfflineLeague>();
    if (league->GetCurrentLeagueTier().number != Tier()) return {};
    return Participants();
}

bool OfflineLeagueParticipantDataHelper::IsSnapshotAvailable() { return !GetLastSeenParticipants().empty(); }

std::int32_t OfflineLeagueParticipantDataHelper::LastPlayerRank() {
    for (const auto& participant : GetLastSeenParticipants())
        if (participant.isPlayer) return participant.rank;
    // The largest value sorts behind every real rank, so a first appearance compares as a climb
    // and never as a drop.
    return std::numeric_limits<std::int32_t>::max();
}

void OfflineLeagueParticipantDataHelper::SaveCurrentSnapshot() {
    const auto league = GameSystems::Get<IOfflineLeague>();
    SetParticipants(league->GetCurrentTierParticipants());
    SetTier(league->GetCurrentLeagueTier().number);
}

void OfflineLeagueParticipantDataHelper::SaveSnapshotIfNeeded(const NotificationPtr&) {
    // An empty saved list also counts as unavailable, so the next notification tries again.
    if (!IsSnapshotAvailable()) SaveCurrentSnapshot();
}

void OfflineLeagueParticipantDataHelper::ClearLastSeenParticipants() {
    // Saves an empty list and tier -1 instead of removing the keys, so the cleared state also
    // holds after a restart.
    SetParticipants({});
    SetTier(-1);
}

void OfflineLeagueParticipantDataHelper::SnapshotState::Reset() {
    // The owner identifies the observer, so the subscription must be removed before the pointer is
    // released.
    if (owner) NotificationManager::RemoveObserver(owner);
    owner.reset();
    setUp = false;
    participants.reset();
    tier = -1;
}

}  // namespace Tarnwick
