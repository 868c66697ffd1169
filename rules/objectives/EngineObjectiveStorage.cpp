#include "rules/objectives/EngineObjectiveStorage.h"

#include <exception>
#include <string>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "runtime/json/JsonError.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

namespace {
using Objectives = std::vector<std::shared_ptr<ObjectiveInstance>>;

void ReportUnreadable(const std::string& detail) {
    const std::string message = "Stored objectives under [" + std::string(EngineObjectiveStorage::key) +
                                "] could not be read (" + detail +
                                "); starting without stored progress, the unreadable text is kept under [" +
                                std::string(EngineObjectiveStorage::backupKey) + "]";
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(message, "Objectives");
    else
        Runtime::PlatformLog::Error(message);
}
}  // namespace

void EngineObjectiveStorage::Save(Objectives objectives) {
    PrefsManager::Save<Objectives>(key, std::make_shared<const Objectives>(std::move(objectives)));
}

Runtime::Task<Objectives> EngineObjectiveStorage::Load() {
    std::string text = Runtime::KeyValueStore::Shared().GetString(key, "[]");
    std::string failure;
    try {
        auto parse = JsonExtensions::FromJsonAsync<Objectives>(text);
        auto objectives = co_await parse;
        std::erase(objectives, nullptr);
        co_return objectives;
    } catch (const Runtime::JsonError& error) {
        failure = error.what();
    }
    // Written straight to the store: the next flush of the write queue replaces the unreadable text
    // under `key` and saves the store, so the backup is made durable no later than the loss.
    Runtime::KeyValueStore::Shared().SetString(backupKey, std::move(text));
    ReportUnreadable(failure);
    co_return Objectives{};
}

}  // namespace Tarnwick
