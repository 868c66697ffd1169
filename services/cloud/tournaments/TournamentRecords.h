/*
 * Defines the data that TournamentsService sends and receives, each record paired with a table
 * that ties its members to their JSON names. Plain records get the table from
 * RUNTIME_JSON_MEMBERS, templates from a RuntimeJsonMembers overload. A combined-state answer
 * nests the others: a definition with its schedule, then tournament states, whose leaderboard
 * entries carry the participants' information. Apart from TournamentState::Status(), which works
 * out the player's view of a tournament, the records hold data without logic.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/json/JsonAdapter.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/util/EnumNames.h"
#include "services/cloud/player/BasicSuccessResponse.h"

// The wire records of the back end's scheduled tournaments. Custom data of a definition and the
// participants' extra information are type parameters; the untyped forms use plain JSON for both.
// Requests are written with the game profile, which leaves out members at their default, so a zero
// score or a missing segment does not appear in a body.

namespace OrrenvaleSDK::Services::Tournament {

// The numbers are fixed explicitly, so reordering the enumerators does not change them.
// OpenNotJoined and ClosedNotJoined are the values TournamentState::Status() puts in place of Open
// and Closed when the leaderboard shows no entries.
enum class TournamentStatus : std::int32_t {
    Scheduled = 0,
    Announced = 1,
    Open = 2,
    Closed = 3,
    Ended = 4,
    OpenNotJoined = 5,
    ClosedNotJoined = 6,
    NoneSchedule = 7,
};

}  // namespace OrrenvaleSDK::Services::Tournament

// The enumerators are listed a second time here, so a new status has to be added in both places.
// The macro stands outside the namespaces and therefore names the enum in full.
RUNTIME_ENUM_NAMES(OrrenvaleSDK::Services::Tournament::TournamentStatus,
                   "OrrenvaleSDK.Services.Tournament.TournamentStatus", Scheduled, Announced, Open, Closed, Ended,
                   OpenNotJoined, ClosedNotJoined, NoneSchedule)

namespace OrrenvaleSDK::Services::Leaderboard {

// One ranked row. What `info` holds depends on the user: TournamentState puts a
// TournamentParticipantInfo there, while UpdateResult puts the caller's extra information there
// directly.
template <class TEntryInfo>
struct LeaderboardEntry {
    std::string id;
    std::int64_t score = 0;
    std::int32_t rank = 0;
    TEntryInfo info{};
};

// The overload is a template like its record, so each entry type gets a table of its own. The
// JsonTag parameter only selects the overload and carries no data. A member added to the record
// has to be added to the table as well, or it is left out of the JSON mapping.
template <class TEntryInfo>
const auto& RuntimeJsonMembers(Runtime::JsonTag<LeaderboardEntry<TEntryInfo>>) {
    using T = LeaderboardEntry<TEntryInfo>;
    // Built on the first call for each instantiation and kept for the rest of the program, which
    // is what makes returning a reference valid.
    static const auto members =
        std::make_tuple(Runtime::JsonField("id", &T::id), Runtime::JsonField("score", &T::score),
                        Runtime::JsonField("rank", &T::rank), Runtime::JsonField("info", &T::info));
    return members;
}

}  // namespace OrrenvaleSDK::Services::Leaderboard

namespace OrrenvaleSDK::Services::Tournament {

using Leaderboard::LeaderboardEntry;
using Json = Runtime::OrderedJson;

struct CombinedStateRequest {
    std::string tournamentDefinitionId;
};
RUNTIME_JSON_MEMBERS(CombinedStateRequest, (tournamentDefinitionId, "tournamentDefinitionId"))

template <class TEntryInfo>
struct JoinTournamentRequest {
    std::string tournamentId;
    // None: the tournament has no segments.
    std::optional<std::string> segment;
    std::int64_t score = 0;
    TEntryInfo extraInfo{};
};

template <class TEntryInfo>
const auto& RuntimeJsonMembers(Runtime::JsonTag<JoinTournamentRequest<TEntryInfo>>) {
    using T = JoinTournamentRequest<TEntryInfo>;
    static const auto members = std::make_tuple(
        Runtime::JsonField("tournamentId", &T::tournamentId), Runtime::JsonField("segment", &T::segment),
        Runtime::JsonField("score", &T::score), Runtime::JsonField("extraInfo", &T::extraInfo));
    return members;
}

struct LeaveTournamentRequest {
    std::string tournamentId;
};
RUNTIME_JSON_MEMBERS(LeaveTournamentRequest, (tournamentId, "tournamentId"))

struct IncrementScoreRequest {
    std::string tournamentId;
    std::int64_t incrementAmount = 0;
};
RUNTIME_JSON_MEMBERS(IncrementScoreRequest, (tournamentId, "tournamentId"), (incrementAmount, "incrementAmount"))

struct UpdateExtraInfoRequest {
    std::string tournamentId;
    // Already JSON, so this request needs no type parameter, unlike JoinTournamentRequest:
    // TournamentsService::UpdateExtraInfo converts the caller's value before it fills the record.
    Json extraInfo;
};
RUNTIME_JSON_MEMBERS(UpdateExtraInfoRequest, (tournamentId, "tournamentId"), (extraInfo, "extraInfo"))

// Times and durations travel as the back end sends them; nothing here interprets their units.
struct Schedule {
    std::int32_t startTimestamp = 0;
    std::int32_t duration = 0;
    std::int32_t repeatRate = 0;
};
RUNTIME_JSON_MEMBERS(Schedule, (startTimestamp, "startTimestamp"), (duration, "duration"), (repeatRate, "repeatRate"))

template <class TCustomData>
struct TournamentDefinition {
    std::string definitionId;
    std::int32_t shardSize = 0;
    Tournament::Schedule schedule;
    std::int32_t announceDuration = 0;
    std::int32_t openDuration = 0;
    std::vector<std::string> segments;
    TCustomData customData{};
};

template <class TCustomData>
const auto& RuntimeJsonMembers(Runtime::JsonTag<TournamentDefinition<TCustomData>>) {
    using T = TournamentDefinition<TCustomData>;
    static const auto members = std::make_tuple(
        Runtime::JsonField("definitionId", &T::definitionId), Runtime::JsonField("shardSize", &T::shardSize),
        Runtime::JsonField("schedule", &T::schedule), Runtime::JsonField("announceDuration", &T::announceDuration),
        Runtime::JsonField("openDuration", &T::openDuration), Runtime::JsonField("segments", &T::segments),
        Runtime::JsonField("customData", &T::customData));
    return members;
}

template <class TParticipantExtraInfo>
struct TournamentParticipantInfo {
    std::string displayName;
    TParticipantExtraInfo extra{};
};

template <class TParticipantExtraInfo>
const auto& RuntimeJsonMembers(Runtime::JsonTag<TournamentParticipantInfo<TParticipantExtraInfo>>) {
    using T = TournamentParticipantInfo<TParticipantExtraInfo>;
    static const auto members =
        std::make_tuple(Runtime::JsonField("displayName", &T::displayName), Runtime::JsonField("extra", &T::extra));
    return members;
}

template <class TParticipantExtraInfo>
struct TournamentState {
    // The status as the back end sent it; Status() is what callers go by.
    TournamentStatus rawStatus = TournamentStatus::Scheduled;
    std::string id;
    std::string definitionId;
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Status() does not look at this flag; a caller who needs to know whether the player left has
    // to read it separately.
    bool playerLeft = false;
    // None and an empty list are different values here, but Status() takes both to mean that the
    // player has not joined.
    std::optional<std::vector<LeaderboardEntry<TournamentParticipantInfo<TParticipantExtraInfo>>>> leaderboard;

    // The back end reports an occurrence by its own clock; whether the player is in it shows only in
    // the leaderboard. A closed occurrence the player has entries in is still the player's running one,
    // so it reports Open.
    TournamentStatus Status() const {
        // The test for the optional comes first, because dereferencing an empty one is undefined
        // behaviour. Any entry counts as joined; the entries are not searched for the player's own
        // id.
        const bool joined = leaderboard && !leaderboard->empty();
        switch (rawStatus) {
            // For example, a raw Closed (3) with two leaderboard entries gives Open (2), and with
            // none gives ClosedNotJoined (6). Status() therefore never returns Closed, and code
            // that waits for that value has to read rawStatus.
            case TournamentStatus::Closed:
                return joined ? TournamentStatus::Open : TournamentStatus::ClosedNotJoined;
            case TournamentStatus::Open:
                return joined ? TournamentStatus::Open : TournamentStatus::OpenNotJoined;
            // Scheduled, Announced, Ended and NoneSchedule pass through whatever the leaderboard
            // holds, as do the two not-joined values if the back end sends them itself.
            default:
                return rawStatus;
        }
    }
};

template <class TParticipantExtraInfo>
const auto& RuntimeJsonMembers(Runtime::JsonTag<TournamentState<TParticipantExtraInfo>>) {
    using T = TournamentState<TParticipantExtraInfo>;
    // The JSON name "status" is bound to rawStatus, so a state that is written out carries the raw
    // value and not the one Status() works out.
    static const auto members =
        std::make_tuple(Runtime::JsonField("status", &T::rawStatus), Runtime::JsonField("id", &T::id),
                        Runtime::JsonField("definitionId", &T::definitionId), Runtime::JsonField("start", &T::start),
                        Runtime::JsonField("end", &T::end), Runtime::JsonField("playerLeft", &T::playerLeft),
                        Runtime::JsonField("leaderboard", &T::leaderboard));
    return members;
}

// The two type parameters are independent: the first reaches only the definition, the second both
// the current and the pending tournaments. A default-constructed response has neither definition
// nor current tournament and an empty pending list, and TournamentsService returns exactly that
// for an empty definition id.
template <class TCustomData, class TParticipantExtraInfo>
struct CombinedStateResponse {
    std::optional<TournamentDefinition<TCustomData>> tournamentDefinition;
    std::optional<TournamentState<TParticipantExtraInfo>> currentTournament;
    std::vector<TournamentState<TParticipantExtraInfo>> pendingTournaments;
};

template <class TCustomData, class TParticipantExtraInfo>
const auto& RuntimeJsonMembers(Runtime::JsonTag<CombinedStateResponse<TCustomData, TParticipantExtraInfo>>) {
    using T = CombinedStateResponse<TCustomData, TParticipantExtraInfo>;
    static const auto members = std::make_tuple(Runtime::JsonField("tournamentDefinition", &T::tournamentDefinition),
                                                Runtime::JsonField("currentTournament", &T::currentTournament),
                                                Runtime::JsonField("pendingTournaments", &T::pendingTournaments));
    return members;
}

// Adds the player's entry to the plain success answer. `success` starts as false and the entry
// with zero score and rank, so an entry means something only once `success` has been checked.
template <class TParticipantExtraInfo>
struct UpdateResult : BasicSuccessResponse {
    LeaderboardEntry<TParticipantExtraInfo> leaderboardEntry;
};

template <class TParticipantExtraInfo>
const auto& RuntimeJsonMembers(Runtime::JsonTag<UpdateResult<TParticipantExtraInfo>>) {
    using T = UpdateResult<TParticipantExtraInfo>;
    // The inherited `success` is listed again because this table stands alone and does not take in
    // the one of BasicSuccessResponse; without the line the flag would be missing from the
    // mapping.
    static const auto members = std::make_tuple(Runtime::JsonField("success", &T::success),
                                                Runtime::JsonField("leaderboardEntry", &T::leaderboardEntry));
    return members;
}

}  // namespace OrrenvaleSDK::Services::Tournament
