/*
 * Checks that the game's action and condition libraries, built with no arguments, work from the
 * services in the container installed for the test. A logged action must reach the registered
 * debug engine, and a condition row must evaluate. The services are registered before either
 * library is built, and the container is taken away at the end to see construction fail.
 */
#include <gtest/gtest.h>

#include "content/SpadesActionLibrary.h"
#include "content/SpadesConditionLibrary.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/support/ScopedServices.h"
#include "rules/data/ConditionData.h"
#include "rules/values/ValueFetcher.h"

namespace {

TEST(GameLibrariesTest, StandOnTheActiveServices) {
    TestSupport::ScopedServices services;
    auto debug = std::make_shared<Tarnwick::DebugEngine>();
    services.container->AddService<IDebug>(debug);
    services.container->AddService<Tarnwick::IValueFetcher>(std::make_shared<Tarnwick::ValueFetcher>());
    // The flag is set through a static call, so it outlives the test's own objects and is switched
    // back before the end.
    Tarnwick::DebugManager::SetForceDebug(true);

    Tarnwick::SpadesActionLibrary actions;
    actions.Execute("Log", 1, "from the game's library", nullptr);
    const auto logged = debug->GetLastKnownLogs("Actions");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().message, "from the game's library");

    Tarnwick::Conditions::SpadesConditionLibrary conditions;
    Tarnwick::ConditionData row;
    row.type = "True";
    EXPECT_EQ(conditions.GetFromType("True")->Evaluate(row, Tarnwick::Context{}), 1);

    // "Card" conditions measure through the engine's move-context fetcher, not a stand-in.
    Tarnwick::ConditionData card;
    card.name = "holdsCard";
    card.type = "Card";
    conditions.GetFromType("Card")->Evaluate(card, Tarnwick::Context{});
    // The value of the evaluation is left unchecked; only the absence of the complaint in the log
    // counts.
    for (const auto& entry : debug->GetLastKnownLogs("Conditions"))
        EXPECT_EQ(entry.message.find("has no move-context value fetcher"), std::string::npos) << entry.message;

    Tarnwick::DebugManager::SetForceDebug(false);
    Tarnwick::GameSystems::SetContainer(nullptr);
    EXPECT_THROW(Tarnwick::SpadesActionLibrary{}, std::invalid_argument);
    EXPECT_THROW(Tarnwick::Conditions::SpadesConditionLibrary{}, std::exception);
}

}  // namespace
