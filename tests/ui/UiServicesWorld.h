#pragma once

#include <memory>
#include <string>

#include "foundation/assets/AssetInstantiator.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/platform/Screen.h"
#include "tests/foundation/assets/AssetTestSupport.h"

namespace UiTest {

// A phone-sized screen, an asset system of its own, and what the framework's components take from the
// service locator when they are made: the catalogue, the instantiator, optionally a debug log, and the
// notification bus (handing its posts to `objectives` when given).
class UiServicesWorld : public AssetTests::AssetFixture {
public:
    UiServicesWorld() { Runtime::Screen::SetSize(1080, 1920); }
    ~UiServicesWorld() {
        Tarnwick::ProcessState::ResetForTests();
        Tarnwick::GameSystems::SetContainer(nullptr);
        Runtime::Screen::ResetForTests();
    }

    // `catalogueJson` is one catalogue file, loaded as `fileName`.
    void InstallServices(const std::string& catalogueJson, const std::string& fileName,
                         std::shared_ptr<IDebug> debug = nullptr,
                         std::shared_ptr<Tarnwick::IObjectiveSystem> objectives = nullptr) {
        catalogue = std::make_shared<Tarnwick::GameAsset::GameAssetDataHolder>();
        catalogue->LoadFile(catalogueJson, fileName, *system);
        if (debug) services->AddService<IDebug>(debug);
        services->AddService<Tarnwick::GameAsset::IAssetInstantiator>(
            std::make_shared<Tarnwick::GameAsset::AssetInstantiator>());
        services->AddService<Tarnwick::GameAsset::IGameAssetData>(catalogue);
        Tarnwick::GameSystems::SetContainer(services);
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(
            std::make_shared<Tarnwick::DebugEngine>(), std::move(objectives)));
    }

    std::shared_ptr<Tarnwick::ServiceLocatorContainer> services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    std::shared_ptr<Tarnwick::GameAsset::GameAssetDataHolder> catalogue;
};

}  // namespace UiTest
