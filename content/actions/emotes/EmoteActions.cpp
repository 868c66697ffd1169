/*
 * Chooses emote texts and shows them as bubbles at table seats, either fire-and-forget or awaited.
 * A weighted emote passes the enabled condition, is drawn from its row, and then claims its seat
 * in the shared BubbleState before the bubble is shown. The bubble's end, its timeout or a failure
 * to show it releases the seat and lowers the count that the batch wait watches. Claiming a seat
 * and raising the count therefore belong together. PlayerEmote stays outside this: it claims no
 * seat and is not counted.
 */
#include "content/actions/emotes/EmoteActions.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "content/actions/ActionLog.h"
#include "engine/ai/IDataDrivenProcessor.h"
#include "engine/board/ISpadesPlayer.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/WeightedContentData.h"
#include "runtime/core/Awaitables.h"
#include "table/IPlayerEmotePresenter.h"

namespace Tarnwick::Actions {

namespace {

constexpr std::string_view ActionsCategory = "Actions";

std::shared_ptr<Spades::IPlayerEmotePresenter> Presenter(const std::weak_ptr<IGameSystemsContainer>& systems) {
    auto container = systems.lock();
    // A lost container is an exception, not a null presenter, so callers can use the result
    // directly. ShowBubble makes this call inside its try block, so the throw also releases the
    // seat.
    if (!container) throw std::logic_error("the service container of the emote actions is gone");
    return container->Get<Spades::IPlayerEmotePresenter>();
}

std::chrono::milliseconds Pause(std::int64_t milliseconds) {
    // A value of -5 becomes 0 ms, and anything above 2147483647 is held at that figure, roughly 25
    // days.
    return std::chrono::milliseconds(
        std::clamp<std::int64_t>(milliseconds, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void RegisterEmoteActions(const std::weak_ptr<IGameSystemsContainer>& systems, PlainActionMap& plain,
                          AwaitableActionMap& awaitable) {
    auto playerEmote = std::make_shared<PlayerEmote>(systems);
    auto weighted = std::make_shared<WeightedPlayerEmote>(systems);
    auto human = std::make_shared<WeightedPlayerEmoteHuman>(systems);
    auto partner = std::make_shared<WeightedPlayerEmotePartner>(systems);
    auto opponents = std::make_shared<WeightedPlayerEmoteOpponents>(systems);

    RegisterPlainAndAwaitable("PlayerEmote", playerEmote, plain, awaitable);
    RegisterPlainAndAwaitable("WeightedPlayerEmote", weighted, plain, awaitable);
    RegisterPlainAndAwaitable("WeightedPlayerEmoteHuman", human, plain, awaitable);
    RegisterPlainAndAwaitable("WeightedPlayerEmotePartner", partner, plain, awaitable);
    RegisterPlainAndAwaitable("WeightedPlayerEmoteOpponents", opponents, plain, awaitable);

    awaitable.insert_or_assign("WeightedPlayerEmoteBatchWait", std::make_shared<WeightedPlayerEmoteBatchWait>(systems));
}

// --- PlayerEmote -------------------------------------------------------------------------------------

bool PlayerEmote::TryGetSeat(std::string_view content, const ContextPtr& context, std::int32_t& seat) const {
    // Seat 0 is a real seat, so a missing one is signalled by the return value and not by a seat
    // number.
    if (context && context->TryGetAs("seat", seat)) return true;
    LogActionError(_gameSystems, "Attempted to push a PlayerEmote[" + std::string(content) +
                                     "] but didn't have seat context, don't know where to put it");
    return false;
}

void PlayerEmote::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    std::int32_t seat = 0;
    if (!TryGetSeat(content, context, seat)) return;
    Presenter(_gameSystems)->ShowEmote(std::string(content), seat, {});
}

Runtime::Task<> PlayerEmote::ExecuteAwaitable(std::int64_t, std::string content, ContextPtr context) {
    std::int32_t seat = 0;
    if (!TryGetSeat(content, context, seat)) co_return;
    auto finished = std::make_shared<bool>(false);
    // The flag remembers an end reported before ShowEmote has even returned, so the wait below
    // still finishes. This wait has no timeout of its own; it depends on the callback.
    Presenter(_gameSystems)->ShowEmote(content, seat, [finished] { *finished = true; });
    auto waiting = WaitForFlag(finished);
    co_await waiting;
}

// --- WeightedPlayerEmote -----------------------------------------------------------------------------

WeightedPlayerEmote::WeightedPlayerEmote(std::weak_ptr<IGameSystemsContainer> systems)
    : ServiceAction(std::move(systems)),
      _random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

bool WeightedPlayerEmote::IsEmotesEnabled(const ContextPtr& context) const {
    // A null context is evaluated as an empty one, so the condition is still asked.
    const Context empty;
    return Get<IConditionSystem>()->Evaluate(EmotesEnabledConditionName, context ? *context : empty);
}

std::vector<std::int32_t> WeightedPlayerEmote::GetSeats(const ContextPtr& context) const {
    std::vector<std::int32_t> seats{0};
    std::shared_ptr<Spades::ISpadesPlayer> player;
    if (context && context->TryGetAs("player", player) && player) {
        seats[0] = player->seat();
    } else {
        LogActionError(
            _gameSystems,
            "WeightedPlayerEmote was missing player context to fetch seat info, full context:\n" + ContextText(context),
            ActionsCategory);
    }
    return seats;
}

std::string WeightedPlayerEmote::GetEmoteString(const WeightedContentData& weightedContentData,
                                                const ContextPtr& context) {
    const Context empty;
    const Context& facts = context ? *context : empty;
    auto processor = Get<Spades::IDataDrivenProcessor>();
    std::string text = processor->GetResult(weightedContentData, _random, facts);
    std::shared_ptr<const WeightedContentData> nested;
    // If the first draw gives "greetings" and a row has that name, the shown text is drawn from
    // that row. The second result is not looked up again, so a row that names itself cannot
    // recurse.
    if (Get<IGameData>()->TryGetData(text, nested) && nested) return processor->GetResult(*nested, _random, facts);
    return text;
}

std::string WeightedPlayerEmote::ChooseEmote(std::string_view content, const ContextPtr& context) {
    // Tested first, so that while emotes are off no random draw is made and no missing row is
    // logged.
    if (!IsEmotesEnabled(context)) return {};
    std::shared_ptr<const WeightedContentData> row;
    if (!Get<IGameData>()->TryGetData(content, row) || !row) {
        LogActionError(_gameSystems,
                       "WeightedPlayerEmote could not find the weighted content row [" + std::string(content) + "]");
        return {};
    }
    std::string emote = GetEmoteString(*row, context);
    // Drawing "none" lets a row give weight to silence. It becomes the empty text, which both
    // callers treat as nothing to show. The check comes after nesting, so a nested row can yield
    // "none" as well.
    return emote == "none" ? std::string() : emote;
}

void WeightedPlayerEmote::Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) {
    // One draw serves the whole run: the opponents at seats 1 and 3 show the same text, though
    // their delays are drawn separately.
    const std::string emote = ChooseEmote(content, context);
    if (emote.empty()) return;
    for (std::int32_t seat : GetSeats(context)) {
        // The insert tests and claims the seat in one step. It happens before the delay begins, so
        // a second emote arriving during that delay is dropped.
        if (!Bubbles().showingForSeat.insert(seat).second) continue;
        DisplayRandomDelayedEmote(calculatedValue, emote, seat);
    }
}

Runtime::Task<> WeightedPlayerEmote::ExecuteAwaitable(std::int64_t calculatedValue, std::string content,
                                                      ContextPtr context) {
    const std::string emote = ChooseEmote(content, context);
    if (emote.empty()) co_return;
    // What the loop needs is copied into the coroutine frame, and the functions it calls are
    // static, so after a pause it does not touch this object again.
    const auto systems = _gameSystems;
    const std::vector<std::int32_t> seats = GetSeats(context);
    for (std::int32_t seat : seats) {
        // Bubbles() is called afresh on each turn instead of being kept as a reference, because
        // its state lasts only as long as the scene and a pause may outlive that. A seat already
        // taken is skipped together with its pause.
        if (!Bubbles().showingForSeat.insert(seat).second) continue;
        ++Bubbles().emotesDisplayed;
        LogActionLine(systems, fmt::format("WeightedPlayerEmote text: {} for seat {}", emote, seat), ActionsCategory);
        ShowBubble(systems, emote, seat);
        // The pause follows the last seat too: with seats 1 and 3 both free and a value of 2000,
        // the task ends after about 4000 ms, whether or not the bubbles have ended.
        auto pause = Runtime::Delay(Pause(calculatedValue));
        co_await pause;
    }
}

void WeightedPlayerEmote::DisplayRandomDelayedEmote(std::int64_t millisecondMaximum, std::string emoteString,
                                                    std::int32_t seat) {
    // The caller must already have claimed the seat. Otherwise the release finds nothing to erase
    // and the count stays raised, which would hold up the batch wait.
    ++Bubbles().emotesDisplayed;
    std::int64_t delay = 0;
    if (millisecondMaximum >= 1) {
        // Adding 1 lets the maximum itself be drawn: 3000 asks for Range64(1500, 3001). The
        // largest 64-bit value is passed unchanged because the addition would overflow. Values
        // below 1 skip the draw and leave the delay at 0.
        const std::int64_t upper = millisecondMaximum == std::numeric_limits<std::int64_t>::max()
                                       ? millisecondMaximum
                                       : millisecondMaximum + 1;
        delay = Runtime::Random::Shared().Range64(millisecondMaximum / 2, upper);
    }
    DelayedEmote(_gameSystems, delay, std::move(emoteString), seat).Forget();
}

// Static and working on its own copies, so the delay may outlast the action object that started
// it.
Runtime::Task<> WeightedPlayerEmote::DelayedEmote(std::weak_ptr<IGameSystemsContainer> systems,
                                                  std::int64_t delayMilliseconds, std::string emote,
                                                  std::int32_t seat) {
    if (delayMilliseconds > 0) {
        auto waiting = Runtime::Delay(Pause(delayMilliseconds));
        co_await waiting;
    }
    LogActionLine(systems,
                  fmt::format("WeightedPlayerEmote text: {} for seat {} with a random delay of {:.2f} seconds, total "
                              "emotes displayed: {}",
                              emote, seat, static_cast<double>(delayMilliseconds) / 1000.0, Bubbles().emotesDisplayed),
                  ActionsCategory);
    ShowBubble(systems, emote, seat);
}

void WeightedPlayerEmote::ShowBubble(const std::weak_ptr<IGameSystemsContainer>& systems, const std::string& emote,
                                     std::int32_t seat) {
    // The end callback, the failure path and the timeout share this flag. Whichever comes first
    // sets it and the others then do nothing, so one bubble releases its seat once.
    auto ended = std::make_shared<bool>(false);
    std::function<void()> onComplete = [systems, ended, seat] {
        if (*ended) return;
        *ended = true;
        DecrementEmotesDisplayed(systems, seat);
    };
    try {
        Presenter(systems)->ShowEmote(emote, seat, onComplete);
    } catch (...) {
        // A bubble that could not be shown will never end: the seat is given back before the error goes on.
        onComplete();
        throw;
    }
    // The presenter may have called onComplete before ShowEmote returned; then no timeout is
    // needed.
    if (!*ended) ExpireLostBubble(systems, std::move(ended), seat).Forget();
}

Runtime::Task<> WeightedPlayerEmote::ExpireLostBubble(std::weak_ptr<IGameSystemsContainer> systems,
                                                      std::shared_ptr<bool> ended, std::int32_t seat) {
    auto waiting = Runtime::Delay(BubbleTimeout);
    co_await waiting;
    // A bubble that ended after 2 seconds is found finished here. Otherwise the flag is set now,
    // so a callback arriving late returns at once and cannot release the seat from a newer emote
    // that has since claimed it.
    if (*ended) co_return;
    *ended = true;
    LogActionWarning(systems,
                     fmt::format("WeightedPlayerEmote bubble for seat {} did not report its end within {} ms; "
                                 "taking it as ended",
                                 seat, BubbleTimeout.count()),
                     ActionsCategory);
    DecrementEmotesDisplayed(systems, seat);
}

void WeightedPlayerEmote::DecrementEmotesDisplayed(const std::weak_ptr<IGameSystemsContainer>& systems,
                                                   std::int32_t seat) {
    BubbleState& bubbles = Bubbles();
    // A bubble of a table that has since been unloaded no longer counts: its seat was given back then.
    if (bubbles.showingForSeat.erase(seat) == 0) return;
    --bubbles.emotesDisplayed;
    LogActionLine(
        systems,
        fmt::format("WeightedPlayerEmote emote presentation expired, emotes currently displayed afterwards: {}",
                    bubbles.emotesDisplayed),
        ActionsCategory);
}

// --- WeightedPlayerEmoteBatchWait --------------------------------------------------------------------

Runtime::Task<> WeightedPlayerEmoteBatchWait::ExecuteAwaitable(std::int64_t, std::string, ContextPtr) {
    LogActionLine(_gameSystems,
                  fmt::format("Emote Batch Wait is preparing to wait for: {} Emoji before continuing",
                              WeightedPlayerEmote::EmotesDisplayed()),
                  ActionsCategory);
    // The count is read anew at each check, so weighted emotes that start during the wait prolong
    // it, and with none in flight the condition holds from the start. Bubbles of PlayerEmote do
    // not hold it up.
    auto waiting = Runtime::WaitUntil([] { return WeightedPlayerEmote::EmotesDisplayed() <= 0; });
    co_await waiting;
}

}  // namespace Tarnwick::Actions
