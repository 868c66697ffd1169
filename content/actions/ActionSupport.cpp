/*
 * Gives the actions their shared error line, a printable form of a context, and a coroutine that
 * waits for a shared flag set by a callback.
 */
#include "content/actions/ActionSupport.h"

#include <utility>

#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Actions {

void LogActionError(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view text,
                    std::string_view category) {
    std::shared_ptr<IDebug> debug;
    if (auto container = gameSystems.lock(); container && container->TryGet(debug) && debug) {
        if (category.empty())
            debug->LogError(text);
        else
            debug->LogError(text, category);
        return;
    }
    // Without a logger the category moves into the text: "Actions" and "row missing" print as
    // "[Actions] row missing", and an empty category adds no brackets.
    const std::string prefix = category.empty() ? std::string() : "[" + std::string(category) + "] ";
    Runtime::PlatformLog::Error(prefix + std::string(text));
}

std::string ContextText(const ContextPtr& context) {
    return context ? JsonExtensions::ToJsonPretty(*context) : std::string("null");
}

Runtime::Task<> WaitForFlag(std::shared_ptr<bool> closed) {
    // The predicate holds its own reference to the flag, so the bool stays valid whenever it is
    // checked.
    auto wait = Runtime::WaitUntil([closed] { return *closed; });
    co_await wait;
}

}  // namespace Tarnwick::Actions
