// The shipped weighted-content rows that the engine's weighted decisions read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AiTestSupport.h"
#include "engine/decks/Deck.h"
#include "engine/decks/DeckHotHand.h"
#include "foundation/support/ScopedServices.h"
#include "rules/data/CSVConverter.h"
#include "rules/data/ProviderWeightedContentData.h"
#include "rules/data/WeightedContentData.h"

namespace {

using Tarnwick::WeightedContentData;
using Tarnwick::Spades::Deck;
using Tarnwick::Spades::DeckHotHand;

// Hands the same table to the converter for each file the provider lists, so the caller gets one
// map to look names up in. A file that does not open is reported with its path but does not stop
// the loop; its text is simply empty.
Tarnwick::DataByName<WeightedContentData> ShippedWeightedContent() {
    Tarnwick::DataByName<WeightedContentData> rows;
    for (const auto& path : Tarnwick::ProviderWeightedContentData::fileNames) {
        std::ifstream file(std::filesystem::path(SPADES_RESOURCES_DIR) / (path + ".csv"));
        EXPECT_TRUE(file) << path;
        std::stringstream text;
        text << file.rdbuf();
        CSVConverter::ToWeightedContentData(text.str(), rows);
    }
    return rows;
}

}  // namespace

// Without the row a Hot Hand re-deal would set aside only the power-up's minimum, which is 0 for a
// hand that held no high card.
TEST(ShippedWeightedContent, TheHotHandDeckSetsAsideFiveHighCardsOrThePowerUpsHigherMinimum) {
    const auto rows = ShippedWeightedContent();
    const std::string name(DeckHotHand::hotHandMinimumCardsDataName);
    // Ends the test here when the row is absent, because the lookup below dereferences it.
    ASSERT_TRUE(rows.contains(name));

    TestSupport::ScopedServices services;
    auto gameData = std::make_shared<AiTests::FakeGameData>();
    gameData->File(name, *rows.at(name));
    services.container->AddService<IDebug>(std::make_shared<AiTests::RecordingDebug>());
    services.container->AddService<Tarnwick::IConditionSystem>(std::make_shared<AiTests::ScriptedConditionSystem>());
    services.container->AddService<Tarnwick::IGameData>(gameData);

    // The expected size is the larger of 5 and the power-up's minimum: 0 and 4 both give 5, while
    // 7 stays 7. The fixed seed makes each deal repeatable.
    for (const auto& [minimum, expected] : {std::pair{0, 5}, std::pair{4, 5}, std::pair{7, 7}}) {
        SCOPED_TRACE(minimum);
        DeckHotHand deck(true, minimum, std::make_shared<Runtime::Random>(9u));
        EXPECT_EQ(deck.GetHotHandCardNum(), expected);
        // The size has to be checked before the cards, since all_of holds for an empty range and
        // would pass for a deck that set nothing aside.
        ASSERT_EQ(static_cast<std::int32_t>(deck.HotHandCards().size()), expected);
        EXPECT_TRUE(std::all_of(deck.HotHandCards().begin(), deck.HotHandCards().end(), Deck::IsHighValue));
    }
    EXPECT_EQ(gameData->misses, 0);
}
