#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "foundation/core/IGameSystemsContainer.h"
#include "runtime/core/Task.h"

namespace Tarnwick {
class IValueFetcher;
}

namespace Tarnwick::Sample {

// The composition root of the sample scenes and of the example game driver: the rules core, the
// offline league and the store over the game's tables, made in one load and answered from a plain map
// once that load has finished. A sample installs it as the locator's container after `Load`; from then
// on every lookup of the process answers from here, and a fresh notification bus carries the posts.
//
// `Load` needs an installed container that answers the default constructors' lookups (storages, the
// condition library, the ad manager, remote configuration): the launch's, so samples run after the
// launch. Main thread only. Must be owned by a std::shared_ptr (the action library keeps it weakly).
class CoreGameSystems final : public IGameSystemsContainer, public std::enable_shared_from_this<CoreGameSystems> {
public:
    static constexpr const char* LoadCategory = "CoreLoading";

    CoreGameSystems() = default;

    // Builds everything, restores the stored state, registers the services and installs the new bus.
    // A failure at any stage ends the load with it: nothing registered, no timing line, no new bus.
    // `alternateValueFetcher` (may be null) replaces the default value fetcher.
    Runtime::Task<> Load(std::shared_ptr<IValueFetcher> alternateValueFetcher);
    // A sample's start: a new composition root, loaded and then installed as the locator's container.
    // A failed load installs nothing and ends with the load's failure.
    static Runtime::Task<> LoadAndInstall(std::shared_ptr<IValueFetcher> alternateValueFetcher);

    std::shared_ptr<void> GetService(std::type_index type) const override;
    bool TryGetService(std::type_index type, std::shared_ptr<void>& service) const override;

    // The constant time-span text "[d.]hh:mm:ss[.fffffff]" of the timing line.
    static std::string TimeSpanText(std::chrono::nanoseconds elapsed);

private:
    std::map<std::type_index, std::shared_ptr<void>> systemByType;
};

}  // namespace Tarnwick::Sample
