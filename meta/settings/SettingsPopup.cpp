/*
 * Fills the settings popup from the values in force and carries each change to the system that
 * owns it. ShowImpl reads the store, the rules helper, the remote configuration and the card
 * sorter into the switches, then lays out the rows that remain visible. The handlers work the
 * other way: some write a setting directly, some post a notification, and others open a further
 * popup or a web page. The scoring options read at show time are shared with the score handlers,
 * which pick from them by position.
 */
#include "meta/settings/SettingsPopup.h"

#include <exception>
#include <memory>

#include <fmt/format.h>

#include "engine/rules/SpadesGameRulesHelper.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/platform/SystemInfoManager.h"
#include "meta/settings/PrefsToggle.h"
#include "rules/values/DataExtensions.h"
#include "runtime/io/Resources.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "services/notifications/ILocalNotificationService.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"
#include "table/bidding/BidSuggestionUtility.h"
#include "table/hand/SpadesPlayerCardSorter.h"
#include "ui/audio/AudioSystem.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericDialogPopup.h"
#include "ui/widgets/switches/SwitchTextToggle.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace Tarnwick::Spades {

RUNTIME_JSON_MEMBERS(SettingsPages, (helpCenterUrl, "helpCenterUrl", ""), (privacyPolicyUrl, "privacyPolicyUrl", ""),
                     (termsOfServiceUrl, "termsOfServiceUrl", ""))

namespace {

using LocalNotifications::ILocalNotificationService;
using LocalNotifications::NoLocalNotificationService;

// Gives the fallback when the service is missing or not yet ready, so callers need no check of
// their own and a flag may read differently once the configuration has arrived.
bool RemoteBool(const std::string& name, bool fallback) {
    auto remote = GameSystems::TryGet<Dovrekant::Application::Configuration::RemoteConfigService>();
    if (!remote || !remote->IsReady()) return fallback;
    return remote->GetVariable<bool>(name, fallback);
}

// The service under its interface; without one registered, the stored choice it would read.
std::shared_ptr<ILocalNotificationService> Notifications() {
    if (auto service = GameSystems::TryGet<ILocalNotificationService>()) return service;
    return std::make_shared<NoLocalNotificationService>();
}

// The settings' analytics record: the game's facts, the setting and what became of it.
void PostSettingsInteraction(const void* sender, const char* settingName, const std::string& result) {
    auto context = MakeContext();
    // The facts go into a fresh context, which leaves the game's own untouched, and they go in
    // first, so the fields set below win over a fact of the same name.
    if (const ContextPtr& facts = GameController::externalContext()) DataExtensions::ShallowCopyTo(*facts, *context);
    context->Set("settingName", std::string(settingName));
    if (!result.empty()) context->Set("result", result);
    NotificationManager::Post(sender, "InGameSettingsInteraction", context);
}

}  // namespace

// A missing resource and a failed parse end alike, in a default-constructed record. Exceptions
// derived from std::exception stop here, so a click handler does not have to catch them.
SettingsPages SettingsPages::Load() {
    auto text = Runtime::Resources::TryLoadText(ResourcePath);
    if (!text) {
        Runtime::PlatformLog::Error("Settings: the pages' addresses (SettingsPages) are not shipped");
        return {};
    }
    try {
        return JsonExtensions::FromJson<SettingsPages>(text.Value(), Runtime::JsonSource::Authored("SettingsPages"));
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Settings: SettingsPages cannot be read: ") + e.what());
        return {};
    }
}

bool SettingsPages::OpenPage(std::string_view what, const std::string& url) {
    if (!Runtime::XdgUrlOpener::IsWebUrl(url)) {
        Runtime::PlatformLog::Error(
            fmt::format("Settings: the {} page's address is not an http or https address; nothing is opened", what));
        return false;
    }
    return Runtime::UrlOpener::Open(url);
}

// --- Start ---

void SettingsPopup::ShowImpl() {
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _localeSubscription = texts->OnLanguageChanged().Subscribe([this] { OnLocaleChanged(); });
    LocalizeBuildInfo();
    LoadToggleStates();
    AvatarSelectorConfig();
    SetLanguage();
    SetCardSortingStyle();
    // Must follow the steps that show or hide rows, because Restack passes over inactive objects;
    // run earlier, it would leave gaps or overlaps. onShow comes last, so its listeners meet a
    // filled and laid out popup.
    Restack();
    onShow.Invoke();
}

