/*
 * Builds the settings popup and the round gear button as trees of child objects and wires their
 * controls to handlers. The popup builder works from the root to the panel and then down the rows;
 * small helpers make a row, its control or a text button, and the builder keeps what the popup
 * needs later in the popup's own fields. Rows are created at {0, 0} and given to the popup's
 * stack, which is restacked once after the last one. A switch either calls popup methods through
 * its events or is served by a component added to the same object.
 */
#include "meta/settings/SettingsTemplates.h"

#include <string>

#include "engine/rules/SpadesGameRulesHelper.h"
#include "hud/tracker/PreviouslyPlayedCardsToggle.h"
#include "meta/settings/PrefsToggle.h"
#include "meta/settings/SettingsButton.h"
#include "meta/settings/SettingsPopup.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/bidding/BidSuggestionUtility.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/audio/SettingsAudioToggle.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/widgets/WidgetTemplates.h"
#include "ui/widgets/switches/SwitchTextToggle.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;
using TemplateParts::Rounded;

// Also the base for button heights: the small buttons inside a row use RowHeight - 8, which is 84.
constexpr float RowHeight = 92;
// 1000 - 80 = 920, which leaves a margin of 40 on both sides of the panel. Horizontal places in a
// row are measured from its centre, so they run from -460 to 460.
constexpr float RowWidth = SettingsTemplates::PanelWidth - 80;
// The panel's upper edge measured from its centre, 1750 / 2 = 875. Heights near the top are
// written as Top minus a distance.
constexpr float Top = SettingsTemplates::PanelHeight / 2;

// One line that shrinks rather than overflows: the French texts run longer.
Runtime::Text& Fitted(GameObject& object, float size, bool bold, Runtime::Color color, Runtime::TextAlignment align) {
    // The text starts at `size` and may go down to 24, so `size` has to be at least 24 for the
    // range to make sense. Wrapping is off because a text that could break into a second line
    // would not need to shrink.
    auto& text = Label(object, size, bold, color);
    text.SetAlignment(align);
    text.SetWordWrapping(false);
    text.SetAutoSize(true);
    text.SetFontSizeMin(24);
    text.SetFontSizeMax(size);
    return text;
}

// A row of the panel's column, its name on the left.
GameObject& Row(SettingsPopup& popup, GameObject& panel, const std::string& name, const char* locId) {
    // The name box is 540 wide and centred at -460 + 270 = -190, so it starts exactly at the row's
    // left edge and ends at 80. Adding the row to the stack here means that the order of the calls
    // to Row is the order of the stack. The position {0, 0} is only a start value.
    auto& row = Child(panel, name, {0, 0}, {RowWidth, RowHeight});
    popup.AddStacked(row);
    auto& label = Fitted(Child(row, "Label", {-RowWidth / 2 + 270, 0}, {540, RowHeight}), UiPalette::BodySize, false,
                         UiPalette::TextDark, Runtime::TextAlignment::Left);
    popup.AddLocalizedText(label, locId);
    return row;
}

// The control's place at the row's right end.
GameObject& ControlPlace(GameObject& row, float width) {
    // Centring at RowWidth / 2 - width / 2 puts the right edge at 460 whatever the width, so
    // controls of different sizes line up. The name box ends at 80, so a control wider than 380
    // would begin to reach over it.
    return Child(row, "Control", {RowWidth / 2 - width / 2, 0}, {width, RowHeight});
}

SwitchToggle& OnOff(GameObject& row) {
    // Returns only the switch. Rows that must add a component beside it build the place
    // themselves, because they need the object as well.
    auto& place = ControlPlace(row, WidgetTemplates::SwitchWidth);
    return WidgetTemplates::BuildSwitchToggle(place);
}

