/*
 * Holds the table at a daily deal's judging point until a choice appears in the external context,
 * which is polled once a frame. AwaitDailyDealChoice posts the evaluation, lets its listeners
 * finish and then starts the poll; DailyDealRoundOverResolution is a guarded way into the same
 * path. Two cancellation sources live from construction or OnDailyDealStarted until
 * OnDailyDealFinished, and both are also linked to destroyToken, so a wait ends with the deal or
 * with the table.
 */
#include "table/controller/DailyDealResolution.h"

#include <memory>
#include <utility>

#include "dailydeal/IDailyDealService.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Time.h"
#include "table/GameController.h"

namespace Tarnwick::Spades {

namespace {
constexpr const char* DailyDealCategory = "DailyDealService";
}

DailyDealResolution::DailyDealResolution(const TableContext& context) : TablePart(context) { OnDailyDealStarted(); }

void DailyDealResolution::OnDailyDealStarted() {
    // A source that already exists is kept, so a second start does not strand waits that hold a
    // token from the first.
    if (!_waitDailyDealResultCts)
        _waitDailyDealResultCts.emplace(Runtime::CancellationTokenSource::CreateLinkedTokenSource({destroyToken}));
    if (!_dailyDealResolutionCts)
        _dailyDealResolutionCts.emplace(Runtime::CancellationTokenSource::CreateLinkedTokenSource({destroyToken}));
}

void DailyDealResolution::OnDailyDealFinished() {
    // Cancel comes before reset, so tokens already handed out see the cancellation before their
    // source is dropped.
    if (_waitDailyDealResultCts) _waitDailyDealResultCts->Cancel();
    if (_dailyDealResolutionCts) _dailyDealResolutionCts->Cancel();
    _waitDailyDealResultCts.reset();
    _dailyDealResolutionCts.reset();
}

Runtime::CancellationToken DailyDealResolution::ResolutionToken() const {
    return _dailyDealResolutionCts ? _dailyDealResolutionCts->Token() : Runtime::CancellationToken();
}

Runtime::Task<> DailyDealResolution::WaitDailyDealUserResolution(Runtime::CancellationTokenSource* cts) {
    return WaitDailyDealUserResolution(Bound(), cts);
}

Runtime::Task<> DailyDealResolution::WaitDailyDealUserResolution(Runtime::BoundTo, Runtime::CancellationTokenSource* cts) {
    // The token is taken once, up front, so the loop does not touch the source again after
    // OnDailyDealFinished has destroyed it.
    const Runtime::CancellationToken token = cts ? cts->Token() : Runtime::CancellationToken();
    const ContextPtr external = GameController::externalContext();
    // -1 stands for "no choice yet"; writing it first keeps an answer left from an earlier deal
    // from ending this wait at once.
    external->Set("dailyDealResolution", -1);
    float elapsed = 0;
    const auto stillWaiting = [this, &elapsed, external] {
        // The wait also ends quietly when the external context is emptied or the deal stops being
        // active.
        return elapsed < TimeoutSeconds && !external->Empty() && DailyDealActive();
    };
    while (stillWaiting()) {
        token.ThrowIfCancellationRequested();
        std::int32_t resolution = -1;
        // Returning here skips the timeout branch, even if the choice came in the last frame
        // before the limit.
        if (external->TryGetAs("dailyDealResolution", resolution) && resolution != -1) co_return;
        elapsed += Runtime::Time::Current().DeltaTime();
        auto frame = Runtime::NextFrame();
        co_await frame;
    }
    // Of the ways out of the loop, running out of time is the one that makes the table leave the
    // deal itself.
    if (elapsed >= TimeoutSeconds) {
        LogWarning("Timeout hit during `WaitDailyDealUserResolution`. Exiting the Daily Deal Game", DailyDealCategory);
        if (services._dailyDealService) services._dailyDealService->ExitDailyDealGame();
    }
}

Runtime::Task<> DailyDealResolution::DailyDealRoundOverResolution(ContextPtr eventContext) {
    return DailyDealRoundOverResolution(Bound(), std::move(eventContext));
}

Runtime::Task<> DailyDealResolution::DailyDealRoundOverResolution(Runtime::BoundTo, ContextPtr eventContext) {
    bool isDailyDealGame = false;
    // RoundStart sets this flag in the external context. An ordinary game, or an event without
    // seat scores, has nothing to judge and passes straight through.
    if (!GameController::externalContext()->TryGetAs("isDailyDealGame", isDailyDealGame) || !isDailyDealGame ||
        !eventContext->Contains("scoreContextBySeat"))
        co_return;
    auto choice = AwaitDailyDealChoice(nullptr);
    co_await choice;
}

Runtime::Task<> DailyDealResolution::AwaitDailyDealChoice(ContextPtr evaluationData) {
    return AwaitDailyDealChoice(Bound(), std::move(evaluationData));
}

Runtime::Task<> DailyDealResolution::AwaitDailyDealChoice(Runtime::BoundTo, ContextPtr evaluationData) {
    auto evaluation = NotificationManager::PostAwaitableNotification(
        std::make_shared<Notification>(sender, "DailyDealEvaluation", std::move(evaluationData)));
    co_await evaluation;
    auto resolution = WaitDailyDealUserResolution(_waitDailyDealResultCts ? &*_waitDailyDealResultCts : nullptr);
    co_await resolution;
}

bool DailyDealResolution::DailyDealJudgedAt(std::string_view evaluationEvent) const {
    if (!DailyDealActive()) return false;
    // A deal without current game data is judged nowhere, so callers carry on with their normal
    // flow.
    const auto deal = services._dailyDealService->GetCurrentGameData();
    return deal && deal->evaluationEventName == evaluationEvent;
}

}  // namespace Tarnwick::Spades
