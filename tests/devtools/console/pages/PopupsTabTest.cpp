/*
 * Drives the console's popups page through its dropdowns and buttons and reads the outcome from
 * the popup manager. The fixture builds the world, adds two announcements and only then opens the
 * page, so its options are complete. Picking a popup refills the context dropdown, so a popup has
 * to be picked before its context. Showing and closing take time, so world.Seconds runs between
 * such an action and the look at its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/pages/DebugConsolePopupsTab.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "tests/devtools/console/pages/PagesTestSupport.h"

namespace {

using namespace PagesTests;

// The unlock popup's id, shown here with the plain buttons popup's template.
const char* UnlockEntry = R"(,
    "Popup.UniversalUnlockPopup": { "key": "00000000-0000-4000-8000-000000000d03",
                                    "template": "Popup.GenericButtonsExamplePopup" })";

struct PopupsTab : ::testing::Test {
    PopupsTab() {
        world.catalogue->LoadFile(R"({ "assetType": "AnnouncementViewAssets", "assets": {
            "Announcement.BidMet": { "key": "00000000-0000-4000-8000-000000000e01", "template": "Test.None" },
            "Announcement.Bags": { "key": "00000000-0000-4000-8000-000000000e02", "template": "Test.None" } } })",
                                  "Announcements.json", *world.system);
        // Opened here and not in the member's initializer, because the announcements above have to
        // be in the catalogue first.
        tab = &world.Open<DebugConsolePopupsTab>(DebugConsolePageIds::Popups);
    }
    static std::vector<std::string> Texts(const Runtime::Dropdown& dropdown) {
        std::vector<std::string> texts;
        for (const auto& option : dropdown.Options()) texts.push_back(option.text);
        return texts;
    }
    // Selects an option by its text. An absent text leaves the value as it was, so the assertion
    // fails; that ends only Pick, and the calling test goes on. The dropdown needs at least one
    // option, since its value is used as an index.
    static void Pick(Runtime::Dropdown& dropdown, const std::string& text) {
        const auto texts = Texts(dropdown);
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) dropdown.SetValue(static_cast<int>(i));
        ASSERT_EQ(texts[static_cast<std::size_t>(dropdown.Value())], text);
    }
    // Opens a plain dialog on the Window layer to play the console's window. The result is null
    // when nothing is shown after half a second, so callers assert on it first.
    PopupBase* OpenWindow() {
        world.manager->ShowPopup(PopupType::Window, "Popup.GenericDialogPopup").Forget();
        world.Seconds(0.5);
        return world.manager->GetCurrentPopup(PopupType::Window).Get();
    }

    PagesWorld world{UnlockEntry};
    DebugConsolePopupsTab* tab = nullptr;
};

TEST_F(PopupsTab, OffersTheCataloguesPopupsLayersAndAnnouncements) {
    EXPECT_EQ(Texts(*tab->_dropdown),
              (std::vector<std::string>{"GenericButtonsExamplePopup", "GenericDialogPopup", "UniversalUnlockPopup"}));
    EXPECT_EQ(Texts(*tab->_typeDropdown), (std::vector<std::string>{"Window", "StandardPopup", "PriorityPopup"}));
    // The popup selected at the start has no prepared contexts, so a single placeholder stands in
    // their place.
    EXPECT_EQ(Texts(*tab->_contextDropdown), std::vector<std::string>{DebugConsolePopupsTab::NoContexts});
    EXPECT_EQ(Texts(*tab->_announcementsDropdown), (std::vector<std::string>{"BidMet", "Bags"}));
    EXPECT_EQ(tab->_currentAnnouncement, "BidMet") << "the first announcement is the current one from the start";
    Pick(*tab->_announcementsDropdown, "Bags");
    EXPECT_EQ(tab->_currentAnnouncement, "Bags");
}

TEST_F(PopupsTab, ShowsTheUnlockPopupWithThePreparedContextOnTheChosenLayerAndClosesIt) {
    Pick(*tab->_dropdown, "UniversalUnlockPopup");
    const auto labels = Texts(*tab->_contextDropdown);
    ASSERT_EQ(labels.size(), 17u);
    EXPECT_EQ(labels.front(), "Point Doubler");
    EXPECT_EQ(labels[4], "League Promotion - Ace");
    EXPECT_EQ(labels.back(), "Daily Deal");
    Pick(*tab->_contextDropdown, "League Promotion - Elite");
    Pick(*tab->_typeDropdown, "PriorityPopup");
    tab->_showPopupButton->Click();
    world.Seconds(0.5);

    PopupBase* shown = world.manager->GetCurrentPopup(PopupType::PriorityPopup).Get();
    ASSERT_NE(shown, nullptr);
    // The entry borrows the buttons popup's template, so this name shows that the catalogue id was
    // used. The dropdown lists the same id without its "Popup." prefix.
    EXPECT_EQ(shown->GetGameObject().Name(), "Popup.UniversalUnlockPopup");
    // The label "League Promotion - Elite" has to arrive as the two context values leaguePromotion
    // and elite.
    std::string type, tier;
    ASSERT_TRUE(shown->CurrentContext()->TryGetAs("UnlockableType", type));
    ASSERT_TRUE(shown->CurrentContext()->TryGetAs("LeagueTier", tier));
    EXPECT_EQ(type, "leaguePromotion");
    EXPECT_EQ(tier, "elite");

    tab->_closePopupButton->Click();
    world.Seconds(0.5);
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::PriorityPopup).Get(), nullptr);
    tab->_closePopupButton->Click();  // nothing left to close
    world.Seconds(0.2);
}

TEST_F(PopupsTab, APopupWithoutPreparedContextsOpensWithoutOne) {
    // Visiting the unlock popup first fills the context dropdown, so the next pick has something
    // to clear.
    Pick(*tab->_dropdown, "UniversalUnlockPopup");
    Pick(*tab->_dropdown, "GenericButtonsExamplePopup");
    EXPECT_EQ(Texts(*tab->_contextDropdown), std::vector<std::string>{DebugConsolePopupsTab::NoContexts});
    Pick(*tab->_typeDropdown, "StandardPopup");
    tab->ShowSelectedPopup();
    world.Seconds(0.5);
    PopupBase* shown = world.manager->GetCurrentPopup(PopupType::StandardPopup).Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetGameObject().Name(), "Popup.GenericButtonsExamplePopup");
    EXPECT_FALSE(shown->CurrentContext() && shown->CurrentContext()->Contains("UnlockableType"));
}

TEST_F(PopupsTab, TheTooltipButtonsCloseTheConsoleAndTheSpeechBubbleLeavesItOpen) {
    PopupBase* console = OpenWindow();
    ASSERT_NE(console, nullptr);
    tab->TestFTUESpeechBubble();
    world.Seconds(0.2);
    EXPECT_FALSE(console->IsClosing());
    tab->ShowTextTooltip();
    // Looked at with no time run in between, so the close has to begin inside the call itself.
    EXPECT_TRUE(console->IsClosing() || console->IsDestroyed());
    // The first window has to be gone before OpenWindow runs again, as that returns whichever
    // popup is current on the layer.
    world.Seconds(0.5);
    console = OpenWindow();
    ASSERT_NE(console, nullptr);
    tab->ShowTextImageTooltip();
    EXPECT_TRUE(console->IsClosing() || console->IsDestroyed());
    world.Seconds(0.5);
}

TEST_F(PopupsTab, Screenshot) {
    Pick(*tab->_dropdown, "UniversalUnlockPopup");
    Pick(*tab->_contextDropdown, "League Promotion - Grand Master");
    world.Seconds(0.2);
    PagesWorld::Picture("console_popups.png");
}

}  // namespace
