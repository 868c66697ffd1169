#pragma once

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/launch/LaunchScenes.h"
#include "table/GameController.h"
#include "tests/app/launch/CachedRemoteVariables.h"
#include "tests/app/launch/LaunchWorld.h"

namespace AppTests {

// The deal is still under way when the test ends: the deck it left for the next game and the game's
// facts are cleared, so that the next test's game is a regular one (the launch world forgets the
// running deal with the rest of the process state).
struct DealLeftBehind {
    DealLeftBehind() { Clear(); }
    ~DealLeftBehind() { Clear(); }
    static void Clear() {
        Tarnwick::Spades::GameController::nextCustomDeck().reset();
        Tarnwick::Spades::GameController::externalContext()->Clear();
    }
};

// The remote variables an installation with the calendar switched on has cached: the shipped ones,
// the calendar itself and one difficulty, so the day's target is its hand's high cards plus one.
inline void CacheRemoteVariablesWithTheCalendarOn() {
    std::vector<nlohmann::json> changed{
        {{"name", "dailyCalendar.active"}, {"type", "Bool"}, {"value", true}},
        {{"name", "dailyDeal.difficultyConstants"}, {"type", "String"}, {"value", "[1]"}},
        {{"name", "dailyDeal.difficultyPattern"}, {"type", "String"}, {"value", "[1]"}}};
    // Dealt at random from the first game on.
    for (auto& variable : WithoutTheFirstGameGuide()) changed.push_back(std::move(variable));
    CacheRemoteVariables(changed);
}

// Starts `world` as an installation with the calendar on; adverts (a deal's first attempt shows one)
// play out by themselves. True once the launch has reached the game scene.
[[nodiscard]] inline bool LaunchWithTheCalendarOn(LaunchWorld& world) {
    CacheRemoteVariablesWithTheCalendarOn();
    Tarnwick::SceneManagement::Loading::LaunchScenes::Settings settings;
    settings.placeholderAdScreen = false;
    world.Start(settings);
    return world.RunUntilLaunched(20000) > 0;
}

}  // namespace AppTests
