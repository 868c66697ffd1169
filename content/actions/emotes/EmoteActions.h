#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/actions/ActionSupport.h"
#include "foundation/core/ProcessState.h"
#include "rules/objectives/ActionLibrary.h"
#include "runtime/util/Random.h"

namespace Tarnwick {
class WeightedContentData;
}

namespace Tarnwick::Actions {

// Registers the emote actions: "PlayerEmote" and the four weighted ones in both maps (the same objects),
// and "WeightedPlayerEmoteBatchWait", awaitable only, as an object of its own.
void RegisterEmoteActions(const std::weak_ptr<IGameSystemsContainer>& systems, PlainActionMap& plain,
                          AwaitableActionMap& awaitable);

// The bubble of the content text at the context's "seat"; awaited, until the bubble has ended.
class PlayerEmote final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;

private:
    bool TryGetSeat(std::string_view content, const ContextPtr& context, std::int32_t& seat) const;
};

// A text drawn by weight from the weighted-content row named by the content, shown at the seat of the
// context's "player" (the variants below: at fixed seats). A seat shows one weighted emote at a time:
// another one for it while its bubble is pending or on screen is dropped. Plain, each seat's emote
// waits a random delay of half to all of calculatedValue milliseconds; awaited, the seats speak one
// after another with a pause of calculatedValue milliseconds after each.
//
// The count of emotes in flight and the seats taken are shared by every weighted emote, for the batch
// wait. A bubble that has not reported its end after BubbleTimeout of game time is taken as ended (and
// logged), so that one lost bubble never blocks its seat or the batch for good.
class WeightedPlayerEmote : public IAction, public IAwaitableAction, protected ActionLibrary::ServiceAction {
public:
    static constexpr std::string_view EmotesEnabledConditionName = "emotesActive";
    static constexpr std::chrono::milliseconds BubbleTimeout{10'000};

    explicit WeightedPlayerEmote(std::weak_ptr<IGameSystemsContainer> systems);
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;

    bool IsEmotesEnabled(const ContextPtr& context) const;
    // The seat of the context's "player"; seat 0, logged, without one.
    virtual std::vector<std::int32_t> GetSeats(const ContextPtr& context) const;
    // One level of nesting: a drawn text that names another row is replaced by a draw from that row.
    std::string GetEmoteString(const WeightedContentData& weightedContentData, const ContextPtr& context);
    // Fire and forget.
    void DisplayRandomDelayedEmote(std::int64_t millisecondMaximum, std::string emoteString, std::int32_t seat);

    static std::int32_t EmotesDisplayed() { return Bubbles().emotesDisplayed; }
    static const std::set<std::int32_t>& ShowingForSeat() { return Bubbles().showingForSeat; }

protected:
    // The emote text to show, or empty when nothing is to be shown (logged where the data is wrong).
    std::string ChooseEmote(std::string_view content, const ContextPtr& context);
    // Shows the bubble; its end, or the timeout, gives the seat back.
    static void ShowBubble(const std::weak_ptr<IGameSystemsContainer>& systems, const std::string& emote,
                           std::int32_t seat);
    static void DecrementEmotesDisplayed(const std::weak_ptr<IGameSystemsContainer>& systems, std::int32_t seat);

private:
    static Runtime::Task<> DelayedEmote(std::weak_ptr<IGameSystemsContainer> systems, std::int64_t delayMilliseconds,
                                        std::string emote, std::int32_t seat);
    static Runtime::Task<> ExpireLostBubble(std::weak_ptr<IGameSystemsContainer> systems, std::shared_ptr<bool> ended,
                                            std::int32_t seat);

    Runtime::Random _random;

    // The bubbles belong to the table they are shown at: a scene load takes them away, and a bubble
    // that never reported its end must not hold a seat (or the batch wait) of the next table.
    struct BubbleState {
        static constexpr std::string_view Name = "WeightedPlayerEmote";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        std::int32_t emotesDisplayed = 0;
        std::set<std::int32_t> showingForSeat;
    };
    static BubbleState& Bubbles() { return ProcessState::Of<BubbleState>(); }
};

// A weighted emote at fixed seats, whoever the context names.
class WeightedPlayerEmoteAtSeats : public WeightedPlayerEmote {
public:
    WeightedPlayerEmoteAtSeats(std::weak_ptr<IGameSystemsContainer> systems, std::vector<std::int32_t> seats)
        : WeightedPlayerEmote(std::move(systems)), targetSeats(std::move(seats)) {}
    std::vector<std::int32_t> GetSeats(const ContextPtr&) const override { return targetSeats; }

    const std::vector<std::int32_t> targetSeats;
};

class WeightedPlayerEmoteHuman final : public WeightedPlayerEmoteAtSeats {
public:
    explicit WeightedPlayerEmoteHuman(std::weak_ptr<IGameSystemsContainer> systems)
        : WeightedPlayerEmoteAtSeats(std::move(systems), {0}) {}
};

class WeightedPlayerEmotePartner final : public WeightedPlayerEmoteAtSeats {
public:
    explicit WeightedPlayerEmotePartner(std::weak_ptr<IGameSystemsContainer> systems)
        : WeightedPlayerEmoteAtSeats(std::move(systems), {2}) {}
};

class WeightedPlayerEmoteOpponents final : public WeightedPlayerEmoteAtSeats {
public:
    explicit WeightedPlayerEmoteOpponents(std::weak_ptr<IGameSystemsContainer> systems)
        : WeightedPlayerEmoteAtSeats(std::move(systems), {1, 3}) {}
};

// Ends once no weighted emote is in flight (their random delays included).
class WeightedPlayerEmoteBatchWait final : public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

}  // namespace Tarnwick::Actions
