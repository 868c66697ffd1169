#pragma once

#include <optional>
#include <string_view>

#include "runtime/core/CancellationTokenSource.h"
#include "table/controller/TablePart.h"

namespace Tarnwick::Spades {

// A daily deal is judged at one evaluation event of its game: the table posts "DailyDealEvaluation" there
// and holds the board until the deal's result screen has written the player's choice (or the wait times
// out and the deal is left). The waits end when the deal finishes.
class DailyDealResolution : public TablePart {
public:
    static constexpr float TimeoutSeconds = 300.0f;

    explicit DailyDealResolution(const TableContext& context);

    Runtime::Task<> WaitDailyDealUserResolution(Runtime::CancellationTokenSource* cts);
    Runtime::Task<> DailyDealRoundOverResolution(ContextPtr eventContext);
    // Posts "DailyDealEvaluation" and waits for the player's choice on the deal's result.
    Runtime::Task<> AwaitDailyDealChoice(ContextPtr evaluationData);
    // A daily deal is running and is judged at this evaluation event.
    bool DailyDealJudgedAt(std::string_view evaluationEvent) const;

    void OnDailyDealStarted();
    void OnDailyDealFinished();
    // Cancelled when the deal finishes: what waits on the deal's round-over resolution ends with it.
    Runtime::CancellationToken ResolutionToken() const;

private:
    Runtime::Task<> WaitDailyDealUserResolution(Runtime::BoundTo, Runtime::CancellationTokenSource* cts);
    Runtime::Task<> DailyDealRoundOverResolution(Runtime::BoundTo, ContextPtr eventContext);
    Runtime::Task<> AwaitDailyDealChoice(Runtime::BoundTo, ContextPtr evaluationData);

    std::optional<Runtime::CancellationTokenSource> _waitDailyDealResultCts;
    std::optional<Runtime::CancellationTokenSource> _dailyDealResolutionCts;
};

}  // namespace Tarnwick::Spades
