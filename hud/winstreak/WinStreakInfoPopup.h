#pragma once

#include <memory>
#include <string_view>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "meta/IOfflineLeague.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Explains the league's win streak: one row for each step of the streak with its multiplier and the
// points a round then earns, the current step's row highlighted when the league asks for it.
class WinStreakInfoPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.WinStreakInfoPopup";
    static constexpr const char* TierAssetId = "Widget.WinStreakTier";
    static constexpr const char* DividerAssetId = "Widget.WinStreakTierDivider";

    // Template values.
    Runtime::Ref<Runtime::GameObject> tierContainer;
    Runtime::Ref<Runtime::Button> closeButton;
    // Taken from the services when it wakes, unless set.
    std::shared_ptr<IOfflineLeague> offlineLeague;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;

protected:
    void Awake() override;
    void ShowImpl() override;

private:
    Runtime::GameObject* Place(const char* assetId);
    Runtime::Task<> FillTiers();
};

}  // namespace Tarnwick::Spades
