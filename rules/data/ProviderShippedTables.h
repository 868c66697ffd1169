#pragma once

#include <memory>
#include <vector>

#include "rules/data/IConfigurationProvider.h"

namespace Tarnwick {

// The providers of the shipped tables, newly made, in the order in which the game loads them: the
// table providers, the scripted first-game plans after the progress tracks, and the computer players'
// profiles last. The store providers are not among them (the launched game loads no store rows); the
// display-data and dialog-button providers, which come from the asset catalogue, follow these.
std::vector<std::shared_ptr<Dovrekant::Application::Configuration::Providers::IConfigurationProvider>>
CreateShippedTableProviders();

}  // namespace Tarnwick
