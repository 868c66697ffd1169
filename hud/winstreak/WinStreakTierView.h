#pragma once

#include <cstdint>
#include <memory>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/widgets/WinStreakWidgetPresetSO.h"

namespace Runtime {
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class WinStreakWidgetController;

// One row of the win-streak information: how many wins in a row, the flame badge of that step's
// multiplier, and the league points a round then earns.
class WinStreakTierView : public Runtime::Component {
public:
    static constexpr const char* FlameWidgetAssetId = "Widget.WinStreakFlameWidget";

    // Template values. The step texts take the step, the points text the points, as argument {0}.
    Runtime::Ref<Runtime::Text> winStepText;
    Runtime::Ref<Runtime::Text> multiplierText;
    WinStreakWidgetPresetSO winStreakWidgetOtherTiersPreset;
    WinStreakWidgetPresetSO winStreakWidgetCurrentTiersPreset;
    LocalizedString winStepSingularTextLocalizedString{"winStreakTier_winStepSingular"};
    LocalizedString winStepPluralTextLocalizedString{"winStreakTier_winStepPlural"};
    LocalizedString multiplierTextLocalizedString{"winStreakTier_points"};

    // At run time: the row's badge. The services are taken when it wakes, unless set.
    Runtime::Ref<WinStreakWidgetController> winStreakWidgetController;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;

    void Setup(std::int32_t winStep, std::int32_t basePoints, std::int32_t multiplier, bool isCurrentWinStreak);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyTexts();

    bool _isSetUp = false;
    std::int32_t _winStep = 0;
    std::int32_t _points = 0;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
