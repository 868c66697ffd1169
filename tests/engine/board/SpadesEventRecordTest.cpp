#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "engine/decks/Deck.h"

using namespace BoardTest;

namespace {

// Every entry of a context as text: key, stored type and value, in order.
std::vector<std::string> Describe(const Context& context) {
    std::vector<std::string> lines;
    for (const auto& [key, value] : context) lines.push_back(key + " " + value.StoredTypeName() + " " + value.ToString());
    return lines;
}

// Looks at the context of every `stride`-th event only: the others go by unread, so the board's
// entries pile up across several events' worth of sets and clears before something reads them.
class SparseHandler final : public Tarnwick::Spades::ISpadesGameEventHandler {
public:
    explicit SparseHandler(std::size_t stride) : _stride(stride) {}
    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext, Runtime::CancellationToken) override {
        if (count++ % _stride == 0) seen.push_back({count - 1, eventName, Describe(*eventContext)});
        return Runtime::CompletedTask();
    }
    struct Seen {
        std::size_t index;
        std::string name;
        std::vector<std::string> entries;
    };
    std::vector<Seen> seen;
    std::size_t count = 0;

private:
    std::size_t _stride;
};

class SpadesEventRecordTest : public ::testing::Test {
protected:
    BoardServices services;
};

}  // namespace

// The board keeps its entries typed until something reads the context: whatever reads, and however
// seldom, it finds exactly what a reader of every event finds.
TEST_F(SpadesEventRecordTest, AContextReadLateHoldsWhatAReaderOfEveryEventSees) {
    // Nil and bags on, so that scoring sets its optional entries too.
    const SpadesGameBoardConfig rules(300, 100, 0, -100, 5, -50, true, -200, -1);
    for (std::uint64_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        // Seats 0 and 2 bid nil now and then.
        const auto nilNow = [](const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum) {
            const bool nil = minimum == 0 && hand.front().rank < 6;
            return Runtime::FromResult(nil ? 0 : std::clamp<std::int32_t>(3, minimum, maximum));
        };
        Table everyTable = Table::Standard();
        everyTable[0].bidRule = everyTable[2].bidRule = nilNow;
        auto every = std::make_shared<RecordingHandler>();
        SpadesGameBoard everyBoard(everyTable.Players(), rules, std::make_shared<Tarnwick::Spades::Deck>(seed, 1, true));
        auto everyGame = everyBoard.Begin(every, {});
        ASSERT_TRUE(everyGame.IsCompletedSuccessfully());

        for (std::size_t stride : {1u, 3u, 7u}) {
            SCOPED_TRACE(stride);
            Table table = Table::Standard();
            table[0].bidRule = table[2].bidRule = nilNow;
            auto sparse = std::make_shared<SparseHandler>(stride);
            SpadesGameBoard board(table.Players(), rules, std::make_shared<Tarnwick::Spades::Deck>(seed, 1, true));
            auto game = board.Begin(sparse, {});
            ASSERT_TRUE(game.IsCompletedSuccessfully());
            ASSERT_EQ(sparse->count, every->events.size());
            ASSERT_FALSE(sparse->seen.empty());
            for (const auto& seen : sparse->seen) {
                const auto& expected = every->events[seen.index];
                ASSERT_EQ(seen.name, expected.name) << seen.index;
                EXPECT_EQ(seen.entries, Describe(expected.context)) << seen.index << " " << seen.name;
            }
            EXPECT_EQ(Describe(*game.Result()), Describe(*everyGame.Result()));
        }
    }
}