void SettingsPopup::Restack() {
    // y is the top edge of the next object, and half the height is taken off to place its middle.
    // With stackTop 0, stackGap 6 and heights 40 and 20, the first is set at -20, y becomes -46,
    // and the second is set at -56. The x position is left as it was.
    float y = stackTop;
    for (const auto& entry : _stacked) {
        Runtime::GameObject* object = entry.Get();
        if (!object || !object->ActiveSelf()) continue;
        const float height = object->GetTransform().SizeDelta().y;
        object->GetTransform().SetAnchoredPosition({object->GetTransform().AnchoredPosition().x, y - height / 2});
        y -= height + stackGap;
    }
}

// The language callback captures this, so it must not outlive the popup.
void SettingsPopup::DoDestroy() { _localeSubscription.Unsubscribe(); }

// Writes the text at once and remembers the pair, so OnLocaleChanged can write it again. An entry
// whose text no longer resolves is skipped there.
void SettingsPopup::AddLocalizedText(Runtime::Text& text, std::string locId) {
    text.SetText(LocalizationManager::Localize(locId));
    _localizedTexts.push_back({Runtime::Ref<Runtime::Text>(&text), std::move(locId)});
}

void SettingsPopup::OnLocaleChanged() {
    for (auto& entry : _localizedTexts)
        if (Runtime::Text* text = entry.text.Get()) text->SetText(LocalizationManager::Localize(entry.locId));
    // Written apart from the list because it takes the bundle version as an argument, which the
    // stored entries have no place for.
    LocalizeBuildInfo();
}

void SettingsPopup::LocalizeBuildInfo() {
    if (Runtime::Text* text = buildInfoText.Get())
        text->SetText(LocalizationManager::Localize(BuildInfoLocKey, {SystemInfoManager::BundleVersion().value_or("")}));
}

// The current rule set as the remote rules give it, before the player's own rule choices.
// A rule set shown by the score that wins it; its id when the rules do not name it.
static std::string ScoreLabel(const std::string& ruleSetId) {
    const auto& configs = SpadesGameRulesHelper::Data().standardConfigs;
    const auto found = configs.find(ruleSetId);
    return found != configs.end() ? std::to_string(found->second.ScoreTarget()) : ruleSetId;
}

// Looks up the config under the current scoring id and falls back to the standard config when that
// id has no entry. The result is a copy, so a caller cannot alter the shared rules through it.
static SpadesGameBoardConfig RuleSetInForce() {
    const auto& configs = SpadesGameRulesHelper::Data().standardConfigs;
    const auto found = configs.find(SpadesGameRulesHelper::GetCurrentScoringRulesId());
    return found != configs.end() ? found->second : SpadesGameRulesHelper::GetStandardConfig();
}

bool SettingsPopup::MercyRuleInForce() { return RuleSetInForce().HasScoreBottom(); }

// A blind bonus of 0 or less counts as the rule being off; the rule set needs no separate flag for
// it.
bool SettingsPopup::BlindNilInForce() { return RuleSetInForce().NilBidBlindBonus() > 0; }

bool SettingsPopup::BidSuggestionSwitchHonoured() {
    // The hint button's count replaces the player's choice, and without the remote switch the choice is
    // never consulted.
    const BidSuggestionInputs inputs = BidSuggestionUtility::ReadInputs();
    return inputs.toggleOffered && !inputs.manualHintActive;
}

void SettingsPopup::LoadToggleStates() {
    // Read before anything else because the score handlers index into this list. It is not
    // refreshed while the popup stays open, so the labels and the handlers keep to the same order.
    _scoringOptions = SpadesGameRulesHelper::GetStandardScoringOptions();
    if (SwitchTextToggle* score = _winningScoreToggle.Get()) {
        // With fewer than two rule sets there is nothing to choose between, so the row is hidden
        // and the switch is left untouched.
        const bool offered = _scoringOptions.size() >= 2;
        if (Runtime::GameObject* row = _winningScoreRow.Get()) row->SetActive(offered);
        if (offered) {
            score->SetText(ScoreLabel(_scoringOptions[0]), ScoreLabel(_scoringOptions[1]));
            // False stands for the first option. With options A and B, a current id of A gives
            // false and B gives true; an id that is neither also gives true.
            score->SetSwitchDefault(SpadesGameRulesHelper::GetCurrentScoringRulesId() != _scoringOptions[0]);
        }
    }
    if (SwitchToggle* notifications = _notificationsToggle.Get())
        notifications->SetSwitch(Notifications()->LocalNotificationsEnabled(), true);
    if (SwitchToggle* dragging = _cardDraggingToggle.Get()) {
        // Dragging is on unless a 0 is stored: no store, an absent key and any other number all
        // read as on. This differs from PrefsToggle, where a negative number is off.
        const bool enabled = !Runtime::KeyValueStore::HasShared() ||
                             Runtime::KeyValueStore::Shared().GetInt(CardSelectController::cardDraggingEnabledPrefsKey, 1) != 0;
        dragging->SetSwitch(enabled, true);
    }
    if (Runtime::GameObject* row = _bidSuggestionRow.Get()) row->SetActive(BidSuggestionSwitchHonoured());
    ShowRuleDefaults();
}

