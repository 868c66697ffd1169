#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "foundation/core/IGameSystemsContainer.h"
#include "rules/objectives/ActionBases.h"
#include "rules/objectives/IAction.h"
#include "rules/objectives/IAwaitableAction.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Actions {

// The two registries of the action library, as each family of the game's actions fills them.
using Tarnwick::AwaitableActionMap;
using Tarnwick::PlainActionMap;

// Where the game's actions write what went wrong: the registered logger, or the platform console while
// there is none, so that a data row gone wrong is never silent. An empty category is the logger's
// default one.
void LogActionError(const std::weak_ptr<IGameSystemsContainer>& gameSystems, std::string_view text,
                    std::string_view category = {});

// The context as the error lines show it: indented JSON, "null" for none.
std::string ContextText(const ContextPtr& context);

// Ends once `closed` is true, checking on every frame's update. The flag is set by a callback (an
// emote bubble's end), which may run long after the action's frame has gone. Popups are waited for
// through PopupManager::ShowPopupAndWaitForClose, which also ends when the popup cannot show.
Runtime::Task<> WaitForFlag(std::shared_ptr<bool> closed);

}  // namespace Tarnwick::Actions
