/*
 * Fills the two action maps that the data tables look up by name. Popups go into both maps, since
 * a row may either fire them and go on or wait for the close, while tooltips have no close to wait
 * for and go into the plain map alone.
 */
#include "content/actions/popups/RegisterPopupActions.h"

#include "content/actions/popups/PopupActions.h"
#include "content/actions/popups/TooltipActions.h"

namespace Tarnwick::Actions {

void RegisterPopupActions(const std::weak_ptr<IGameSystemsContainer>& gameSystems, PlainActionMap& plain,
                          AwaitableActionMap& awaitable) {
    RegisterPlainAndAwaitable("QueuePopup", std::make_shared<QueuePopup>(gameSystems), plain, awaitable);
    RegisterPlainAndAwaitable("PushSimpleConfirmPopup", std::make_shared<PushSimpleConfirmPopup>(gameSystems), plain,
                              awaitable);
    RegisterPlainAndAwaitable("PushSimpleTextConfirmPopup", std::make_shared<PushSimpleTextConfirmPopup>(gameSystems),
                              plain, awaitable);
    // A name registered twice keeps the later object, as insert_or_assign replaces an earlier
    // entry.
    plain.insert_or_assign("Tooltip", std::make_shared<Tooltip>(gameSystems));
    RegisterPlainAndAwaitable("PushBoosterUnlockedPopup", std::make_shared<PushBoosterUnlockedPopup>(gameSystems),
                              plain, awaitable);
    plain.insert_or_assign("ShowFtueBidTooltip", std::make_shared<ShowFtueBidTooltip>(gameSystems));
    plain.insert_or_assign("ShowFtueCardTooltip", std::make_shared<ShowFtueCardTooltip>(gameSystems));
}

}  // namespace Tarnwick::Actions