// Hands the rule set's own values to the two rule switches as defaults. A PrefsToggle shows its
// default only while its key is absent, so a choice the player has stored is not overridden.
// Without a store the switches keep the defaults they already have.
void SettingsPopup::ShowRuleDefaults() {
    if (!Runtime::KeyValueStore::HasShared()) return;
    if (PrefsToggle* mercy = _mercyRuleToggle.Get()) mercy->SetDefault(MercyRuleInForce());
    if (PrefsToggle* blindNil = _blindNilToggle.Get()) blindNil->SetDefault(BlindNilInForce());
}

void SettingsPopup::AvatarSelectorConfig() {
    Runtime::GameObject* row = _avatarSelectorParent.Get();
    if (!row) return;
    // The first flag governs the whole row: when it is off the other three are not read. Every
    // flag here falls back to false, so the row is hidden when the remote configuration is not
    // ready.
    if (!RemoteBool("avatars.selector.active", false)) {
        row->SetActive(false);
        return;
    }
    const bool player = RemoteBool("avatars.selector.menu.player.active", false);
    const bool partner = RemoteBool("avatars.selector.menu.partner.active", false);
    const bool opponents = RemoteBool("avatars.selector.menu.opponents.active", false);
    if (Runtime::GameObject* button = _myAvatarButton.Get()) button->SetActive(player);
    if (Runtime::GameObject* button = _partnerAvatarButton.Get()) button->SetActive(partner);
    if (Runtime::GameObject* buttons = _opponentButtonsParent.Get()) buttons->SetActive(opponents);
    // With all three parts off, the row itself goes too, so Restack leaves no empty space for it.
    row->SetActive(player || partner || opponents);
}

// Takes the stored code, or defaultLanguage when none is stored. The switch has two sides only, so
// "en" gives false and any other code, "fr" among them, gives true.
void SettingsPopup::SetLanguage() {
    std::string code;
    if (Runtime::KeyValueStore::HasShared()) code = Runtime::KeyValueStore::Shared().GetString(localeKey, "");
    if (code.empty()) code = defaultLanguage;
    identifierCode = code;
    if (SwitchTextToggle* language = _languageToggle.Get()) language->SetSwitch(code != "en");
}

void SettingsPopup::SetCardSortingStyle() {
    // The inverted style, which SetCardSortingHigh selects, is the switch's true state.
    if (SwitchTextToggle* sorting = _cardSortingToggle.Get())
        sorting->SetSwitch(SpadesPlayerCardSorter::CurrentStyle() == SpadesPlayerCardSorter::Style::inverted);
}

// --- Handlers ---

void SettingsPopup::SetScoreTarget250() {
    // Picks the first option whatever its score is; the number stands only in the method's name.
    // The label shown beside it comes from ScoreLabel, so both follow the rule set.
    if (!_scoringOptions.empty()) SwitchScoring(_scoringOptions[0]);
}

void SettingsPopup::SetScoreTarget500() {
    // Needs a second option, and does nothing when there is none.
    if (_scoringOptions.size() >= 2) SwitchScoring(_scoringOptions[1]);
}

void SettingsPopup::SwitchScoring(const std::string& newScoringId) {
    // The new id must be set before ShowRuleDefaults runs, since that looks up the rule set by the
    // current id. The argument may refer to an element of _scoringOptions, so that list must not
    // change during this call.
    SpadesGameRulesHelper::SetCurrentScoringRulesId(newScoringId);
    PostSettingsInteraction(this, "gameScore", newScoringId);
    // Another rule set may bring other rules in force: a rule switch left to its default follows.
    ShowRuleDefaults();
}

void SettingsPopup::NotificationsOn() { Notifications()->SetLocalNotificationsEnabled(true); }
void SettingsPopup::NotificationsOff() { Notifications()->SetLocalNotificationsEnabled(false); }

