#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"

namespace LocalizationTests {

inline std::filesystem::path ShippedFolder() { return std::filesystem::path(SPADES_RESOURCES_DIR) / "Localization"; }

// A frame loop with a scene, a key-value store of its own and the platform log captured.
class LocalizationWorld {
public:
    LocalizationWorld() {
        loop.Scenes().CreateScene("Test");
        _previousStore = Runtime::KeyValueStore::SetShared(store);
    }
    ~LocalizationWorld() { Runtime::KeyValueStore::SetShared(std::move(_previousStore)); }

    // The loop's package with the shipped tables loaded.
    Tarnwick::Spades::LocalizationSettings& LoadShipped() {
        auto& settings = Tarnwick::Spades::LocalizationSettings::Current();
        settings.LoadFromFolder(ShippedFolder());
        return settings;
    }

    // A manager, set up by `configure` before its start routine, run until it has chosen the language.
    Tarnwick::Spades::LocalizationManager& StartManager(
        const std::function<void(Tarnwick::Spades::LocalizationManager&)>& configure = {}) {
        auto& manager =
            Runtime::GameObject::Create("Localization").AddComponent<Tarnwick::Spades::LocalizationManager>();
        if (configure) configure(manager);
        loop.RunUntil([&manager] { return manager.IsReady(); }, 10);
        return manager;
    }

    std::string Stored() const {
        return store->GetString(Tarnwick::Spades::LocalizationManager::prefsLocale, "<none>");
    }

    Runtime::FrameLoop loop;
    RuntimeTest::LogCapture log;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
};

}  // namespace LocalizationTests
