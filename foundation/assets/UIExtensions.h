#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/TypeName.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/platform/PlatformLog.h"

// Display assets of the game-data registry. The registry is a template parameter because this folder
// sits below the rules: anything with `TryGetData<EngineDisplayData>(name, std::shared_ptr<const
// EngineDisplayData>&)` serves (IGameData does).
namespace UIExtensions {

namespace Detail {
inline void LogError(const std::string& text) {
    if (auto debug = Tarnwick::GameSystems::TryGet<IDebug>())
        debug->LogError(text);
    else
        Runtime::PlatformLog::Error(text);
}
}  // namespace Detail

// The display asset of class T held by the display row `dataName`, or null with an error line naming
// the row (and, when the row holds another class, both class names).
template <class T, class TGameData>
std::shared_ptr<const T> GetEngineDisplayData(TGameData& gameData, std::string_view dataName) {
    std::shared_ptr<const Tarnwick::EngineDisplayData> row;
    if (!gameData.template TryGetData<Tarnwick::EngineDisplayData>(dataName, row) || !row) {
        Detail::LogError("EngineDisplayData requested for [" + std::string(dataName) + "] but no data was found");
        return nullptr;
    }
    if (auto asset = row->scriptableObject.template As<T>()) return asset;
    const std::type_info* held = row->scriptableObject.Type();
    Detail::LogError("EngineDisplayData requested for [" + std::string(dataName) + "] found data but requested type [" +
                     Tarnwick::detail::DottedTypeName(typeid(T)) + "] wasn't found, what was found was: " +
                     (held ? Tarnwick::detail::DottedTypeName(*held) : std::string("nothing")));
    return nullptr;
}

}  // namespace UIExtensions
