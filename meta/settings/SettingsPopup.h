#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class PrefsToggle;
class SwitchTextToggle;
class SwitchToggle;

// The pages the settings link to, from the shipped resource "SettingsPages" ({"helpCenterUrl",
// "privacyPolicyUrl", "termsOfServiceUrl"}). Read each time a page is asked for.
struct SettingsPages {
    static constexpr std::string_view ResourcePath = "SettingsPages";
    std::string helpCenterUrl;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;

    // Empty addresses when the resource is missing or unreadable (logged).
    static SettingsPages Load();
    // Opens an http or https address in the system browser; anything else is logged and not opened.
    static bool OpenPage(std::string_view what, const std::string& url);
};

// The game's settings. Each switch reads what is in force when the popup shows and applies a change
// at once; a switch whose choice nothing in the game would honour is not shown.
class SettingsPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.SettingsPopup";
    static constexpr std::string_view playerCardDraggingEnabledKey = "playerCardDraggingEnabled";
    static constexpr std::string_view localeKey = "Localization.LocaleIdentifier";
    static constexpr const char* _restartGameTitleLocKey = "restartGamePopup_newGame";
    static constexpr const char* _restartGameSubTitleLocKey = "restartGamePopup_areYouSure";
    static constexpr const char* _confirmLocKey = "Confirm";
    static constexpr const char* _cancelLocKey = "Cancel";
    static constexpr const char* BuildInfoLocKey = "settings_buildVersion";
    static constexpr const char* CosmeticsPickerPopupId = "Popup.GameCosmeticsPickerPopup";

    // --- Template values ---
    Runtime::Ref<Runtime::Text> buildInfoText;
    std::string defaultLanguage = "en";
    Runtime::Event<> onShow;
    Runtime::Event<> onClose;

    Runtime::Ref<SwitchTextToggle> _languageToggle;
    Runtime::Ref<SwitchTextToggle> _winningScoreToggle;
    Runtime::Ref<SwitchTextToggle> _cardSortingToggle;
    Runtime::Ref<SwitchToggle> _notificationsToggle;
    Runtime::Ref<SwitchToggle> _cardDraggingToggle;
    Runtime::Ref<PrefsToggle> _bidSuggestionToggle;
    Runtime::Ref<PrefsToggle> _mercyRuleToggle;
    Runtime::Ref<PrefsToggle> _blindNilToggle;
    // The rows to hide when their switch is not offered.
    Runtime::Ref<Runtime::GameObject> _winningScoreRow;
    Runtime::Ref<Runtime::GameObject> _bidSuggestionRow;

    Runtime::Ref<Runtime::Text> _callbackText;
    Runtime::Ref<Runtime::Button> _callbackButton;

    Runtime::Ref<Runtime::GameObject> _avatarSelectorParent;
    Runtime::Ref<Runtime::GameObject> _opponentButtonsParent;
    Runtime::Ref<Runtime::GameObject> _myAvatarButton;
    Runtime::Ref<Runtime::GameObject> _partnerAvatarButton;

    // The language code found when the popup started.
    const std::string& IdentifierCode() const { return identifierCode; }
    const std::vector<std::string>& ScoringOptions() const { return _scoringOptions; }
    bool NewGameConfirmationOpen() const { return _confirmationOpen; }

    // --- Handlers bound by the template ---
    void SetScoreTarget250();
    void SetScoreTarget500();
    void SwitchScoring(const std::string& newScoringId);
    void NotificationsOn();
    void NotificationsOff();
    void SetCardSortingLow();
    void SetCardSortingHigh();
    void SetLanguageEn();
    void SetLanguageFr();
    void SetMusicOn();
    void SetMusicOff();
    void SFXOn();
    void SFXOff();
    void SetCardDraggingOn();
    void SetCardDraggingOff();
    void ShowAvatarPopup(int playerSeat);
    void ShowRulesTutorial();
    void ShowTerminologyTutorial();
    void ShowBasicsTutorial();
    void ShowBiddingTutorial();
    void ShowScoringTutorial();
    void ShowStaticScoringTutorial();
    void OnNewGameClicked();
    void HandleHelpMeClick();
    void HandlePrivacyPolicyClick();
    void HandleTermsOfServiceClick();
    void ClosePopup();

    static ContextPtr BuildTutorialPopupContext();

    // The panel's column: the stacked objects stand one under the other from stackTop down, in the order
    // added, each as tall as its rect; hidden ones leave no gap.
    float stackTop = 0;
    float stackGap = 6;
    void AddStacked(Runtime::GameObject& object) { _stacked.emplace_back(&object); }
    void Restack();

    // A text of the popup that is written again from its entry whenever the language changes.
    void AddLocalizedText(Runtime::Text& text, std::string locId);

    // Whether the rule would be in force without the player's own choice: the rule set's.
    static bool MercyRuleInForce();
    static bool BlindNilInForce();
    // Whether a suggested bid reads the player's bid-suggestion choice.
    static bool BidSuggestionSwitchHonoured();

protected:
    void ShowImpl() override;
    void DoDestroy() override;

private:
    void LocalizeBuildInfo();
    void LoadToggleStates();
    void ShowRuleDefaults();
    void AvatarSelectorConfig();
    void SetLanguage();
    void SetCardSortingStyle();
    void OnLocaleChanged();
    void ApplyLanguage(const std::string& code);
    void ShowTutorial(const char* popupId, ContextPtr context);
    Runtime::Task<> ConfirmNewGame();

    std::string identifierCode;
    std::vector<std::string> _scoringOptions;
    bool _confirmationOpen = false;
    Runtime::Subscription _localeSubscription;
    struct LocalizedText {
        Runtime::Ref<Runtime::Text> text;
        std::string locId;
    };
    std::vector<LocalizedText> _localizedTexts;
    std::vector<Runtime::Ref<Runtime::GameObject>> _stacked;
};

}  // namespace Tarnwick::Spades
