/*
 * Compares the library's two action maps with the maps that the action families fill by
 * themselves, then runs actions through the library by name. The fixture registers the families on
 * its own plain and awaitable maps, while each test builds a library over the same service
 * container. A name known to only one map must run in that form and be logged as undeclared in the
 * other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SpadesActionLibrary.h"
#include "content/actions/ads/IAttributionManager.h"
#include "tests/content/actions/ActionWorld.h"

namespace ActionWorldTests {
namespace {

// The using-declarations make the inherited maps public, so the test can look into them without
// running an action.
class OpenLibrary : public Tarnwick::SpadesActionLibrary {
public:
    using SpadesActionLibrary::_actionByType;
    using SpadesActionLibrary::_awaitableActionByType;
    using SpadesActionLibrary::SpadesActionLibrary;
};

// Keeps only the event names, in the order sent; the parameters are dropped.
class SentEvents final : public Tarnwick::Actions::IAttributionManager {
public:
    std::vector<std::string> sent;
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>&) override {
        sent.push_back(eventName);
    }
};

class ActionFamiliesInLibraryTest : public ::testing::Test, public ActionWorld {};

TEST_F(ActionFamiliesInLibraryTest, TheLibraryHoldsTheFamiliesAsTheyRegisterThemselves) {
    OpenLibrary library(services);
    for (const auto& entry : plain) {
        EXPECT_TRUE(library._actionByType.contains(entry.first)) << entry.first;
        // Both sides are yes-or-no answers: a plain name must be awaitable in the library exactly
        // when the family registered it so.
        EXPECT_EQ(library._awaitableActionByType.contains(entry.first), awaitable.contains(entry.first)) << entry.first;
    }
    for (const auto& entry : awaitable)
        EXPECT_TRUE(library._awaitableActionByType.contains(entry.first)) << entry.first;
    // Plain: 16 league, 8 advert and 5 emote names. Awaitable: 10 league, 2 advert, the 5 emotes and the
    // batch wait.
    EXPECT_EQ(plain.size(), 29u);
    EXPECT_EQ(awaitable.size(), 18u);
}

TEST_F(ActionFamiliesInLibraryTest, NamesRunThroughTheLibraryInTheirOwnMapOnly) {
    auto attribution = std::make_shared<SentEvents>();
    services->AddService<Tarnwick::Actions::IAttributionManager>(attribution);
    // The game count and the advert revenue are in place before the action runs; with 4 and 1.0 it
    // sends the single event expected below.
    statistics->values["lifetimeGameCount"] = 4;
    store->SetFloat("LifetimeAdRevenue", 1.0f);
    Tarnwick::SpadesActionLibrary library(services);

    library.Execute("TrySendAttributionUaEvents", 0, "", nullptr);
    EXPECT_EQ(attribution->sent, std::vector<std::string>{"ua_model001_Min"});
    // The undeclared awaitable form still returns a completed task, so a caller that awaits it is
    // not left hanging.
    auto notAwaitable = library.ExecuteAwaitable("TrySendAttributionUaEvents", 0, "", nullptr);
    EXPECT_TRUE(notAwaitable.IsCompletedSuccessfully());
    EXPECT_EQ(debug
                  ->Find("error",
                         "action logic for [TrySendAttributionUaEvents] is not declared, could not perform this action")
                  .size(),
              1u);

    library.Execute("WeightedPlayerEmoteBatchWait", 0, "", nullptr);
    EXPECT_EQ(debug->Find("error", "action logic for [WeightedPlayerEmoteBatchWait] is not declared").size(), 1u);
    auto batch = library.ExecuteAwaitable("WeightedPlayerEmoteBatchWait", 0, "", nullptr);
    // The batch wait is given one frame before its task is expected to be done.
    loop.RunFrames(1);
    EXPECT_TRUE(batch.IsCompletedSuccessfully());

    // A row without its tier is logged by the action itself, not raised to the library.
    auto promotion = library.ExecuteAwaitable("PushLeaguePromotionPopup", 0, "LeaguePromotion", MakeContext());
    EXPECT_TRUE(promotion.IsCompletedSuccessfully());
    EXPECT_EQ(debug->Find("error", "could not find data for key: 'nextTier'").size(), 1u);
    EXPECT_TRUE(debug->Of("exception").empty());
}

}  // namespace
}  // namespace ActionWorldTests
