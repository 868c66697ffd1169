#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "meta/league/OfflineLeagueParticipant.h"

namespace Tarnwick {

// The player's tier as the player last saw it, so that the leaderboard can animate from that order to
// the current one. The snapshot is of one tier: once the player is in another tier it is not
// available until the next save. From its first use on it also keeps a snapshot of the tier just
// before the league re-ranks it, whenever none is available. Main thread only.
class OfflineLeagueParticipantDataHelper {
public:
    static constexpr std::string_view ParticipantsKey = "OfflineLeague.lastSeenParticipants";
    static constexpr std::string_view TierKey = "OfflineLeague.lastSeenParticipants.tier";

    static std::vector<OfflineLeagueParticipant> Participants();
    static void SetParticipants(std::vector<OfflineLeagueParticipant> participants);
    // -1 when no snapshot was ever saved.
    static std::int32_t Tier();
    static void SetTier(std::int32_t tier);

    // The snapshot when it is of the league's current tier, else none.
    static std::vector<OfflineLeagueParticipant> GetLastSeenParticipants();
    static bool IsSnapshotAvailable();
    // The player's rank in the snapshot; the largest 32-bit value without one (or without the player in it).
    static std::int32_t LastPlayerRank();
    static void SaveCurrentSnapshot();
    static void SaveSnapshotIfNeeded(const NotificationPtr& notification);
    static void ClearLastSeenParticipants();

private:
    static void EnsureSetUp();

    // The snapshot and its subscription are kept across scene changes; the owner holds the
    // subscription for the rest of the process.
    struct SnapshotState {
        static constexpr std::string_view Name = "OfflineLeagueParticipantDataHelper";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        bool setUp = false;
        std::shared_ptr<int> owner;
        std::optional<std::vector<OfflineLeagueParticipant>> participants;
        std::int32_t tier = -1;
        void Reset();
    };
    static SnapshotState& Snapshot() { return ProcessState::Of<SnapshotState>(); }
};

}  // namespace Tarnwick
