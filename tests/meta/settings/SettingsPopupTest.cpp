#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/tracker/PreviouslyPlayedCardsToggle.h"
#include "meta/settings/PrefsToggle.h"
#include "meta/settings/SettingsButton.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/io/Resources.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "table/bidding/BidSuggestionUtility.h"
#include "table/hand/SpadesPlayerCardSorter.h"
#include "tests/meta/settings/SettingsTestSupport.h"
#include "tests/runtime/audio/AudioTestSupport.h"
#include "ui/audio/AudioSystem.h"
#include "ui/audio/SettingsAudioToggle.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/widgets/switches/SwitchTextToggle.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace {

using namespace Tarnwick::Spades;
using SettingsTests::SettingsWorld;

SwitchToggle& OnOff(SettingsPopup& popup, const char* row) {
    return *popup.GetGameObject().FindInChildren(row)->GetComponentInChildren<SwitchToggle>(true);
}
SwitchTextToggle& TwoOptions(SettingsPopup& popup, const char* row) {
    return *popup.GetGameObject().FindInChildren(row)->GetComponentInChildren<SwitchTextToggle>(true);
}
std::string LabelOf(SettingsPopup& popup, const char* row) {
    return popup.GetGameObject().FindInChildren(row)->FindInChildren("Label")->GetComponent<Runtime::Text>()->GetText();
}
bool RowShown(SettingsPopup& popup, const char* row) {
    return popup.GetGameObject().FindInChildren(row)->ActiveInHierarchy();
}

// What every on/off row shows, in the order of the popup.
const char* const OnOffRows[] = {"NotificationsRow", "CardDraggingRow", "MusicRow", "SoundEffectsRow",
                                 "PlayedCardsRow", "MercyRuleRow", "BlindNilRow"};

std::vector<int> ShownOnOff(SettingsPopup& popup) {
    std::vector<int> shown;
    for (const char* row : OnOffRows) shown.push_back(OnOff(popup, row).currentOption);
    return shown;
}

