#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/IDebug.h"
#include "foundation/core/IGameSystemsContainer.h"

namespace Tarnwick::Actions {

// The plain lines and warnings of the game's actions go to the registered logger only: without one
// they are not worth the console (errors are, see LogActionError). An empty category is the logger's
// default one.
inline std::shared_ptr<IDebug> ActionLogger(const std::weak_ptr<IGameSystemsContainer>& gameSystems) {
    std::shared_ptr<IDebug> debug;
    if (auto container = gameSystems.lock(); container && container->TryGet(debug)) return debug;
    return nullptr;
}

inline void LogActionLine(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view text,
                          std::string_view category = {}) {
    auto debug = ActionLogger(gameSystems);
    if (!debug) return;
    if (category.empty())
        debug->Log(text);
    else
        debug->Log(text, category);
}

inline void LogActionWarning(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view text,
                             std::string_view category = {}) {
    auto debug = ActionLogger(gameSystems);
    if (!debug) return;
    if (category.empty())
        debug->LogWarning(text);
    else
        debug->LogWarning(text, category);
}

}  // namespace Tarnwick::Actions