void SettingsPopup::SetCardSortingLow() {
    // Sets the style only when it differs, so choosing the side already in force causes no further
    // change.
    if (SpadesPlayerCardSorter::CurrentStyle() != SpadesPlayerCardSorter::Style::standard)
        SpadesPlayerCardSorter::SetCurrentStyle(SpadesPlayerCardSorter::Style::standard);
}

void SettingsPopup::SetCardSortingHigh() {
    if (SpadesPlayerCardSorter::CurrentStyle() != SpadesPlayerCardSorter::Style::inverted)
        SpadesPlayerCardSorter::SetCurrentStyle(SpadesPlayerCardSorter::Style::inverted);
}

void SettingsPopup::SetLanguageEn() { ApplyLanguage("en"); }
void SettingsPopup::SetLanguageFr() { ApplyLanguage("fr"); }

void SettingsPopup::ApplyLanguage(const std::string& code) {
    if (Runtime::KeyValueStore::HasShared()) {
        auto& store = Runtime::KeyValueStore::Shared();
        // The store and the LocalizationManager are compared separately, so one that already has
        // the code is left alone while the other is still brought into line. Without a store the
        // language still changes, but the choice is not saved.
        if (store.GetString(localeKey, "") != code) {
            store.SetString(localeKey, code);
            store.Save();
        }
    }
    identifierCode = code;
    LocalizationManager* texts = LocalizationManager::Instance();
    // A change here reaches the popup's own texts through the OnLanguageChanged subscription made
    // in ShowImpl, so they are not rewritten in this method.
    if (texts && texts->SelectedLanguage() != code) texts->SetLanguage(code);
}

void SettingsPopup::SetMusicOn() {
    AudioSystem* audio = AudioSystem::Instance();
    if (!audio) return;
    // Music is enabled and unmuted before the start call, so playback is not asked for while
    // either still holds it back.
    audio->SetMusicEnabled(true);
    audio->MuteMusic(false);
    audio->StartBackgroundMusic();
}

void SettingsPopup::SetMusicOff() {
    Runtime::PlatformLog::Info("[AUDIOSYSTEM] StopMusicWithFade");
    AudioSystem* audio = AudioSystem::Instance();
    if (!audio) return;
    audio->SetMusicEnabled(false);
    audio->StopMusicWithFade();
    audio->MuteMusic(true);
}

void SettingsPopup::SFXOn() {
    if (AudioSystem* audio = AudioSystem::Instance()) {
        // The enabled setting and the mute are two separate states and are changed together;
        // SFXOff reverses both.
        audio->SetSfxEnabled(true);
        audio->MuteSFX(false);
    }
}

void SettingsPopup::SFXOff() {
    if (AudioSystem* audio = AudioSystem::Instance()) {
        audio->SetSfxEnabled(false);
        audio->MuteSFX(true);
    }
}

void SettingsPopup::SetCardDraggingOn() {
    // The choice leaves only as a notification. Nothing is stored here, so this call alone does
    // not change the key that LoadToggleStates reads at the next show.
    NotificationManager::Post(this, std::string(CardSelectController::DraggingChangeNotification),
                              MakeContext({{std::string(playerCardDraggingEnabledKey), true}}));
}

void SettingsPopup::SetCardDraggingOff() {
    NotificationManager::Post(this, std::string(CardSelectController::DraggingChangeNotification),
                              MakeContext({{std::string(playerCardDraggingEnabledKey), false}}));
}

void SettingsPopup::ShowAvatarPopup(int playerSeat) {
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) return;
    auto context = MakeContext({{"cosmeticsType", 0}, {"playerSeat", playerSeat}});
    // The task is not awaited: the picker runs on its own, and this popup neither waits for it nor
    // learns its outcome.
    popups->ShowPopup(PopupType::StandardPopup, CosmeticsPickerPopupId, std::move(context), {}, 1.0f).Forget();
}

// Builds a new context at each call, because ShowTutorial moves the one it is given into the
// popup.
ContextPtr SettingsPopup::BuildTutorialPopupContext() { return MakeContext({{"enableCloseOnLastPage", false}}); }

void SettingsPopup::ShowTutorial(const char* popupId, ContextPtr context) {
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) return;
    popups->ShowPopup(PopupType::PriorityPopup, popupId, std::move(context), {}, 1.0f).Forget();
}