// A first start shows what is in force; every switch flipped is kept under the key the game reads and
// shown the same by the popup of the next start.
TEST(SettingsPopup, FirstStartShowsWhatIsInForceAndEveryChoiceIsKeptAcrossARestart) {
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    {
        SettingsWorld world(store);
        // The card input keeps the dragging choice when it hears of it, as the table's does.
        Tarnwick::NotificationManager::AddObserver("playerCardDraggingChange", [&](const Tarnwick::NotificationPtr& n) {
            bool enabled = true;
            n->data->TryGetAs("playerCardDraggingEnabled", enabled);
            store->SetInt("cardDraggingEnabled", enabled ? 1 : 0);
        });
        SettingsPopup* popup = world.Open();
        ASSERT_NE(popup, nullptr);
        // The default rule set is 250, with the mercy floor and blind nil: both switches on.
        EXPECT_EQ(ShownOnOff(*popup), (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(TwoOptions(*popup, "WinningScoreRow").currentOption, 0);
        EXPECT_EQ(TwoOptions(*popup, "WinningScoreRow").LeftOption()->GetText(), "250");
        EXPECT_EQ(TwoOptions(*popup, "LanguageRow").currentOption, 0);
        EXPECT_EQ(TwoOptions(*popup, "CardSortingRow").currentOption, 0);
        EXPECT_EQ(popup->IdentifierCode(), "en");
        EXPECT_FALSE(RowShown(*popup, "BidSuggestionRow")) << "no suggestion reads the choice without the remote switch";
        EXPECT_FALSE(RowShown(*popup, "AvatarSelector"));
        EXPECT_EQ(popup->buildInfoText->GetText().rfind("Version ", 0), 0u);

        for (const char* row : OnOffRows) OnOff(*popup, row).SetSwitch(false, false);
        TwoOptions(*popup, "WinningScoreRow").SetSwitch(true);
        TwoOptions(*popup, "CardSortingRow").SetSwitch(true);
        world.Seconds(0.1);

        const std::pair<const char*, int> kept[] = {
            {"LocalNotificationService_LocalNotificationsEnabled", 0}, {"cardDraggingEnabled", 0},
            {"AudioSystem_MusicEnabled", 0}, {"AudioSystem_SfxEnabled", 0}, {"PreviouslyPlayedCardsEnabled", 0},
            {"settingsMercyRule", 0}, {"settingsBlindNil", 0}, {"playerCardSortStyle", 1}};
        for (const auto& [key, value] : kept) {
            EXPECT_TRUE(store->HasKey(key)) << key;
            EXPECT_EQ(store->GetInt(key, -1), value) << key;
        }
        EXPECT_EQ(store->GetString("playerSetTargetScoringRules"), "standard500");
        EXPECT_EQ(world.SettingsResults("gameScore"), std::vector<std::string>{"standard500"});
        // The rules of the next game follow: no floor and no blind nil.
        const auto rules = SpadesGameRulesHelper::GetStandardConfig();
        EXPECT_EQ(rules.ScoreTarget(), 500);
        EXPECT_FALSE(rules.HasScoreBottom());
        EXPECT_EQ(rules.NilBidBlindBonus(), 0);
        popup->ClosePopup();
        world.Seconds(0.5);
    }
    SettingsWorld again(store);
    SettingsPopup* popup = again.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ShownOnOff(*popup), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(TwoOptions(*popup, "WinningScoreRow").currentOption, 1);
    EXPECT_EQ(TwoOptions(*popup, "CardSortingRow").currentOption, 1);
    EXPECT_EQ(again.Posted("PlayerCardSortStyleChange"), 0) << "showing the current order changes nothing";
}

// A rule switch the player never touched shows the rule of the chosen rule set and follows a change of
// rule set; once chosen, the choice holds whatever the rule set.
TEST(SettingsPopup, UntouchedRuleSwitchesShowTheRuleSetsRules) {
    SettingsWorld world;
    SettingsPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(OnOff(*popup, "MercyRuleRow").currentOption, 1);
    EXPECT_EQ(OnOff(*popup, "BlindNilRow").currentOption, 1);
    popup->SetScoreTarget500();
    EXPECT_EQ(OnOff(*popup, "MercyRuleRow").currentOption, 0) << "500 has no floor";
    EXPECT_EQ(OnOff(*popup, "BlindNilRow").currentOption, 0) << "500 has no blind nil";
    EXPECT_FALSE(world.store->HasKey("settingsMercyRule")) << "showing stores nothing";

    OnOff(*popup, "MercyRuleRow").SetSwitch(true, false);
    popup->SetScoreTarget250();
    popup->SetScoreTarget500();
    EXPECT_EQ(OnOff(*popup, "MercyRuleRow").currentOption, 1);
    EXPECT_EQ(SpadesGameRulesHelper::GetStandardConfig().ScoreBottom(), SpadesGameRulesHelper::mercyRuleScoreBottom);
    EXPECT_EQ(world.Posted("PrefsToggled"), 1);
}

// Choosing French rewrites every text of the popup at once and is kept; English brings them back.
TEST(SettingsPopup, TheLanguageChangesThePopupsTextsAtOnceAndIsKept) {
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    {
        SettingsWorld world(store);
        SettingsPopup* popup = world.Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(LabelOf(*popup, "MusicRow"), "Music");
        SettingsWorld::Picture("settings-en.png");
        TwoOptions(*popup, "LanguageRow").SetSwitch(true);
        world.Seconds(0.1);
        EXPECT_EQ(LocalizationManager::Instance()->SelectedLanguage(), "fr");
        EXPECT_EQ(LabelOf(*popup, "MusicRow"), "Musique");
        EXPECT_EQ(popup->GetGameObject().FindInChildren("Title")->GetComponent<Runtime::Text>()->GetText(), "Réglages");
        EXPECT_EQ(store->GetString("Localization.LocaleIdentifier"), "fr");
        SettingsWorld::Picture("settings-fr.png");
    }
    SettingsWorld again(store);
    SettingsPopup* popup = again.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TwoOptions(*popup, "LanguageRow").currentOption, 1);
    EXPECT_EQ(popup->IdentifierCode(), "fr");
    TwoOptions(*popup, "LanguageRow").SetSwitch(false);
    EXPECT_EQ(LabelOf(*popup, "MusicRow"), "Music");
    EXPECT_EQ(store->GetString("Localization.LocaleIdentifier"), "en");
}

// The bid-suggestion switch is shown only where the remote switch offers it and no hint button's count
// replaces the player's choice; what it shows is what the next suggestion counts by.
TEST(SettingsPopup, TheBidSuggestionSwitchIsShownOnlyWhileASuggestionReadsIt) {
    using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
    struct Case {
        bool offered;
        bool manualHint;
        bool shown;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.offered << c.manualHint);
        SettingsWorld world;
        world.StartRemote({{"settingsPopup.bidSuggestionToggle.active", std::nullopt, ConfigurationVariableType::Bool,
                            c.offered},
                           {"bidding.ManualHint.active", std::nullopt, ConfigurationVariableType::Bool, c.manualHint}});
        SettingsPopup* popup = world.Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(RowShown(*popup, "BidSuggestionRow"), c.shown);
        if (!c.shown) continue;
        SwitchToggle& toggle = OnOff(*popup, "BidSuggestionRow");
        EXPECT_EQ(toggle.currentOption, 1) << "on by default";
        EXPECT_EQ(BidSuggestionUtility::GetSuggestionTypeAndOffset().first,
                  VorlundVariables::SuggestedBidCountType::KingsAcesAndSpades);
        toggle.SetSwitch(false, false);
        EXPECT_EQ(world.store->GetInt("BidSuggestionEnabled", -1), 0);
        EXPECT_EQ(BidSuggestionUtility::GetSuggestionTypeAndOffset().first, VorlundVariables::SuggestedBidCountType::One);
    }
}

