#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/io/DataFolders.h"

namespace AppTests {

// Writes the remote variables an earlier run has cached into the current data folder: the shipped ones
// with `changed` put in their place (or added). Call it after the world has made its folders and before
// the start-up reads them.
inline void CacheRemoteVariables(const std::vector<nlohmann::json>& changed) {
    std::ifstream in(std::filesystem::path(SPADES_RESOURCES_DIR) / "Orrenvale" / "clientConfiguration.json");
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str());
    nlohmann::json variables = nlohmann::json::array();
    for (const auto& variable : json["variables"])
        if (std::none_of(changed.begin(), changed.end(),
                         [&](const nlohmann::json& c) { return c["name"] == variable["name"]; }))
            variables.push_back(variable);
    for (const auto& variable : changed) variables.push_back(variable);
    json["variables"] = variables;
    const std::filesystem::path cached = Runtime::DataFolders::Current().PersistentData() / "Orrenvale";
    std::filesystem::create_directories(cached);
    std::ofstream(cached / "clientConfiguration.json") << json.dump();
}

// The first-game guide switched off: no opt-in, no onboarding round, no scripted cards, no tutorial
// panels. For tests of the table itself, which play a game dealt at random from the first launch on.
inline std::vector<nlohmann::json> WithoutTheFirstGameGuide() {
    return {{{"name", "ftue.onTheRails.active"}, {"type", "Bool"}, {"value", false}},
            {{"name", "ftue.OptIn"}, {"type", "String"}, {"value", "Off"}},
            {{"name", "ftue.TutorialPanels"}, {"type", "String"}, {"value", "Off"}},
            {{"name", "ftue.OnboardingRound.active"}, {"type", "Bool"}, {"value", false}}};
}

inline void CacheRemoteVariablesWithoutTheFirstGameGuide() { CacheRemoteVariables(WithoutTheFirstGameGuide()); }

}  // namespace AppTests
