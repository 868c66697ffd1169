#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "rules/data/IConfigurationProvider.h"

namespace Tarnwick {

// The providers of the rules' own tables that every full load of the game data begins with, newly made,
// in their loading order: conditions, triggers, rewarded events, analytics events, plain and awaitable
// event actions, weighted and grouped content, custom decks and progress tracks.
std::vector<std::shared_ptr<Dovrekant::Application::Configuration::Providers::IConfigurationProvider>>
CreateCoreTableProviders();

// The providers of the shipped tables, newly made, in the order in which the game loads them: the
// table providers, the scripted first-game plans after the progress tracks, then the providers that
// folders above the rules registered (the game engine's computer-player profiles, which come last).
// The store providers are not among them (the launched game loads no store rows); the display-data and
// dialog-button providers, which come from the asset catalogue, follow these.
std::vector<std::shared_ptr<Dovrekant::Application::Configuration::Providers::IConfigurationProvider>>
CreateShippedTableProviders();

// Makes a new provider of shipped data that a folder above the rules owns.
using ShippedTableProviderMaker =
    std::function<std::shared_ptr<Dovrekant::Application::Configuration::Providers::IConfigurationProvider>()>;

// The owner's side: adds `maker`'s provider to every list made from now on, after the table providers
// and in the order of first registration. Registering a row type again replaces its maker in place, so
// a start-up that runs twice adds nothing twice. Main thread, before the list is made.
void RegisterShippedTableProvider(std::type_index configurationType, ShippedTableProviderMaker maker);

}  // namespace Tarnwick