// An empty stored language counts as none: the popup's default language is shown.
TEST(SettingsPopup, AnEmptyStoredLanguageShowsTheDefault) {
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    store->SetString("Localization.LocaleIdentifier", "");
    SettingsWorld world(store);
    SettingsPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->IdentifierCode(), "en");
    EXPECT_EQ(TwoOptions(*popup, "LanguageRow").currentOption, 0);
}

// The sorting switch re-orders the hand only when the order changes: the table re-sorts on the notice.
TEST(SettingsPopup, SortingPostsOnlyAChange) {
    SettingsWorld world;
    SettingsPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    world.posted.clear();
    popup->SetCardSortingLow();
    EXPECT_EQ(world.Posted("PlayerCardSortStyleChange"), 0);
    popup->SetCardSortingHigh();
    popup->SetCardSortingHigh();
    EXPECT_EQ(world.Posted("PlayerCardSortStyleChange"), 1);
    EXPECT_EQ(SpadesPlayerCardSorter::CurrentStyle(), SpadesPlayerCardSorter::Style::inverted);
}

// Music off stops the music that plays and keeps it off; on starts the background music again.
TEST(SettingsPopup, MusicOffStopsTheMusic) {
    SettingsWorld world;
    world.loop.Extension<Runtime::AudioSystem>();
    auto& audioObject = Runtime::GameObject::Create("AudioSystem");
    world.extraHandle = &audioObject;
    auto& audio = audioObject.AddComponent<AudioSystem>();
    audio.backgroundMusic = AudioTest::Tone("MusicBed", 30.0);
    world.loop.RunFrames(1);
    audio.StartBackgroundMusic();
    ASSERT_TRUE(audio.musicSource->IsPlaying());

    SettingsPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    OnOff(*popup, "MusicRow").SetSwitch(false, false);
    world.Seconds(3);
    EXPECT_FALSE(audio.musicSource->IsPlaying());
    EXPECT_FALSE(audio.MusicEnabled());
    EXPECT_EQ(world.store->GetInt("AudioSystem_MusicEnabled", -1), 0);
    OnOff(*popup, "MusicRow").SetSwitch(true, false);
    world.Seconds(0.1);
    EXPECT_TRUE(audio.musicSource->IsPlaying());
    EXPECT_TRUE(audio.MusicEnabled());
}

