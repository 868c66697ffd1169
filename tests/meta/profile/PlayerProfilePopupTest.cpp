/*
 * Checks the player profile popup from the outside: what it shows for given remote values,
 * statistics, league state and name. A test first puts its data into the fakes held by the world,
 * then calls ShowProfile, then finds objects by name inside the popup and reads their text, sprite
 * or active state. Data changed while the popup is open reaches the screen through
 * UpdateAccountView, a posted notification or an avatar change. Tests that show the popup twice
 * close it and run frames in between, because the helpers find it by its name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "meta/profile/OpenURLWidget.h"
#include "meta/profile/PlayerProfileAccountView.h"
#include "meta/profile/ProfilePageController.h"
#include "meta/profile/WinRatioAdjuster.h"
#include "meta/xp/XPTrayController.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "tests/meta/profile/ProfileTestSupport.h"
#include "tests/ui/cosmetics/FakeCosmeticsManagers.h"
#include "ui/tabs/themed/TabButton.h"
#include "ui/tabs/themed/TabSystem.h"

namespace {

using ProfileTests::Flag;
using ProfileTests::Text;
using Tarnwick::Spades::PlayerProfilePopup;
using Tarnwick::Spades::ProfilePageController;
using Tarnwick::Spades::TabSystem;

// GoogleTest builds a new fixture for each test, so the world's fakes start afresh and no test
// sees another's settings.
class PlayerProfilePopupTest : public ::testing::Test, public ProfileTests::ProfileWorld {
protected:
    static Runtime::GameObject& Named(const char* name) {
        Runtime::GameObject* popup = Runtime::GameObject::Find("Popup.PlayerProfilePopup");
        Runtime::GameObject* found = popup ? popup->FindInChildren(name, true) : nullptr;
        // Throws so that a missing object ends the test with its name in the report. The same
        // message appears when the popup itself is not there, so check that ShowProfile ran first.
        if (!found) throw std::runtime_error(std::string("no object called ") + name);
        return *found;
    }
    // Follows both pointers unchecked: call it only while the profile popup exists.
    static ProfilePageController& Page() {
        return *Runtime::GameObject::Find("Popup.PlayerProfilePopup")->GetComponentInChildren<ProfilePageController>(true);
    }
    static std::string TextOf(const char* name) { return Named(name).GetComponent<Runtime::Text>()->GetText(); }
    static std::string Selected(const TabSystem& tabs) {
        return tabs.CurrentSelectedTab() ? tabs.CurrentSelectedTab()->GetGameObject().Name() : "<none>";
    }
};

TEST_F(PlayerProfilePopupTest, ActiveWidgetsNineShowsTheAvatarAndUsernameButtonsOnly) {
    // The value is sent as text, and before the popup is shown. 9 leaves two of the four controls
    // visible; the picker test uses 15 to have the three picker buttons at hand.
    StartRemote({Text("playerProfile.activeWidgets", "9")});
    ShowProfile();
    EXPECT_TRUE(Named("AvatarButtonHolder").ActiveSelf());
    EXPECT_FALSE(Named("CardBacksButtonHolder").ActiveSelf());
    EXPECT_FALSE(Named("TablesButtonHolder").ActiveSelf());
    EXPECT_TRUE(Named("UsernameButton").ActiveSelf());
}

TEST_F(PlayerProfilePopupTest, WithoutTheRemoteSwitchNoChangeButtonShows) {
    ShowProfile();
    for (const char* holder : {"AvatarButtonHolder", "CardBacksButtonHolder", "TablesButtonHolder", "UsernameButton"})
        EXPECT_FALSE(Named(holder).ActiveSelf()) << holder;
}

TEST_F(PlayerProfilePopupTest, TheRankTextCarriesTheDaysMoveAndTheTiersName) {
    league->active = true;
    // Has to equal the row name given to AddTierDisplay below, since the title is looked up by it.
    league->tier.name = "tierSilver";
    league->player.rank = 4;
    AddTierDisplay("tierSilver", "Silver", "");
    name->name = "Maelle";
    ShowProfile();
    ProfilePageController& page = Page();
    EXPECT_EQ(TextOf("PlayerName"), "Maelle");
    EXPECT_EQ(TextOf("LeagueTitle"), "Silver");  // no localized name: the plain one

    struct Case {
        int change;
        std::string mark;
    };
    // A negative change is a climb, as a smaller rank is better: from 6th to 4th is -2 and takes
    // the positive mark. The marks are read from the page, so this checks which one is chosen and
    // not how it is written.
    const Case cases[] = {{-2, page._positiveString}, {3, page._negativeString}, {0, page._neutralString}};
    for (const Case& c : cases) {
        // Changed while the popup is open; the text follows once UpdateAccountView has run. The
        // expected text has two spaces between the rank and the mark.
        league->rankChange = c.change;
        page.UpdateAccountView();
        EXPECT_EQ(TextOf("LeaguePosition"), "#4  " + c.mark) << c.change;
    }
    EXPECT_NE(page._positiveString.find("#4DB306"), std::string::npos);  // the green arrow
}

TEST_F(PlayerProfilePopupTest, AMissingTierRowIsLoggedAndTheLeagueAreaKeepsItsLook) {
    league->active = true;
    // No display row is filed under this name, so the lookup fails although the league is active.
    league->tier.name = "tierUnknown";
    ShowProfile();
    const std::string before = TextOf("LeagueTitle");
    // The message names the missing row. The position stays blank too, so no rank is shown without
    // its tier.
    EXPECT_TRUE(log.AnyErrorContains("unable to find 'EngineDisplayData' for league: tierUnknown"));
    EXPECT_EQ(TextOf("LeaguePosition"), "");
    EXPECT_EQ(TextOf("LeagueTitle"), before);
}

TEST_F(PlayerProfilePopupTest, ANameChangeIsShownAndANotificationWithoutANameIsLogged) {
    name->name = "Old";
    ShowProfile();
    // The label is read straight after the post, with no frame in between, so the popup has to
    // handle the notification at once.
    Tarnwick::NotificationManager::Post(nullptr, "UsernameChanged", Tarnwick::MakeContext({{"username", "Nouveau"}}));
    EXPECT_EQ(TextOf("PlayerName"), "Nouveau");
    // Carries a "name" entry where "username" is expected: the label keeps "Nouveau" and the
    // missing key is logged.
    Tarnwick::NotificationManager::Post(nullptr, "UsernameChanged", Tarnwick::MakeContext({{"name", "Other"}}));
    EXPECT_EQ(TextOf("PlayerName"), "Nouveau");
    EXPECT_TRUE(log.AnyErrorContains("could not find an entry for key: username in:"));
}

// The picker opens over the profile: a choice made there shows on the profile at once.
TEST_F(PlayerProfilePopupTest, TheAvatarFollowsAChoiceMadeWhileTheProfileIsOpen) {
    auto avatars = std::make_shared<CosmeticsFakes::FakeAvatarManager>();
    avatars->kind.items = {CosmeticsFakes::Item("avatarFoxRed"), CosmeticsFakes::Item("avatarCatCream")};
    avatars->current[Tarnwick::IAvatarManager::AvatarType::Player] = "avatarFoxRed";
    // Registered before the popup is shown, so that the profile finds this manager and hears of
    // its changes.
    services->AddService<Tarnwick::IAvatarManager>(avatars);
    ShowProfile();
    auto* picture = Named("Picture").GetComponent<Runtime::Image>();
    ASSERT_NE(picture, nullptr);
    // Compares the sprite object itself, so a different picture that merely looks alike would
    // fail.
    EXPECT_EQ(picture->GetSprite(), avatars->kind.items[0]->icon);
    // Guards against a listener that takes every change for the player's own: the partner gets the
    // cat, and the profile must go on showing the fox.
    avatars->SetAvatar(Tarnwick::IAvatarManager::AvatarType::Partner, "avatarCatCream");
    EXPECT_EQ(picture->GetSprite(), avatars->kind.items[0]->icon) << "another seat's choice is not the player's";
    avatars->SetAvatar(Tarnwick::IAvatarManager::AvatarType::Player, "avatarCatCream");
    EXPECT_EQ(picture->GetSprite(), avatars->kind.items[1]->icon);
}

TEST_F(PlayerProfilePopupTest, TheLeaguePanelFollowsTheTwoToggles) {
    ShowProfile();
    ProfilePageController& page = Page();
    struct Case {
        bool enabled, unlocked;
        const char* shown;
    };
    // The first case shows that "disabled" wins: with enabled false and unlocked true, the
    // disabled panel appears and the unlocked one does not.
    for (const Case& c : {Case{false, true, "DisabledLeagues"}, Case{true, true, "UnlockedLeagues"},
                          Case{true, false, "LockedLeagues"}}) {
        page.ToggleLeaguesEnabled(c.enabled);
        page.ToggleLeaguesUnlocked(c.unlocked);
        // Goes through all three panels in each case, so a panel left on from the case before is
        // caught as well.
        for (const char* panel : {"DisabledLeagues", "UnlockedLeagues", "LockedLeagues"})
            EXPECT_EQ(Named(panel).ActiveSelf(), std::string(panel) == c.shown) << panel;
    }
}

TEST_F(PlayerProfilePopupTest, ShowDefaultTabSelectsThatTabFirst) {
    PlayerProfilePopup& first = ShowProfile();
    EXPECT_EQ(Selected(*first.tabSystem), "Tab_ProfilePage");
    first.ClosePopup();
    // Gives the closing popup time to go. Otherwise the next lookup by name could still find the
    // old one.
    loop.RunFrames(30);
    // The context holds the short name "Trophies", while the tab selected by it is the object
    // "Tab_TrophiesPage".
    PlayerProfilePopup& trophies = ShowProfile(Tarnwick::MakeContext({{"showDefaultTab", "Trophies"}}));
    EXPECT_EQ(Selected(*trophies.tabSystem), "Tab_TrophiesPage");
    // Asks for activity in the hierarchy, so the page around the placeholder has to be active as
    // well.
    EXPECT_TRUE(Named("Placeholder").ActiveInHierarchy());
}

TEST_F(PlayerProfilePopupTest, ThePickerButtonsOpenThePickerOfTheirKind) {
    StartRemote({Text("playerProfile.activeWidgets", "15")});
    ShowProfile();
    struct Case {
        const char* button;
        int type;
        bool seat;
    };
    // The types do not follow the order of the buttons: avatars are 0, tables 1 and card backs 2.
    // Only the avatar picker is told a seat, so "playerSeat" must be absent from the other two
    // contexts.
    for (const Case& c : {Case{"AvatarButton", 0, true}, Case{"CardBacksButton", 2, false}, Case{"TablesButton", 1, false}}) {
        Named(c.button).GetComponentInChildren<Runtime::Button>()->OnClick().Invoke();
        loop.RunFrames(60);  // the profile fades out under the picker first
        auto picker = manager->GetLastPopup();
        // These two checks stop the test, because the lines below use the popup and its context
        // and would mean nothing on another popup.
        ASSERT_TRUE(picker) << c.button;
        ASSERT_EQ(picker->GetGameObject().Name(), "Popup.GameCosmeticsPickerPopup") << c.button;
        // Both start at -1, a value no case expects, so an entry that was not filled in cannot
        // pass for type 0.
        std::int32_t type = -1, seat = -1;
        EXPECT_TRUE(picker->CurrentContext()->TryGetAs("cosmeticsType", type));
        EXPECT_EQ(type, c.type) << c.button;
        EXPECT_EQ(picker->CurrentContext()->TryGetAs("playerSeat", seat), c.seat) << c.button;
        // Brings the profile back on top before the next round looks for its button.
        picker->CloseAsVoid();
        loop.RunFrames(60);
    }
}

TEST_F(PlayerProfilePopupTest, TheTrayShowsLevelAndExperienceOnlyWithItsRemoteSwitch) {
    statistics->values["level"] = 3;
    statistics->values["experience"] = 120;
    statistics->limits["experience"] = 200;
    // Level and experience are already set here, so the hidden tray is due to the missing switch
    // and not to missing data.
    PlayerProfilePopup& plain = ShowProfile();
    EXPECT_FALSE(plain._xpTrayController->GetGameObject().ActiveSelf());
    plain.ClosePopup();
    loop.RunFrames(30);

    // Comes after the first popup has closed; the second one is then shown with the switch on.
    StartRemote({Flag("playerProfile.xpTray.active", true)});
    PlayerProfilePopup& withTray = ShowProfile();
    EXPECT_TRUE(withTray._xpTrayController->GetGameObject().ActiveSelf());
    EXPECT_NE(withTray._xpTrayController->levelTMPRO->GetText().find('3'), std::string::npos);
    // With the tray visible, the top edge of the content takes the margin set for it, which makes
    // room for the tray.
    EXPECT_FLOAT_EQ(withTray.content->OffsetMax().y, withTray.xpTrayMarginTop);
}

TEST_F(PlayerProfilePopupTest, TheWinRatioMarkerSitsAtItsLeftOffsetBeforeTheFirstGame) {
    ShowProfile();
    auto& adjuster = *Named("WinRatio").GetComponent<Tarnwick::Spades::WinRatioAdjuster>();
    // Places the marker at once from the current layout, so the test need not wait for a frame to
    // do it.
    adjuster.AdjustChildPosition();
    // Without games the share is 0 and not the result of a division by zero. The marker then sits
    // at 0 times the usable width plus the left offset.
    EXPECT_FLOAT_EQ(adjuster.TargetPercentage(), 0);
    EXPECT_FLOAT_EQ(adjuster.marker->AnchoredPosition().x, adjuster.leftOffset);
}

TEST_F(PlayerProfilePopupTest, TheWinRatioMarkerMovesWithTheShareOfGamesWon) {
    statistics->values["gameOverPlayerWin"] = 3;
    statistics->values["playerProfileGamesPlayed"] = 4;
    ShowProfile();
    auto& adjuster = *Named("WinRatio").GetComponent<Tarnwick::Spades::WinRatioAdjuster>();
    adjuster.AdjustChildPosition();
    // Read from the laid-out object, so the test holds when the layout is resized. With a width of
    // 400 and offsets of 20, three wins in four games put the marker at 360 * 0.75 + 20 = 290.
    const float width = Named("WinRatio").GetTransform().GetRect().width;
    EXPECT_FLOAT_EQ(adjuster.marker->AnchoredPosition().x,
                    (width - adjuster.leftOffset - adjuster.rightOffset) * 0.75f + adjuster.leftOffset);
}

TEST_F(PlayerProfilePopupTest, TheStoreLinkIsNotOfferedWhereItCannotBeOpened) {
    ShowProfile();
    Runtime::GameObject* rate = &Named("RateUs");
    EXPECT_FALSE(rate->ActiveSelf());
    auto* link = rate->GetComponent<Tarnwick::Spades::OpenURLWidget>();
    EXPECT_EQ(link->PlatformURL(), "");
    // Takes the place of the real opener, so that nothing is opened on the machine and the
    // requests can be read back.
    auto opener = std::make_shared<Runtime::RecordingUrlOpener>();
    auto previous = Runtime::UrlOpener::SetCurrent(opener);
    link->OpenPlatformURL();
    EXPECT_TRUE(opener->Opened().empty());
    // Once this field is filled, the same call opens it exactly once, so in the test build it is
    // the address that counts as the platform's.
    link->androidURL = "https://example.org/spades";
    link->OpenPlatformURL();
    EXPECT_EQ(opener->Opened(), std::vector<std::string>{"https://example.org/spades"});
    // The current opener is shared by the whole process, so it has to be put back for the tests
    // that follow.
    Runtime::UrlOpener::SetCurrent(previous);
}

// Looked at by a person: the account page and the statistics tab, in English and in French.
TEST_F(PlayerProfilePopupTest, ScreenshotsOfBothPagesInBothLanguages) {
    StartRemote({Text("playerProfile.activeWidgets", "15"), Flag("playerProfile.xpTray.active", true)});
    statistics->values["level"] = 7;
    statistics->values["experience"] = 340;
    statistics->limits["experience"] = 500;
    statistics->values["playerProfileGamesPlayed"] = 40;
    statistics->values["gameOverPlayerWin"] = 25;
    statistics->values["gameOverPlayerLoss"] = 15;
    statistics->values["lifetimeRoundCount"] = 212;
    // Seven days, today first: 12 games today and 150 six days ago. It must be stored before the
    // record is first read, because the statistics then keep it in memory.
    store->SetString("gameCountByDay", "[12,30,0,55,8,100,150]");
    league->active = true;
    league->tier.name = "tierSilver";
    league->player.rank = 4;
    AddTierDisplay("tierSilver", "Silver", "");
    name->name = "Maelle";
    // The popup is opened anew for each language, so its texts are built in that language from the
    // start.
    for (const char* language : {"en", "fr"}) {
        SelectLanguage(language);
        PlayerProfilePopup& popup = ShowProfile();
        league->rankChange = -2;
        Page().UpdateAccountView();
        for (const char* tab : {"Tab_ProfilePage", "Tab_StatsPage"}) {
            // Picks the tab by its object name and selects it through the tab system. If no name
            // matched, the tab shown before would stay.
            for (const auto& [button, page] : popup.tabSystem->TabButtonContents())
                if (button->GetGameObject().Name() == tab) popup.tabSystem->OnTabSelected(button.Get());
            loop.RunFrames(30);
            const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
            // Only has force on the profile tab, where the name has to be drawn. On the other tab
            // the second half is false and the check passes whatever is drawn.
            EXPECT_FALSE(list.CommandsOf("PlayerName").empty() && std::string(tab) == "Tab_ProfilePage");
            if (std::string(tab) == "Tab_StatsPage") {
                EXPECT_EQ(list.CommandsOf("UIGraphDay").size(), 7u);
            }
            // The checks above run in any case; the pictures are written only if the variable is
            // set. That makes four files, such as profile-Tab_StatsPage-fr.png.
            if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
                Runtime::Screenshot::WritePng(list, std::string(out) + "/profile-" + tab + "-" + language + ".png");
        }
        popup.ClosePopup();
        loop.RunFrames(30);
    }
}

}  // namespace