SwitchTextToggle& TwoOptions(GameObject& row) {
    // The place is as wide as both options together. The option texts get the same shrinking as
    // Fitted, but with a lower limit of 22, and it is applied afterwards because the widget
    // builder has already created them. Both option pointers are used without a test, so the
    // builder must have made both texts.
    auto& place = ControlPlace(row, WidgetTemplates::TextSwitchOptionWidth * 2);
    auto& toggle = WidgetTemplates::BuildSwitchTextToggle(place);
    for (Runtime::Text* option : {toggle.LeftOption(), toggle.RightOption()}) {
        option->SetWordWrapping(false);
        option->SetAutoSize(true);
        option->SetFontSizeMin(22);
        option->SetFontSizeMax(UiPalette::LabelSize);
    }
    return toggle;
}

// A small text button; `fill` picks the accent over the dark panel colour.
Runtime::Button& TextButton(SettingsPopup& popup, GameObject& parent, const std::string& name, Runtime::Vector2 at,
                            Runtime::Vector2 size, const char* locId, bool fill) {
    // The face is created before the button because the button takes it as its target graphic. The
    // label is a child 24 narrower than the button, which keeps 12 free at either end: a button
    // 150 wide has 126 for its text. No click handler is attached here; the caller subscribes on
    // the returned button.
    auto& object = Child(parent, name, at, size);
    auto& face = Rounded(object, UiPalette::ButtonRadius, fill ? UiPalette::Accent : UiPalette::PanelDark);
    face.SetRaycastTarget(true);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    GenericButtonAudio::BindTo(button);
    auto& label = Fitted(Child(object, "Label", {0, 0}, {size.x - 24, size.y}), UiPalette::LabelSize, true,
                         fill ? UiPalette::TextDark : UiPalette::TextLight, Runtime::TextAlignment::Center);
    popup.AddLocalizedText(label, locId);
    return button;
}

}  // namespace

