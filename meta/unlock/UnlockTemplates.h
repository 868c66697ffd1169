#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class UniversalUnlockPopup;

// The unlock popup on the 1080 x 1920 reference canvas: a glow over a dark backdrop, two spotlights
// crossing onto a podium with the unlocked thing's icon on it (its count badge beside it, a tier's
// level badge under it), the title, sub-header and description, and a continue button. It carries
// one look for every unlockable the game names: the leagues' unlock, a league promotion and each
// power-up.
class UnlockTemplates {
public:
    static constexpr const char* PopupId = "Popup.UniversalUnlockPopup";

    static constexpr const char* LeaguesUnlockName = "offlineLeague";
    static constexpr const char* PromotionName = "leaguePromotion";
    static constexpr const char* PowerUpNames[4] = {"superSpade", "hotHand", "pointDoubler", "changeBid"};

    static constexpr const char* LeaguesTitleKey = "unlock_leagues_title";
    static constexpr const char* LeaguesSubHeaderKey = "unlock_leagues_subHeader";
    static constexpr const char* LeaguesDescriptionKey = "unlock_leagues_description";
    static constexpr const char* PowerUpTitleKey = "unlock_powerUp_title";
    static constexpr const char* PromotionTitleKey = "unlock_promotion_title";
    static constexpr const char* PromotionDescriptionKey = "unlock_promotion_description";
    static constexpr const char* PromotionSubHeaderKey = "unlock_promotion_subHeader";
    static constexpr const char* PromotionIncrementalSubHeaderKey = "unlock_promotion_incrementalSubHeader";
    static constexpr const char* ContinueKey = "Continue";

    static constexpr float PodiumWidth = 520;
    static constexpr float IconSize = 300;

    static void Register(Runtime::TemplateRegistry& registry);
    static UniversalUnlockPopup& Build(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