// The rules tutorial is opened with no context, while the five below pass enableCloseOnLastPage as
// false.
void SettingsPopup::ShowRulesTutorial() { ShowTutorial("Popup.RulesTutorial", nullptr); }
void SettingsPopup::ShowTerminologyTutorial() { ShowTutorial("Popup.TerminologyTutorial", BuildTutorialPopupContext()); }
void SettingsPopup::ShowBasicsTutorial() { ShowTutorial("Popup.HowToPlayTutorial", BuildTutorialPopupContext()); }
void SettingsPopup::ShowBiddingTutorial() { ShowTutorial("Popup.HowToBidTutorial", BuildTutorialPopupContext()); }
void SettingsPopup::ShowScoringTutorial() { ShowTutorial("Popup.ScoringTutorial", BuildTutorialPopupContext()); }
void SettingsPopup::ShowStaticScoringTutorial() {
    ShowTutorial("Popup.TeamScoreContextualPopupV2", BuildTutorialPopupContext());
}

void SettingsPopup::OnNewGameClicked() {
    // One confirmation at a time: two would forfeit twice.
    if (_confirmationOpen) return;
    ConfirmNewGame().Forget();
}

Runtime::Task<> SettingsPopup::ConfirmNewGame() {
    // Raised before the first wait, so another click on new game returns early until the dialog
    // has ended.
    _confirmationOpen = true;
    // Shared with the confirm button's callback, so the flag stays valid for as long as either the
    // callback or this coroutine holds it. It starts as false and only that button sets it, so any
    // other way of closing counts as a cancel.
    auto confirmed = std::make_shared<bool>(false);
    GenericDialogPopup::ButtonDefinitions buttons;
    buttons.emplace_back(StandardButtonStyle::Neutral, _cancelLocKey);
    buttons.emplace_back(StandardButtonStyle::Confirm, _confirmLocKey, [confirmed] { *confirmed = true; });
    ContextPtr context = GenericDialogPopup::ContextHelper::CreatePopupContext(
        _restartGameTitleLocKey, _restartGameSubTitleLocKey, "iconWarning", {}, {}, std::move(buttons));
    // The button is disabled and its label faded to 0.4 while the question is open; both are
    // restored after the wait.
    if (Runtime::Button* button = _callbackButton.Get()) button->SetInteractable(false);
    if (Runtime::Text* label = _callbackText.Get()) {
        Runtime::Color faded = label->GetColor();
        faded.a = 0.4f;
        label->SetColor(faded);
    }
    // Without a popup manager the wait is skipped, the button is restored below and the outcome is
    // reported as "cancel".
    if (PopupManager* popups = PopupManager::Resolve()) {
        // Ends at the dialog's close by any path, or at once when it cannot show: nothing confirmed then.
        auto dialog = popups->ShowPopupAndWaitForClose(PopupType::PriorityPopup, GenericDialogPopup::PopupName,
                                                       std::move(context), 1.0f);
        co_await dialog;
    }
    if (Runtime::Button* button = _callbackButton.Get()) button->SetInteractable(true);
    if (Runtime::Text* label = _callbackText.Get()) {
        Runtime::Color shown = label->GetColor();
        // Alpha goes to 1 and not to the value held before the fade, so a label that began
        // translucent ends up opaque.
        shown.a = 1.0f;
        label->SetColor(shown);
    }
    _confirmationOpen = false;
    // Posted before the forfeit request, so the game facts copied into the record are taken before
    // any observer acts on that request.
    PostSettingsInteraction(this, "restartGame", *confirmed ? "confirm" : "cancel");
    if (*confirmed) NotificationManager::Post(std::string("RequestForfeit"));
}

// Loads the page record at each click, so nothing is kept between clicks. The three link handlers
// differ only in the address they take and the name used in the log.
void SettingsPopup::HandleHelpMeClick() { SettingsPages::OpenPage("help", SettingsPages::Load().helpCenterUrl); }
void SettingsPopup::HandlePrivacyPolicyClick() {
    SettingsPages::OpenPage("privacy policy", SettingsPages::Load().privacyPolicyUrl);
}
void SettingsPopup::HandleTermsOfServiceClick() {
    SettingsPages::OpenPage("terms of service", SettingsPages::Load().termsOfServiceUrl);
}

void SettingsPopup::ClosePopup() {
    // A repeated tap during closing stops here, so onClose is not raised again. The event comes
    // before CloseAsVoid, so its listeners run before this call starts the close.
    if (IsClosing()) return;
    onClose.Invoke();
    CloseAsVoid();
}

}  // namespace Tarnwick::Spades
