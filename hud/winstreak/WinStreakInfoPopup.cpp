/*
 * Fills the popup with one row per entry of the league's streak map, in two passes with the end of
 * a frame between them. ShowImpl starts FillTiers without waiting; the first pass places rows and
 * dividers in tierContainer and remembers each row's numbers, the second writes them into the
 * views. The services taken in Awake must be there by then, or the popup stays without rows.
 */
#include "hud/winstreak/WinStreakInfoPopup.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/core/GameSystems.h"
#include "hud/winstreak/WinStreakTierView.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"

namespace Tarnwick::Spades {

void WinStreakInfoPopup::Awake() {
    if (!offlineLeague) GameSystems::TryGet(offlineLeague);
    if (!_assetInstantiator) GameSystems::TryGet(_assetInstantiator);
    if (!_gameAssetDataHolder) GameSystems::TryGet(_gameAssetDataHolder);
    if (auto* button = closeButton.Get())
        button->OnClick().Subscribe(*this, [this] {
            // A click while the popup is already closing must not close it a second time.
            if (!IsClosing()) CloseAsVoid();
        });
}

void WinStreakInfoPopup::ShowImpl() { FillTiers().Forget(); }

// The catalogue and the instantiator must be present, which FillTiers checks before its first
// call. Returns null when the catalogue has no such asset.
Runtime::GameObject* WinStreakInfoPopup::Place(const char* assetId) {
    auto reference = _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, assetId);
    if (!reference) return nullptr;
    return _assetInstantiator->InstantiateLocal(reference, tierContainer.Get()).Get();
}

Runtime::Task<> WinStreakInfoPopup::FillTiers() {
    if (!tierContainer || !offlineLeague) co_return;
    if (!_assetInstantiator || !_gameAssetDataHolder) {
        Runtime::PlatformLog::Error(std::string(PopupId) + ": no asset catalogue or instantiator for " + TierAssetId);
        co_return;
    }
    struct Row {
        // Held as a Ref and read again after the wait, when the view may be gone; such a row is
        // then skipped.
        Runtime::Ref<WinStreakTierView> view;
        std::int32_t step;
        std::int32_t multiplier;
    };
    std::vector<Row> rows;
    for (const auto& entry : offlineLeague->GetWinStreakMap()) {
        // The divider goes in front of a row but not of the first: three steps give row, divider,
        // row, divider, row.
        if (!rows.empty()) Place(DividerAssetId);
        Runtime::GameObject* tier = Place(TierAssetId);
        auto* view = tier ? tier->GetComponentInChildren<WinStreakTierView>(true) : nullptr;
        if (view) rows.push_back({view, entry.first, entry.second});
    }
    // The rows are laid out by the end of the frame they were made in: their badges fit them then.
    auto laidOut = Runtime::EndOfFrame();
    co_await laidOut;
    const std::int32_t basePoints = offlineLeague->GetBaseRoundOverPoints();
    const std::int32_t current = offlineLeague->GetCurrentMultiplier();
    const bool highlight = offlineLeague->IsStepHighlightEnabled();
    // The current row is recognised by its multiplier, not by its step.
    for (const Row& row : rows)
        if (WinStreakTierView* view = row.view.Get())
            view->Setup(row.step, basePoints, row.multiplier, highlight && row.multiplier == current);
}

}  // namespace Tarnwick::Spades
