/*
 * Runs the emote actions against fake services and a hand-stepped clock, and checks which bubbles
 * appear, at which seat, when, and when an awaited action ends. The fixture registers the fakes; a
 * test starts an action with Fire or Await, runs frames so that delays pass, and ends bubbles by
 * index. Taken seats live in static state behind EmotesDisplayed and ShowingForSeat, so a weighted
 * emote blocks its seat until its bubble is ended, times out or the scene state is reset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ai/IDataDrivenProcessor.h"
#include "engine/board/ISpadesPlayer.h"
#include "foundation/core/ProcessState.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/core/Time.h"
#include "table/IPlayerEmotePresenter.h"
#include "tests/content/actions/ActionWorld.h"

namespace ActionWorldTests {
namespace {

using Emote = Tarnwick::Actions::WeightedPlayerEmote;

// Bubbles that end only when the test ends them.
class HeldBubbles final : public Tarnwick::Spades::IPlayerEmotePresenter {
public:
    struct Bubble {
        std::string text;
        std::int32_t seat;
        std::function<void()> onComplete;
        std::chrono::nanoseconds at;
    };
    // Kept in request order, and End removes nothing, so an index keeps meaning the same bubble
    // and the size counts the requests made since the last clear.
    std::vector<Bubble> shown;

    void ShowEmote(const std::string& text, std::int32_t seat, std::function<void()> onComplete) override {
        shown.push_back({text, seat, std::move(onComplete), Runtime::Time::Current().ScaledElapsed()});
    }
    // Reports the end synchronously, inside this call. The index must be below shown.size(), and
    // the callback stays stored, so a second End on one bubble reports again.
    void End(std::size_t index) {
        if (shown[index].onComplete) shown[index].onComplete();
    }
    std::vector<std::int32_t> Seats() const {
        std::vector<std::int32_t> seats;
        for (const auto& bubble : shown) seats.push_back(bubble.seat);
        return seats;
    }
};

// "emotesActive" answers `enabled`; every other name passes.
class SwitchedConditions final : public Tarnwick::IConditionSystem {
public:
    bool enabled = true;
    bool Evaluate(std::string_view name, const Context&) override { return name != "emotesActive" || enabled; }
    // The other overloads ignore `enabled`, so emotes can be switched off here only through the
    // lookup by name.
    bool Evaluate(std::span<const std::string>, const Context&, bool) override { return true; }
    bool Evaluate(const Tarnwick::ConditionData&, const Context&) override { return true; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Context&, bool) override { return true; }
};

// Draws the first entry, so that the tests know the text.
class FirstEntryProcessor final : public Tarnwick::Spades::IDataDrivenProcessor {
public:
    Tarnwick::Spades::WeightedChoice Choose(std::vector<Tarnwick::Spades::WeightedChoice>& choices, Runtime::Random&,
                                            float) override {
        return choices.front();
    }
    float CalculateWeight(const Tarnwick::DataWeight&, const Context&) override { return 1.0f; }
    std::string GetResult(const Tarnwick::WeightedContentData& row, Runtime::Random&, const Context&) override {
        if (row.weightedContent.empty()) throw std::invalid_argument("no entry qualifies");
        return row.weightedContent.front().content;
    }
};

// A player that can tell its seat and team but cannot play. Bid, PlayCard and PromptBlindRound are
// not coroutines, so they throw at the call itself and not when the task is awaited.
class SeatPlayer final : public Tarnwick::Spades::ISpadesPlayer {
public:
    explicit SeatPlayer(std::int32_t seat) : _seat(seat) {}
    std::int32_t seat() const override { return _seat; }
    // Facing seats share a team: 0 and 2 give 0, 1 and 3 give 1.
    std::int32_t team() const override { return _seat % 2; }
    Runtime::Task<std::int32_t> Bid(const std::vector<Tarnwick::Spades::Card>&, std::int32_t, std::int32_t,
                                    ContextPtr) override {
        throw std::logic_error("not played");
    }
    Runtime::Task<Tarnwick::Spades::Card> PlayCard(const std::vector<Tarnwick::Spades::Card>&,
                                                   const std::vector<Tarnwick::Spades::Card>&, std::int32_t,
                                                   std::int32_t, ContextPtr) override {
        throw std::logic_error("not played");
    }
    Runtime::Task<bool> PromptBlindRound() override { throw std::logic_error("not played"); }

private:
    std::int32_t _seat;
};

class EmoteActionsTest : public ::testing::Test, public ActionWorld {
protected:
    // The members below already hold their objects when this body runs, since default member
    // initializers come first; the services and the tests therefore share the same fakes.
    EmoteActionsTest() {
        services->AddService<Tarnwick::Spades::IPlayerEmotePresenter>(bubbles);
        services->AddService<Tarnwick::IConditionSystem>(conditions);
        services->AddService<Tarnwick::Spades::IDataDrivenProcessor>(std::make_shared<FirstEntryProcessor>());
        services->AddService<Tarnwick::IGameData>(gameData);
        // Three kinds of row: "cheer" yields a text, "quiet" yields the word that shows no bubble,
        // and "nested" yields the name of another row, which is looked up in turn.
        gameData->AddRow("cheer", {":)"});
        gameData->AddRow("quiet", {"none"});
        gameData->AddRow("nested", {"cheer"});
        loop.GetManualClock().SetStep(std::chrono::milliseconds(10));
    }

    // Game time, in milliseconds, since the first frame.
    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Runtime::Time::Current().ScaledElapsed()).count();
    }
    static ContextPtr OfPlayer(std::int32_t seat) {
        return MakeContext({{"player", std::static_pointer_cast<Tarnwick::Spades::ISpadesPlayer>(
                                           std::make_shared<SeatPlayer>(seat))}});
    }

    std::shared_ptr<HeldBubbles> bubbles = std::make_shared<HeldBubbles>();
    std::shared_ptr<SwitchedConditions> conditions = std::make_shared<SwitchedConditions>();
    std::shared_ptr<FakeGameData> gameData = std::make_shared<FakeGameData>();
};

TEST_F(EmoteActionsTest, RegistersTheEmotesInBothMapsAndTheBatchWaitAsAwaitableOnly) {
    for (const char* name : {"PlayerEmote", "WeightedPlayerEmote", "WeightedPlayerEmoteHuman",
                             "WeightedPlayerEmotePartner", "WeightedPlayerEmoteOpponents"}) {
        ASSERT_TRUE(plain.contains(name)) << name;
        EXPECT_EQ(dynamic_cast<Tarnwick::IAwaitableAction*>(plain.at(name).get()), awaitable.at(name).get()) << name;
    }
    EXPECT_FALSE(plain.contains("WeightedPlayerEmoteBatchWait"));
    ASSERT_TRUE(awaitable.contains("WeightedPlayerEmoteBatchWait"));
    for (const auto& [name, action] : plain)
        EXPECT_NE(dynamic_cast<Tarnwick::IAction*>(awaitable.at("WeightedPlayerEmoteBatchWait").get()), action.get());
}

// PlayerEmote shows its content as it stands, without a row lookup, at the seat under "seat" in
// the context. Without that key it logs an error and shows nothing, so the count stays at 2.
TEST_F(EmoteActionsTest, PlayerEmoteShowsTheContentAtTheSeatAndAwaitedEndsWithTheBubble) {
    Fire("PlayerEmote", 0, "Well played!", MakeContext({{"seat", 3}}));
    ASSERT_EQ(bubbles->shown.size(), 1u);
    EXPECT_EQ(bubbles->shown[0].text, "Well played!");
    EXPECT_EQ(bubbles->shown[0].seat, 3);

    auto showing = Await("PlayerEmote", 0, "Oops", MakeContext({{"seat", 1}}));
    loop.RunFrames(3);
    EXPECT_FALSE(showing.IsCompleted());
    // Index 1 is the awaited bubble. The first one is still open, which shows that the task waits
    // only for its own.
    bubbles->End(1);
    loop.RunFrames(1);
    EXPECT_TRUE(showing.IsCompletedSuccessfully());

    Fire("PlayerEmote", 0, "Nowhere", MakeContext());
    EXPECT_EQ(bubbles->shown.size(), 2u);
    EXPECT_EQ(debug->Find("error", "Attempted to push a PlayerEmote[Nowhere] but didn't have seat context").size(), 1u);
}

// With 2000 ms each delay lies between 1000 and 2000 ms. After 95 frames of 10 ms (950 ms) no
// bubble may be up; after 110 more (2050 ms) both must be. The limit of 2020 leaves two frames of
// slack.
TEST_F(EmoteActionsTest, OpponentsEachSpeakAfterTheirOwnDelayOfHalfToAllOfTheValue) {
    const std::int64_t start = Now();
    Fire("WeightedPlayerEmoteOpponents", 2000, "cheer", MakeContext());
    // Both seats are taken as soon as the action fires, before a bubble is visible.
    EXPECT_EQ(Emote::EmotesDisplayed(), 2);
    EXPECT_EQ(Emote::ShowingForSeat(), (std::set<std::int32_t>{1, 3}));
    loop.RunFrames(95);
    EXPECT_TRUE(bubbles->shown.empty());
    loop.RunFrames(110);
    ASSERT_EQ(bubbles->shown.size(), 2u);
    // Compared as a set, because each seat has its own delay and either may speak first.
    EXPECT_EQ((std::set<std::int32_t>{bubbles->shown[0].seat, bubbles->shown[1].seat}), (std::set<std::int32_t>{1, 3}));
    for (const auto& bubble : bubbles->shown) {
        const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(bubble.at).count() - start;
        EXPECT_GE(at, 1000);
        EXPECT_LE(at, 2020);
        EXPECT_EQ(bubble.text, ":)");
    }
    bubbles->End(0);
    bubbles->End(1);
    EXPECT_EQ(Emote::EmotesDisplayed(), 0);
    EXPECT_TRUE(Emote::ShowingForSeat().empty());
}

TEST_F(EmoteActionsTest, SmallValuesShowAtOnce) {
    for (std::int64_t value : {0, -5, 1}) {
        SCOPED_TRACE(value);
        bubbles->shown.clear();
        Fire("WeightedPlayerEmoteHuman", value, "cheer", MakeContext());
        loop.RunFrames(1);
        ASSERT_EQ(bubbles->Seats(), std::vector<std::int32_t>{0});
        // Frees seat 0; otherwise the next value would be refused because the seat is taken.
        bubbles->End(0);
    }
}

// The partner sits at seat 2, so all three requests want the same seat. The later two are dropped,
// not queued: after the bubble ends, only the newly fired request adds another.
TEST_F(EmoteActionsTest, ASeatShowsOneWeightedEmoteAtATimeWhicheverActionAsks) {
    Fire("WeightedPlayerEmotePartner", 0, "cheer", MakeContext());
    Fire("WeightedPlayerEmote", 0, "cheer", OfPlayer(2));
    Fire("WeightedPlayerEmotePartner", 0, "cheer", MakeContext());
    EXPECT_EQ(bubbles->Seats(), std::vector<std::int32_t>{2});
    EXPECT_EQ(Emote::EmotesDisplayed(), 1);
    bubbles->End(0);
    Fire("WeightedPlayerEmote", 0, "cheer", OfPlayer(2));
    EXPECT_EQ(bubbles->Seats(), (std::vector<std::int32_t>{2, 2}));
}

TEST_F(EmoteActionsTest, WeightedEmoteWithoutAPlayerGoesToSeatZeroAndIsLogged) {
    Fire("WeightedPlayerEmote", 0, "cheer", MakeContext());
    EXPECT_EQ(bubbles->Seats(), std::vector<std::int32_t>{0});
    const auto errors = debug->Find("error", "WeightedPlayerEmote was missing player context to fetch seat info");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].category, "Actions");
}

TEST_F(EmoteActionsTest, TheTextComesFromTheRowOneLevelDeepAndNoneOrSwitchedOffShowsNothing) {
    Fire("WeightedPlayerEmoteHuman", 0, "nested", MakeContext());
    ASSERT_EQ(bubbles->shown.size(), 1u);
    EXPECT_EQ(bubbles->shown[0].text, ":)");
    // Frees seat 0, so that the silence of the following requests cannot come from a taken seat.
    bubbles->End(0);

    Fire("WeightedPlayerEmoteHuman", 0, "quiet", MakeContext());
    conditions->enabled = false;
    Fire("WeightedPlayerEmoteHuman", 0, "cheer", MakeContext());
    // With emotes switched off the awaited form is already complete on return, with no frame run.
    auto awaited = Await("WeightedPlayerEmoteHuman", 0, "cheer", MakeContext());
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
    conditions->enabled = true;
    Fire("WeightedPlayerEmoteHuman", 0, "missingRow", MakeContext());
    loop.RunFrames(2);
    EXPECT_EQ(bubbles->shown.size(), 1u);
    EXPECT_EQ(Emote::EmotesDisplayed(), 0);
    EXPECT_EQ(debug->Find("error", "missingRow").size(), 1u);
}

// Awaited, the seats speak in turn, with the full value as pause: seat 1 at 0 ms, seat 3 at about
// 500 ms, the end at about 1000 ms. Each run of 52 frames covers one pause with two frames to
// spare.
TEST_F(EmoteActionsTest, AwaitedEmotesSpeakSeatBySeatWithAPauseAfterEach) {
    const std::int64_t start = Now();
    auto speaking = Await("WeightedPlayerEmoteOpponents", 500, "cheer", MakeContext());
    ASSERT_EQ(bubbles->Seats(), std::vector<std::int32_t>{1});
    loop.RunFrames(52);
    ASSERT_EQ(bubbles->Seats(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_NEAR(std::chrono::duration_cast<std::chrono::milliseconds>(bubbles->shown[1].at).count() - start, 500, 20);
    EXPECT_FALSE(speaking.IsCompleted());
    loop.RunFrames(52);
    // The task does not wait for the bubbles to end.
    EXPECT_TRUE(speaking.IsCompletedSuccessfully());
    EXPECT_EQ(Emote::EmotesDisplayed(), 2);

    // Only seat 3 is freed. Seat 1 is still taken and is skipped without a pause, since two pauses
    // would need about 100 frames and the task ends within 52.
    bubbles->End(1);
    auto again = Await("WeightedPlayerEmoteOpponents", 500, "cheer", MakeContext());
    ASSERT_EQ(bubbles->Seats(), (std::vector<std::int32_t>{1, 3, 3}));
    loop.RunFrames(52);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

// The wait counts emotes from the moment they are fired. With 400 ms the delays run from 200 to
// 400 ms, so 45 frames (450 ms) bring up both bubbles, and both have to end before the wait does.
TEST_F(EmoteActionsTest, BatchWaitEndsOnceEveryWeightedEmoteHasExpiredDelaysIncluded) {
    auto idle = Await("WeightedPlayerEmoteBatchWait");
    loop.RunFrames(1);
    EXPECT_TRUE(idle.IsCompletedSuccessfully());

    Fire("WeightedPlayerEmoteOpponents", 400, "cheer", MakeContext());
    auto waiting = Await("WeightedPlayerEmoteBatchWait");
    loop.RunFrames(45);
    ASSERT_EQ(bubbles->shown.size(), 2u);
    EXPECT_FALSE(waiting.IsCompleted());
    bubbles->End(0);
    loop.RunFrames(2);
    EXPECT_FALSE(waiting.IsCompleted());
    bubbles->End(1);
    loop.RunFrames(2);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(debug->Find("log", "Emote Batch Wait is preparing to wait for: 2 Emoji before continuing").size(), 1u);
}

TEST_F(EmoteActionsTest, ABubbleThatNeverEndsIsTakenAsEndedAfterTheTimeoutAndOnlyOnce) {
    loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
    Fire("WeightedPlayerEmotePartner", 0, "cheer", MakeContext());
    auto waiting = Await("WeightedPlayerEmoteBatchWait");
    // The timeout in frames of 100 ms: 5000 ms would give 50. The test looks two frames before
    // that point and again two frames after it.
    const int timeoutFrames = static_cast<int>(Emote::BubbleTimeout.count() / 100);
    loop.RunFrames(timeoutFrames - 2);
    EXPECT_FALSE(waiting.IsCompleted());
    // Refused because the seat is still taken, and it must not restart the timeout, or the wait
    // would not end four frames later.
    Fire("WeightedPlayerEmotePartner", 0, "cheer", MakeContext());
    EXPECT_EQ(bubbles->shown.size(), 1u);
    loop.RunFrames(4);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(Emote::EmotesDisplayed(), 0);
    EXPECT_TRUE(Emote::ShowingForSeat().empty());
    EXPECT_EQ(debug->Find("warning", "did not report its end").size(), 1u);

    // The late report of the lost bubble changes nothing; the seat speaks again.
    bubbles->End(0);
    EXPECT_EQ(Emote::EmotesDisplayed(), 0);
    Fire("WeightedPlayerEmotePartner", 0, "cheer", MakeContext());
    EXPECT_EQ(bubbles->shown.size(), 2u);
    EXPECT_EQ(Emote::EmotesDisplayed(), 1);
}

// Resetting empties the count and the seats while the first bubble's callback is still held.
// Calling it later must not touch the emote fired since, or the count would drop to 0 and the wait
// would end early.
TEST_F(EmoteActionsTest, ASceneLoadGivesTheSeatsBackAndTheOldTablesLateBubbleEndIsIgnored) {
    Fire("WeightedPlayerEmotePartner", 0, "cheer", MakeContext());
    ASSERT_EQ(Emote::EmotesDisplayed(), 1);
    Tarnwick::ProcessState::ResetForScene();
    EXPECT_EQ(Emote::EmotesDisplayed(), 0);
    EXPECT_TRUE(Emote::ShowingForSeat().empty());

    Fire("WeightedPlayerEmoteHuman", 0, "cheer", MakeContext());
    auto waiting = Await("WeightedPlayerEmoteBatchWait");
    bubbles->End(0);
    loop.RunFrames(2);
    EXPECT_EQ(Emote::EmotesDisplayed(), 1);
    EXPECT_EQ(Emote::ShowingForSeat(), (std::set<std::int32_t>{0}));
    EXPECT_FALSE(waiting.IsCompleted());
    bubbles->End(1);
    loop.RunFrames(2);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace ActionWorldTests