// Cancel posts only the analytics record; confirm posts it and then the forfeit. The button waits
// while its dialog is open, and a second tap meanwhile opens no second dialog.
TEST(SettingsPopup, TheNewGameButtonForfeitsOnlyAfterAConfirmation) {
    SettingsWorld world;
    SettingsPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    popup->OnNewGameClicked();
    world.Seconds(0.5);
    EXPECT_TRUE(popup->NewGameConfirmationOpen());
    EXPECT_FALSE(popup->_callbackButton->Interactable());
    popup->OnNewGameClicked();
    world.AnswerDialog(StandardButtonStyle::Neutral);
    EXPECT_FALSE(popup->NewGameConfirmationOpen());
    EXPECT_TRUE(popup->_callbackButton->Interactable());
    EXPECT_EQ(world.SettingsResults("restartGame"), std::vector<std::string>{"cancel"});
    EXPECT_EQ(world.Posted("RequestForfeit"), 0);

    popup->OnNewGameClicked();
    world.Seconds(0.5);
    world.AnswerDialog(StandardButtonStyle::Confirm);
    EXPECT_EQ(world.SettingsResults("restartGame"), (std::vector<std::string>{"cancel", "confirm"}));
    EXPECT_EQ(world.Posted("RequestForfeit"), 1);
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::PriorityPopup).Get(), nullptr) << "one dialog only";
}

// The pages open from the configured addresses; one that is not a web page is never handed on.
TEST(SettingsPopup, PagesOpenOnlyWebAddresses) {
    SettingsWorld world;
    SettingsPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    popup->HandleHelpMeClick();
    popup->HandlePrivacyPolicyClick();
    world.ClearLog();
    popup->HandleTermsOfServiceClick();
    EXPECT_EQ(world.opener->Opened(), (std::vector<std::string>{"https://help.example/spades", "http://privacy.example/"}));
    EXPECT_FALSE(world.Errors().empty()) << "the refused address is logged";
    for (const char* address : {"javascript:alert(1)", "", "https://a b/", "xdg-open https://x.example"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(SettingsPages::OpenPage("test", address));
    }
    EXPECT_EQ(world.opener->Opened().size(), 2u);
}

// The shipped addresses are web pages.
TEST(SettingsPopup, TheShippedPagesAreWebAddresses) {
    const std::string text = Runtime::Resources::LoadText(std::filesystem::path(SPADES_RESOURCES_DIR), "SettingsPages");
    for (const char* key : {"helpCenterUrl", "privacyPolicyUrl", "termsOfServiceUrl"}) {
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        const auto start = text.find('"', text.find(':', at)) + 1;
        EXPECT_TRUE(Runtime::XdgUrlOpener::IsWebUrl(text.substr(start, text.find('"', start) - start))) << key;
    }
}

// Two quick taps show one popup; once it has closed, a tap opens the next.
TEST(SettingsButton, TwoQuickTapsShowOnePopup) {
    SettingsWorld world;
    auto& object = Runtime::GameObject::Create("SettingsButton", world.root);
    SettingsButton& button = SettingsTemplates::BuildSettingsButton(object);
    world.loop.RunFrames(1);
    button.Button()->Click();
    button.Button()->Click();
    world.Seconds(0.5);
    int shown = 0;
    for (auto* popup : world.root->GetComponentsInChildren<SettingsPopup>(true)) shown += !popup->IsDestroyed();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(button.IsShowing());
    world.Live<SettingsPopup>()->ClosePopup();
    world.Seconds(0.5);
    EXPECT_FALSE(button.IsShowing());
    button.Button()->Click();
    world.Seconds(0.5);
    EXPECT_NE(world.Live<SettingsPopup>(), nullptr);

    // A power-up tutorial switches it off; the next round switches it on.
    Tarnwick::NotificationManager::Post(std::string("ChangeBidTutorialTime"));
    EXPECT_FALSE(button.Button()->Interactable());
    Tarnwick::NotificationManager::Post(std::string("RoundStart"));
    EXPECT_TRUE(button.Button()->Interactable());
}

// A settings popup that cannot be shown does not leave the button waiting for a close that never comes.
TEST(SettingsButton, APopupThatCannotShowDoesNotLockTheButton) {
    SettingsWorld world(nullptr, "en", false);
    auto& object = Runtime::GameObject::Create("SettingsButton", world.root);
    SettingsButton& button = SettingsTemplates::BuildSettingsButton(object);
    world.loop.RunFrames(1);
    button.Button()->Click();
    world.Seconds(4);
    EXPECT_EQ(world.Live<SettingsPopup>(), nullptr);
    EXPECT_FALSE(button.IsShowing()) << "the next tap tries again";
}

}  // namespace
