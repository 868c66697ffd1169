#include "content/actions/popups/RegisterPopupActions.h"

#include "content/actions/popups/PopupActions.h"
#include "content/actions/popups/TooltipActions.h"

namespace Tarnwick::Actions {

namespace {

template <class T>
std::shared_ptr<T> Both(const std::weak_ptr<IGameSystemsContainer>& gameSystems, const char* name,
                        PlainActionMap& plain, AwaitableActionMap& awaitable) {
    auto action = std::make_shared<T>(gameSystems);
    plain.insert_or_assign(name, action);
    awaitable.insert_or_assign(name, action);
    return action;
}

}  // namespace

void RegisterPopupActions(const std::weak_ptr<IGameSystemsContainer>& gameSystems, PlainActionMap& plain,
                          AwaitableActionMap& awaitable) {
    Both<QueuePopup>(gameSystems, "QueuePopup", plain, awaitable);
    Both<PushSimpleConfirmPopup>(gameSystems, "PushSimpleConfirmPopup", plain, awaitable);
    Both<PushSimpleTextConfirmPopup>(gameSystems, "PushSimpleTextConfirmPopup", plain, awaitable);
    plain.insert_or_assign("Tooltip", std::make_shared<Tooltip>(gameSystems));
    Both<PushBoosterUnlockedPopup>(gameSystems, "PushBoosterUnlockedPopup", plain, awaitable);
    plain.insert_or_assign("ShowFtueBidTooltip", std::make_shared<ShowFtueBidTooltip>(gameSystems));
    plain.insert_or_assign("ShowFtueCardTooltip", std::make_shared<ShowFtueCardTooltip>(gameSystems));
}

}  // namespace Tarnwick::Actions
