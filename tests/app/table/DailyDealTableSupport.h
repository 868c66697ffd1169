#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/io/DataFolders.h"
#include "table/GameController.h"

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
    std::ifstream in(std::filesystem::path(SPADES_RESOURCES_DIR) / "Orrenvale" / "clientConfiguration.json");
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str());
    const std::vector<nlohmann::json> ours{
        {{"name", "dailyCalendar.active"}, {"type", "Bool"}, {"value", true}},
        {{"name", "dailyDeal.difficultyConstants"}, {"type", "String"}, {"value", "[1]"}},
        {{"name", "dailyDeal.difficultyPattern"}, {"type", "String"}, {"value", "[1]"}}};
    nlohmann::json variables = nlohmann::json::array();
    for (const auto& variable : json["variables"])
        if (std::none_of(ours.begin(), ours.end(), [&](const nlohmann::json& o) { return o["name"] == variable["name"]; }))
            variables.push_back(variable);
    for (const auto& variable : ours) variables.push_back(variable);
    json["variables"] = variables;
    const std::filesystem::path cached = Runtime::DataFolders::Current().PersistentData() / "Orrenvale";
    std::filesystem::create_directories(cached);
    std::ofstream(cached / "clientConfiguration.json") << json.dump();
}

}  // namespace AppTests