// Expects a root without these components, adds them and returns the popup that now lives on it.
// The order inside matters: the popup component must exist before a row is built, since the
// helpers register rows and texts with it.
SettingsPopup& SettingsTemplates::BuildSettingsPopup(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<SettingsPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    // The click handlers run long after this function has returned, so they capture this pointer
    // by value. It does not own the popup.
    SettingsPopup* settings = &popup;

    auto& panel = Child(root, "Panel", {0, 0}, {PanelWidth, PanelHeight});
    // The panel takes pointer hits itself, so a press between two controls lands on the panel and
    // not on something behind it.
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    // The title is 700 wide and spans -350 to 350. The close button is centred at 410 and starts
    // at 355, so the two stay apart even when a long title fills its box.
    popup.AddLocalizedText(Fitted(Child(panel, "Title", {0, Top - 80}, {PanelWidth - 300, 100}), UiPalette::TitleSize,
                                  true, UiPalette::TextDark, Runtime::TextAlignment::Center),
                           "settings_title");

    auto& close = Child(panel, "CloseButton", {PanelWidth / 2 - 90, Top - 80}, {110, 110});
    auto& closeFace = close.AddComponent<Runtime::Image>();
    // The circle is made at the object's own size of 110, so it is drawn without scaling. Change
    // both numbers together.
    closeFace.SetSprite(Runtime::ShapeTextures::Circle(110));
    closeFace.SetColor(UiPalette::PanelDark);
    auto& closeButton = close.AddComponent<Runtime::Button>();
    closeButton.SetTargetGraphic(&closeFace);
    GenericButtonAudio::BindTo(closeButton);
    // A symbol and not a word, so it is set directly and is not registered for localisation.
    Label(Child(close, "Glyph", {0, 0}, {110, 110}), 56, true, UiPalette::TextLight).SetText("\u2715");
    closeButton.OnClick().Subscribe(popup, [settings] { settings->ClosePopup(); });

    // 875 - 140 = 735. The close button's lower edge is at 795 - 55 = 740, so the stack begins 5
    // below it. This value has to follow if the header grows.
    popup.stackTop = Top - 140;

    // Winning score: the two rule sets, shown by the score that wins each.
    {
        auto& row = Row(popup, panel, "WinningScoreRow", "settings_winningScore");
        auto& toggle = TwoOptions(row);
        // The row is kept as well as its toggle, which lets the popup address the whole line, name
        // included. Left stands for 250 and right for 500, and the handlers below must keep that
        // order.
        popup._winningScoreRow = Runtime::Ref<GameObject>(&row);
        popup._winningScoreToggle = Runtime::Ref<SwitchTextToggle>(&toggle);
        toggle.OnLeftOptionSelected().Subscribe(popup, [settings] { settings->SetScoreTarget250(); });
        toggle.OnRightOptionSelected().Subscribe(popup, [settings] { settings->SetScoreTarget500(); });
    }
    {
        auto& row = Row(popup, panel, "NotificationsRow", "settings_notifications");
        auto& toggle = OnOff(row);
        // The popup keeps the switch so that it can reach it after the build; the two events below
        // carry the player's choice the other way, from the switch to the popup.
        popup._notificationsToggle = Runtime::Ref<SwitchToggle>(&toggle);
        toggle.OnEnabledOptionSelected().Subscribe(popup, [settings] { settings->NotificationsOn(); });
        toggle.OnDisabledOptionSelected().Subscribe(popup, [settings] { settings->NotificationsOff(); });
    }
    {
        auto& row = Row(popup, panel, "CardDraggingRow", "settings_cardDragging");
        auto& toggle = OnOff(row);
        popup._cardDraggingToggle = Runtime::Ref<SwitchToggle>(&toggle);
        toggle.OnEnabledOptionSelected().Subscribe(popup, [settings] { settings->SetCardDraggingOn(); });
        toggle.OnDisabledOptionSelected().Subscribe(popup, [settings] { settings->SetCardDraggingOff(); });
    }
    {
        auto& row = Row(popup, panel, "CardSortingRow", "settings_cardSorting");
        auto& toggle = TwoOptions(row);
        popup._cardSortingToggle = Runtime::Ref<SwitchTextToggle>(&toggle);
        // Unlike the language names in the next row, these option texts are words in the current
        // language, so they are registered with the popup under their keys. Left is low and right
        // is high, matching the two handlers.
        popup.AddLocalizedText(*toggle.LeftOption(), "settings_cardSortingLow");
        popup.AddLocalizedText(*toggle.RightOption(), "settings_cardSortingHigh");
        toggle.OnLeftOptionSelected().Subscribe(popup, [settings] { settings->SetCardSortingLow(); });
        toggle.OnRightOptionSelected().Subscribe(popup, [settings] { settings->SetCardSortingHigh(); });
    }
    {
        auto& row = Row(popup, panel, "LanguageRow", "settings_language");
        auto& toggle = TwoOptions(row);
        popup._languageToggle = Runtime::Ref<SwitchTextToggle>(&toggle);
        // Each language is named in itself, so a player who cannot read the current one finds theirs.
        toggle.SetText("English", "Fran\u00e7ais");
        toggle.OnLeftOptionSelected().Subscribe(popup, [settings] { settings->SetLanguageEn(); });
        toggle.OnRightOptionSelected().Subscribe(popup, [settings] { settings->SetLanguageFr(); });
    }
    {
        auto& row = Row(popup, panel, "MusicRow", "settings_music");
        // Built without OnOff because the music component must go on the same object as the
        // switch. The popup gets the on and off events but keeps no reference to this switch.
        auto& place = ControlPlace(row, WidgetTemplates::SwitchWidth);
        auto& toggle = WidgetTemplates::BuildSwitchToggle(place);
        place.AddComponent<Settings_MusicToggle>();
        toggle.OnEnabledOptionSelected().Subscribe(popup, [settings] { settings->SetMusicOn(); });
        toggle.OnDisabledOptionSelected().Subscribe(popup, [settings] { settings->SetMusicOff(); });
    }
    {
        auto& row = Row(popup, panel, "SoundEffectsRow", "settings_soundEffects");
        auto& place = ControlPlace(row, WidgetTemplates::SwitchWidth);
        auto& toggle = WidgetTemplates::BuildSwitchToggle(place);
        place.AddComponent<Settings_SFXToggle>();
        toggle.OnEnabledOptionSelected().Subscribe(popup, [settings] { settings->SFXOn(); });
        toggle.OnDisabledOptionSelected().Subscribe(popup, [settings] { settings->SFXOff(); });
    }
    {
        auto& row = Row(popup, panel, "PlayedCardsRow", "settings_playedCards");
        // No event is subscribed and no reference is kept: the popup takes no part in this row,
        // and the switch is left to the component beside it.
        auto& place = ControlPlace(row, WidgetTemplates::SwitchWidth);
        WidgetTemplates::BuildSwitchToggle(place);
        place.AddComponent<PreviouslyPlayedCardsToggle>();
    }
    {
        auto& row = Row(popup, panel, "BidSuggestionRow", "settings_bidSuggestion");
        auto& place = ControlPlace(row, WidgetTemplates::SwitchWidth);
        WidgetTemplates::BuildSwitchToggle(place);
        popup._bidSuggestionRow = Runtime::Ref<GameObject>(&row);
        // The component is tied to a preference by its key, which comes from the bid suggestion
        // code itself, so both sides share one definition. No handler is subscribed here. The
        // popup keeps the component and, for this row, the row object too.
        popup._bidSuggestionToggle = Runtime::Ref<PrefsToggle>(
            &place.AddComponent<PrefsToggle>(std::string(BidSuggestionUtility::SuggestionEnabledPrefsKey), true));
    }
    {
        auto& row = Row(popup, panel, "MercyRuleRow", "settings_mercyRule");
        auto& place = ControlPlace(row, WidgetTemplates::SwitchWidth);
        WidgetTemplates::BuildSwitchToggle(place);
        // The key is the one declared by the rules helper, so the switch and the rules name the
        // same preference. The blind nil row below works in the same way.
        popup._mercyRuleToggle = Runtime::Ref<PrefsToggle>(
            &place.AddComponent<PrefsToggle>(std::string(SpadesGameRulesHelper::mercyRulePrefsKey), true));
    }
    {
        auto& row = Row(popup, panel, "BlindNilRow", "settings_blindNil");
        auto& place = ControlPlace(row, WidgetTemplates::SwitchWidth);
        WidgetTemplates::BuildSwitchToggle(place);
        popup._blindNilToggle = Runtime::Ref<PrefsToggle>(
            &place.AddComponent<PrefsToggle>(std::string(SpadesGameRulesHelper::blindNilPrefsKey), true));
    }

    // The avatar selectors: shown only where the remote settings offer them.
    {
        auto& row = Row(popup, panel, "AvatarSelector", "settings_avatars");
        popup._avatarSelectorParent = Runtime::Ref<GameObject>(&row);
        // The buttons are laid out from the right end in steps of w + 10 = 160. Mine is centred at
        // 460 - 640 + 75 + 10 = -95 and the partner's at 460 - 480 + 85 = 65. A new width moves
        // them all, since every place is derived from w.
        const float w = 150;
        auto& mine = TextButton(popup, row, "MyAvatarButton", {RowWidth / 2 - 4 * (w + 10) + w / 2 + 10, 0},
                                {w, RowHeight - 8}, "settings_avatarMine", false);
        // The number tells the popup whose avatar is meant: 0 is the player, 1 the left opponent,
        // 2 the partner and 3 the right opponent. The buttons are not created in that order, so
        // take care when moving them.
        mine.OnClick().Subscribe(popup, [settings] { settings->ShowAvatarPopup(0); });
        popup._myAvatarButton = Runtime::Ref<GameObject>(&mine.GetGameObject());
        auto& partner = TextButton(popup, row, "PartnerAvatarButton", {RowWidth / 2 - 3 * (w + 10) + w / 2 + 10, 0},
                                   {w, RowHeight - 8}, "settings_avatarPartner", false);
        partner.OnClick().Subscribe(popup, [settings] { settings->ShowAvatarPopup(2); });
        popup._partnerAvatarButton = Runtime::Ref<GameObject>(&partner.GetGameObject());
        // Both opponent buttons share a parent, so the popup can address them as one. It is 320
        // wide around 300, from 140 to 460, and its children sit at -80 and 80 within it.
        auto& opponents = Child(row, "OpponentButtons", {RowWidth / 2 - (w + 10), 0}, {2 * (w + 10), RowHeight});
        popup._opponentButtonsParent = Runtime::Ref<GameObject>(&opponents);
        TextButton(popup, opponents, "LeftOpponentButton", {-(w + 10) / 2, 0}, {w, RowHeight - 8},
                   "settings_avatarLeft", false)
            .OnClick()
            .Subscribe(popup, [settings] { settings->ShowAvatarPopup(1); });
        TextButton(popup, opponents, "RightOpponentButton", {(w + 10) / 2, 0}, {w, RowHeight - 8},
                   "settings_avatarRight", false)
            .OnClick()
            .Subscribe(popup, [settings] { settings->ShowAvatarPopup(3); });
    }

    // The tutorials, two rows of three.
    {
        // The heading has no control, so it does not use Row: the text sits directly on the
        // stacked object and can use the full width.
        auto& headingRow = Child(panel, "TutorialsTitle", {0, 0}, {RowWidth, RowHeight});
        popup.AddStacked(headingRow);
        auto& heading = Fitted(headingRow, UiPalette::BodySize, true, UiPalette::TextDark, Runtime::TextAlignment::Left);
        popup.AddLocalizedText(heading, "settings_tutorials");
        struct Tutorial {
            const char* name;
            const char* locId;
            // A pointer to a member function lets one loop body wire six different popup methods.
            void (SettingsPopup::*show)();
        };
        const Tutorial tutorials[] = {
            {"RulesTutorialButton", "settings_tutorialRules", &SettingsPopup::ShowRulesTutorial},
            {"TerminologyTutorialButton", "settings_tutorialTerms", &SettingsPopup::ShowTerminologyTutorial},
            {"BasicsTutorialButton", "settings_tutorialBasics", &SettingsPopup::ShowBasicsTutorial},
            {"BiddingTutorialButton", "settings_tutorialBidding", &SettingsPopup::ShowBiddingTutorial},
            {"ScoringTutorialButton", "settings_tutorialScoring", &SettingsPopup::ShowScoringTutorial},
            {"StaticScoringTutorialButton", "settings_tutorialScoreTable", &SettingsPopup::ShowStaticScoringTutorial},
        };
        // Three buttons with two gaps of 20 fill the row: (920 - 40) / 3 is about 293.3.
        const float w = (RowWidth - 40) / 3;
        GameObject* line = nullptr;
        // The bound must match the number of entries in the table above. `line` is set on the
        // first pass, because 0 % 3 is 0, and again at i = 3, so it is never null when a button is
        // added.
        for (int i = 0; i < 6; ++i) {
            if (i % 3 == 0) {
                line = &Child(panel, "TutorialRow" + std::to_string(i / 3 + 1), {0, 0}, {RowWidth, RowHeight});
                popup.AddStacked(*line);
            }
            // The column gives the place: i = 4 is column 1 of TutorialRow2, at -460 + 146.7 +
            // 313.3 = 0, the middle. Column 2 ends at the row's right edge, 460.
            const float x = -RowWidth / 2 + w / 2 + static_cast<float>(i % 3) * (w + 20);
            // Copied out of the table because the handler outlives both the loop and the local
            // array.
            const auto show = tutorials[i].show;
            TextButton(popup, *line, tutorials[i].name, {x, 0}, {w, RowHeight - 8}, tutorials[i].locId, false)
                .OnClick()
                .Subscribe(popup, [settings, show] { (settings->*show)(); });
        }
    }

    // A new game, after a confirmation.
    {
        auto& line = Child(panel, "NewGameRow", {0, 0}, {RowWidth, 140});
        popup.AddStacked(line);
        auto& newGame = TextButton(popup, line, "NewGameButton", {0, 0}, {ButtonTemplates::Width + 200, 110},
                                   "settings_newGame", true);
        popup._callbackButton = Runtime::Ref<Runtime::Button>(&newGame);
        // TextButton returns only the button, so its label is looked up among the children. This
        // works only after the button has been built, and it relies on the label being the text
        // found there.
        popup._callbackText = Runtime::Ref<Runtime::Text>(newGame.GetGameObject().GetComponentInChildren<Runtime::Text>());
        newGame.OnClick().Subscribe(popup, [settings] { settings->OnNewGameClicked(); });
    }

    // The pages, side by side, and the version under them.
    {
        // The same width and gap as the tutorial buttons, so the three columns line up with the
        // rows above: the centres are about -313.3, 0 and 313.3.
        const float w = (RowWidth - 40) / 3;
        auto& line = Child(panel, "PagesRow", {0, 0}, {RowWidth, RowHeight});
        popup.AddStacked(line);
        TextButton(popup, line, "HelpButton", {-(w + 20), 0}, {w, RowHeight - 8}, "settings_help", false)
            .OnClick()
            .Subscribe(popup, [settings] { settings->HandleHelpMeClick(); });
        TextButton(popup, line, "PrivacyButton", {0, 0}, {w, RowHeight - 8}, "settings_privacy", false)
            .OnClick()
            .Subscribe(popup, [settings] { settings->HandlePrivacyPolicyClick(); });
        TextButton(popup, line, "TermsButton", {w + 20, 0}, {w, RowHeight - 8}, "settings_terms", false)
            .OnClick()
            .Subscribe(popup, [settings] { settings->HandleTermsOfServiceClick(); });
    }
    auto& versionRow = Child(panel, "BuildInfo", {0, 0}, {RowWidth, 60});
    popup.AddStacked(versionRow);
    auto& version = Fitted(versionRow, UiPalette::LabelSize, false, UiPalette::TextMuted, Runtime::TextAlignment::Center);
    // No text is set here; the popup gets the reference to fill in.
    popup.buildInfoText = Runtime::Ref<Runtime::Text>(&version);
    // Must come after the last AddStacked, so that the version line is part of the stack too.
    popup.Restack();
    return popup;
}

