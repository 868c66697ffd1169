#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"
#include "services/cloud/APIResponse.h"
#include "services/cloud/IAPIClient.h"
#include "services/cloud/player/BasicSuccessResponse.h"
#include "services/cloud/tournaments/TournamentRecords.h"

namespace OrrenvaleSDK::Services::Tournament {

// The client of the back end's scheduled tournaments: it makes the calls and types the answers, and
// keeps no state. Each call exists typed (the definition's custom data and the participants' extra
// information as records of the caller's) and untyped (both plain JSON, the defaults).
//
// Every call completes on the main thread with the whole envelope; back-end failures, the tournament
// codes 3000 to 3004 among them, come back in its error and are not acted on here. Main thread only.
class TournamentsService {
public:
    static constexpr std::string_view BasePath = "v1/tournaments/";

    // Throws std::invalid_argument for a missing client.
    explicit TournamentsService(std::shared_ptr<APIClient::IAPIClient> apiClient) : _apiClient(std::move(apiClient)) {
        if (!_apiClient) throw std::invalid_argument("TournamentsService needs the cloud API client");
    }

    // An empty definition id asks nothing of the back end: the answer is at once a result with no
    // definition, no current and no pending tournament.
    template <class TCustomData = Json, class TParticipantExtraInfo = Json>
    Runtime::Task<APIResponse<CombinedStateResponse<TCustomData, TParticipantExtraInfo>>> GetTournamentCombinedState(
        std::string definitionId) {
        return CombinedStateAsync<TCustomData, TParticipantExtraInfo>(_apiClient, std::move(definitionId));
    }

    // Without a segment (none) the body carries none.
    template <class TParticipantExtraInfo = Json>
    Runtime::Task<APIResponse<TournamentState<TParticipantExtraInfo>>> JoinTournament(
        std::string tournamentId, std::optional<std::string> segment, std::int64_t score,
        TParticipantExtraInfo extraInfo) {
        JoinTournamentRequest<TParticipantExtraInfo> request{std::move(tournamentId), std::move(segment), score,
                                                             std::move(extraInfo)};
        return Send<TournamentState<TParticipantExtraInfo>>(_apiClient, "join", std::move(request));
    }

    Runtime::Task<APIResponse<BasicSuccessResponse>> LeaveTournament(std::string tournamentId) {
        LeaveTournamentRequest request{std::move(tournamentId)};
        return Send<BasicSuccessResponse>(_apiClient, "leave", std::move(request));
    }

    template <class TParticipantExtraInfo = Json>
    Runtime::Task<APIResponse<UpdateResult<TParticipantExtraInfo>>> IncrementScore(std::string tournamentId,
                                                                                   std::int64_t incrementAmount) {
        IncrementScoreRequest request{std::move(tournamentId), incrementAmount};
        return Send<UpdateResult<TParticipantExtraInfo>>(_apiClient, "incrementScore", std::move(request));
    }

    // `extraInfo` may be of any type that writes as JSON; it is sent as the JSON it writes.
    template <class TParticipantExtraInfo = Json, class TInfo>
    Runtime::Task<APIResponse<UpdateResult<TParticipantExtraInfo>>> UpdateExtraInfo(std::string tournamentId,
                                                                                    const TInfo& extraInfo) {
        UpdateExtraInfoRequest request{std::move(tournamentId),
                                       Runtime::JsonAdapter<TInfo>::Write(extraInfo, Runtime::JsonProfile::Game)};
        return Send<UpdateResult<TParticipantExtraInfo>>(_apiClient, "updateExtraInfo", std::move(request));
    }

private:
    // Only the combined state is a read, and so the only call the transport may repeat.
    static bool SafeToRetry(std::string_view call) { return call == "getCombinedState"; }

    // Free of `this`: a call may outlive the service that started it.
    template <class TResult, class TRequest>
    static Runtime::Task<APIResponse<TResult>> Send(std::shared_ptr<APIClient::IAPIClient> client, std::string call,
                                                    TRequest request) {
        const bool retry = SafeToRetry(call);
        std::string path = std::string(BasePath) + call;
        auto sending = client->SendRequest<TResult>(std::move(path), std::move(request), retry);
        APIResponse<TResult> response = co_await sending;
        co_return response;
    }

    template <class TCustomData, class TParticipantExtraInfo>
    static Runtime::Task<APIResponse<CombinedStateResponse<TCustomData, TParticipantExtraInfo>>> CombinedStateAsync(
        std::shared_ptr<APIClient::IAPIClient> client, std::string definitionId) {
        using Response = CombinedStateResponse<TCustomData, TParticipantExtraInfo>;
        if (definitionId.empty()) {
            APIResponse<Response> empty = APIResponse<Response>::Response(Response());
            co_return empty;
        }
        CombinedStateRequest request{std::move(definitionId)};
        auto sending = Send<Response>(std::move(client), "getCombinedState", std::move(request));
        APIResponse<Response> response = co_await sending;
        co_return response;
    }

    std::shared_ptr<APIClient::IAPIClient> _apiClient;
};

}  // namespace OrrenvaleSDK::Services::Tournament
