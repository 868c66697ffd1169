#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Subscription.h"
#include "runtime/math/Color.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace Runtime

class IDebug;

namespace Tarnwick {
struct OfflineLeagueTierDisplayData;
}

namespace Tarnwick::Spades {

class UnlockBreadcrumbController;

// The celebration of something newly unlocked: a power-up or a feature in one of the template's
// looks, or a promotion to a new league tier with the tier's icon and name. "UnlockableType" in the
// context names the look, "LeagueTier" makes it a promotion ("tierIncrement" above 0: a level of the
// repeating last tier, shown on a badge).
class UniversalUnlockPopup : public PopupBase {
public:
    struct UnlockableVisualDefinition {
        std::string UnlockableName;
        std::shared_ptr<const Runtime::Sprite> UnlockDialogSprite;
        Runtime::Color BackgroundColor;
        Runtime::Color SpotlightColor;
        Runtime::Color PodiumColor;
        LocalizedString PopupTitle;
        LocalizedString SubHeader;
        LocalizedString Description;
    };

    static constexpr std::string_view PopupId = "Popup.UniversalUnlockPopup";
    static constexpr std::string_view UnlockableTypeContextKey = "UnlockableType";
    static constexpr std::string_view LeagueTier = "LeagueTier";
    static constexpr std::string_view TierIncrementKey = "tierIncrement";
    static constexpr std::string_view LogCategory = "UniversalUnlockPopup";
    static constexpr float PromotionIconScale = 0.7f;
    static constexpr float PromotionIconY = 70;

    // Template values.
    Runtime::Ref<Runtime::Text> _popupTitle;
    Runtime::Ref<Runtime::Text> _subHeader;
    Runtime::Ref<Runtime::Text> _description;
    Runtime::Ref<Runtime::Image> _boostIcon;
    Runtime::Ref<Runtime::Image> _backgroundLight;
    std::vector<Runtime::Ref<Runtime::Image>> _spotlights;
    std::vector<Runtime::Ref<Runtime::Image>> _podiums;
    Runtime::Ref<UnlockBreadcrumbController> _breadcrumbController;
    Runtime::Ref<Runtime::Button> _continueButton;
    LocalizedString leaguePromotionTitle;
    LocalizedString leaguePromotionDescription;
    // Two arguments: the tier's name, the level.
    LocalizedString leaguesPromotionIncrementalSubDescription;
    // One argument: the tier's name.
    LocalizedString leaguesPromotionSubDescription;
    Runtime::Ref<Runtime::GameObject> leagueIncrementalTierBadge;
    Runtime::Ref<Runtime::Text> leagueIncrementalTierText;
    std::string _spaceLeague = "leagues_spaceLeague";
    std::vector<UnlockableVisualDefinition> _predefinedStyles;
    UnlockableVisualDefinition tempVisual;

    void ApplyDefinition(const UnlockableVisualDefinition& visual);
    void ApplyLeaguePromotion(const std::string& leagueName, const UnlockableVisualDefinition& visual);
    void OnLocaleChanged();

    // The look of that name; null when the template has none.
    const UnlockableVisualDefinition* FindDefinition(std::string_view name) const;
    // The tier's name in the selected language.
    static std::string LocalizedTierName(const OfflineLeagueTierDisplayData& tier);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowImpl() override;

private:
    void ApplyPromotionTexts();
    void ShowIcon(const std::shared_ptr<const Runtime::Sprite>& sprite);
    void SetText(const Runtime::Ref<Runtime::Text>& text, const std::string& value);

    std::shared_ptr<::IDebug> _debug;
    Runtime::Subscription _localeChanged;
    // The promotion on show, for its texts in another language; null for any other look.
    std::shared_ptr<const OfflineLeagueTierDisplayData> _promotionTier;
    std::int32_t _promotionIncrement = 0;
};

}  // namespace Tarnwick::Spades
