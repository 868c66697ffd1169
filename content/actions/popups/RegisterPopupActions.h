#pragma once

#include <memory>

#include "content/actions/ActionSupport.h"

namespace Tarnwick::Actions {

// Registers the popup and tooltip actions: QueuePopup, PushSimpleConfirmPopup, PushSimpleTextConfirmPopup
// and PushBoosterUnlockedPopup in both maps (one object each), Tooltip, ShowFtueBidTooltip and
// ShowFtueCardTooltip in the plain map only.
void RegisterPopupActions(const std::weak_ptr<IGameSystemsContainer>& gameSystems, PlainActionMap& plain,
                          AwaitableActionMap& awaitable);

}  // namespace Tarnwick::Actions