// The caller gets a finished button on its own root, which is resized here. Unlike the popup, this
// one is not put in the registry, so it is built by calling this function directly.
SettingsButton& SettingsTemplates::BuildSettingsButton(GameObject& root) {
    root.GetTransform().SetSizeDelta({ButtonDiameter, ButtonDiameter});
    auto& face = root.AddComponent<Runtime::Image>();
    face.SetSprite(Runtime::ShapeTextures::Circle(ButtonDiameter));
    face.SetColor(UiPalette::PanelDark);
    face.SetRaycastTarget(true);
    auto& button = root.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    GenericButtonAudio::BindTo(button);
    // The glyph is about two thirds of the button, 104 * 0.66 = 68.64, and is raised by 2 against
    // the circle's centre.
    Label(Child(root, "Gear", {0, 2}, {ButtonDiameter, ButtonDiameter}), ButtonDiameter * 0.66f, false, UiPalette::TextLight)
        .SetText("\u2699");
    auto& settings = root.AddComponent<SettingsButton>();
    // The component does not search for its button; it is handed over here, after both exist.
    settings.SetButton(&button);
    return settings;
}

void SettingsTemplates::Register(Runtime::TemplateRegistry& registry) {
    // The registry's callback returns nothing, so the popup reference is dropped here. The popup
    // stays reachable as a component of the root.
    registry.Register(PopupId, [](GameObject& root) { BuildSettingsPopup(root); });
}

}  // namespace Tarnwick::Spades
