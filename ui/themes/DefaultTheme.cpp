/*
 * Builds a whole theme in code and, on request, a theme system around it. Create works from the
 * bottom up: colours first, then fonts and images made from them, then the button, popup, table
 * and page styles, which hold shared pointers to those earlier pieces. Each finished style is
 * filed in the theme under its identifier, so the order of the blocks matters wherever one reuses
 * a local of another. Shapes are asked for by the same text calls that theme files use.
 * CreateThemeSystem wraps one such theme in a database and writes the project configuration that
 * names both.
 */
#include "ui/themes/DefaultTheme.h"

#include <memory>
#include <string>

#include "ui/style/UiPalette.h"
#include "ui/themes/ThemeIdentifiers.h"
#include "ui/themes/ThemeScreenStyleObjects.h"
#include "ui/themes/ThemeStyleObjects.h"

namespace Tarnwick::ThemeSystem {

namespace {

namespace P = Spades::UiPalette;
namespace Id = ThemeIdentifiers;
using Runtime::Color;
using ColorPtr = std::shared_ptr<const ThemeColorSO>;
using ImagePtr = std::shared_ptr<const ThemeImageSO>;
using FontPtr = std::shared_ptr<const ThemeFontSO>;

// The deep green felt (its gradients run to #137A45, written in the sprite names below).
constexpr Color FeltDark = Color::FromRgba8(0x0B, 0x4D, 0x2C);
// A pressed control is the palette's amount darker; a disabled one at its alpha.
constexpr Color PressedTint{1 - P::PressedDarken, 1 - P::PressedDarken, 1 - P::PressedDarken, 1};
// Red, green and blue stay at full, so only the palette's alpha sets this tint apart from plain
// white.
constexpr Color DisabledTint{1, 1, 1, P::DisabledAlpha};
constexpr Color HighlightTint{0.96f, 0.96f, 0.96f, 1};

// Makes a new object on each call, so two styles share a colour object only when they are given
// the same pointer, not when their values are equal.
ColorPtr MakeColor(Color color) {
    auto object = std::make_shared<ThemeColorSO>();
    object->color = color;
    return object;
}

// Either pointer may be null and is stored as it is: the callers below pass no sprite for plain
// colour images and no colour for the felt.
ImagePtr MakeImage(ImageType type, ThemeSpritePtr sprite, ColorPtr color) {
    auto object = std::make_shared<ThemeImageSO>();
    object->imageType = type;
    object->sprite = std::move(sprite);
    object->color = std::move(color);
    return object;
}

// The colour decides the colour type: with one the font is Solid, with nullptr it is DontSet and
// brings no colour of its own.
FontPtr MakeFont(ThemeFontPtr font, ColorPtr solid) {
    auto object = std::make_shared<ThemeFontSO>();
    object->font = std::move(font);
    // Has to stand before the next line, which moves solid away; the other way round the test
    // would see an empty pointer and give DontSet for every font.
    object->fontColorType = solid ? FontColorType::Solid : FontColorType::DontSet;
    object->fontColorSolid = std::move(solid);
    return object;
}

// Buttons made here differ only in sprite, normal colour and the two fonts. The other states take
// the fixed tints above, with highlighted and selected at the same value, and the per-state
// sprites used for swapping are left at their defaults.
std::shared_ptr<ThemeButtonSO> MakeTintButton(ThemeSpritePtr sprite, ColorPtr normal, FontPtr text, FontPtr disabled) {
    auto object = std::make_shared<ThemeButtonSO>();
    object->buttonType = ButtonType::ColorTint;
    object->buttonImageSprite = std::move(sprite);
    object->normalColor = std::move(normal);
    object->highlightedColor = MakeColor(HighlightTint);
    object->pressedColor = MakeColor(PressedTint);
    object->selectedColor = MakeColor(HighlightTint);
    object->disabledColor = MakeColor(DisabledTint);
    object->buttonTextFont = std::move(text);
    object->disabledButtonTextFont = std::move(disabled);
    return object;
}

}  // namespace

// Styles that share a local, such as divider or bodyLight, point at one and the same object within
// a theme, while a second call shares none of these style objects with the first.
ThemePtr DefaultTheme::Create() {
    auto theme = std::make_shared<ThemeSO>();
    theme->assetName = "DefaultTheme";
    theme->themeName = std::string(ThemeName);
    theme->fallbackFont = ThemeAssets::Regular();
    // Turns the identifier text into an identifier object and files the style under it. It
    // captures the local theme by reference, so it may be used only inside this call.
    const auto file = [&](std::string_view id, ThemeObjectPtr object) {
        theme->SetObject(ThemeIdentifierSO::Named(id), std::move(object));
    };

    // These colours are kept in locals because later styles point at them. The team colours and
    // the felt are made in place further down, as nothing else here refers to their objects, and
    // white is used by later images without being filed itself.
    const auto panelLight = MakeColor(P::PanelLight);
    const auto panelDark = MakeColor(P::PanelDark);
    const auto textDark = MakeColor(P::TextDark);
    const auto textLight = MakeColor(P::TextLight);
    const auto textMuted = MakeColor(P::TextMuted);
    const auto accent = MakeColor(P::Accent);
    const auto success = MakeColor(P::Success);
    const auto failure = MakeColor(P::Failure);
    const auto overlay = MakeColor(P::Overlay);
    const auto white = MakeColor(Color::White());
    file(Id::ColorPanelLight, panelLight);
    file(Id::ColorPanelDark, panelDark);
    file(Id::ColorTextDark, textDark);
    file(Id::ColorTextLight, textLight);
    file(Id::ColorTextMuted, textMuted);
    file(Id::ColorAccent, accent);
    file(Id::ColorSuccess, success);
    file(Id::ColorFailure, failure);
    file(Id::ColorTeamBlue, MakeColor(P::TeamBlue));
    file(Id::ColorTeamRed, MakeColor(P::TeamRed));
    file(Id::ColorOverlay, overlay);
    file(Id::ColorFelt, MakeColor(FeltDark));
    // Round-over rows: the player's team in blue, the opponents in red, the highlight stronger.
    file(Id::RoundOverPlayerRow, MakeColor(P::TeamBlue.WithAlpha(0.25f)));
    // The highlighted rows keep the hue of the plain ones and differ only in alpha, 0.6 against
    // 0.25.
    file(Id::RoundOverPlayerRowHighlight, MakeColor(P::TeamBlue.WithAlpha(0.6f)));
    file(Id::RoundOverOpponentRow, MakeColor(P::TeamRed.WithAlpha(0.25f)));
    file(Id::RoundOverOpponentRowHighlight, MakeColor(P::TeamRed.WithAlpha(0.6f)));

    const auto regular = ThemeAssets::Regular();
    const auto bold = ThemeAssets::Bold();
    const auto body = MakeFont(regular, textDark);
    const auto bodyLight = MakeFont(regular, textLight);
    const auto label = MakeFont(regular, textMuted);
    const auto title = MakeFont(bold, textDark);
    const auto titleLight = MakeFont(bold, textLight);
    // Equal in face and colour to title, yet an object of its own, so the primary button's font
    // can be changed here without touching titles.
    const auto buttonPrimary = MakeFont(bold, textDark);
    const auto buttonSecondary = MakeFont(bold, accent);
    const auto buttonDisabled = MakeFont(bold, textMuted);
    // Filled in by hand because MakeFont knows only the Solid and DontSet colour types, not
    // Gradient.
    auto reward = std::make_shared<ThemeFontSO>();
    reward->font = bold;
    reward->fontColorType = FontColorType::Gradient;
    const Color gold = P::Accent;
    // Halfway from the accent to white: a channel at 0.5 comes out at 0.75.
    const Color paleGold = Color::Lerp(P::Accent, Color::White(), 0.5f);
    // One colour for each of four corners: the first and last take the accent, the two between
    // them the paler tone.
    reward->fontGradient = std::array<Color, 4>{gold, paleGold, paleGold, gold};
    file(Id::FontBody, body);
    file(Id::FontBodyLight, bodyLight);
    file(Id::FontLabel, label);
    file(Id::FontTitle, title);
    file(Id::FontTitleLight, titleLight);
    // Passing no colour gives DontSet, so this style sets the bold face and leaves the colour
    // open.
    file(Id::FontNumber, MakeFont(bold, nullptr));
    file(Id::FontReward, reward);
    file(Id::FontButtonPrimary, buttonPrimary);
    file(Id::FontButtonSecondary, buttonSecondary);
    file(Id::FontButtonDisabled, buttonDisabled);

    // The radius becomes part of a sprite call: 24 gives "RoundedRect(24)". The conversion to int
    // keeps the text a whole number and would cut off a fraction in the palette's value.
    const auto panelShape = ThemeAssets::FindSprite("RoundedRect(" + std::to_string(int(P::PanelRadius)) + ")");
    const auto buttonShape = ThemeAssets::FindSprite("RoundedRect(" + std::to_string(int(P::ButtonRadius)) + ")");
    // The second argument turns the same rounded shape into an outline, so the filled and outlined
    // buttons share their corner radius.
    const auto buttonOutline = ThemeAssets::FindSprite("RoundedRect(" + std::to_string(int(P::ButtonRadius)) + ", 4)");
    // A plain shape without rounding, coloured by whatever image or overlay uses it.
    const auto plain = ThemeAssets::FindSprite("White");
    const auto panelImageLight = MakeImage(ImageType::Both, panelShape, panelLight);
    const auto panelImageDark = MakeImage(ImageType::Both, panelShape, panelDark);
    const auto divider = MakeImage(ImageType::Both, plain, MakeColor(P::TextMuted.WithAlpha(0.35f)));
    const auto overlayImage = MakeImage(ImageType::Both, plain, overlay);
    file(Id::ImagePanelLight, panelImageLight);
    file(Id::ImagePanelDark, panelImageDark);
    file(Id::ImageOverlay, overlayImage);
    file(Id::ImageDivider, divider);
    file(Id::ImageBadge, MakeImage(ImageType::Both, ThemeAssets::FindSprite("Circle(96)"), accent));
    file(Id::ImageShadow, MakeImage(ImageType::Both, ThemeAssets::FindSprite("SoftRoundedRect(32, 24)"),
                                    MakeColor(Color(0, 0, 0, 0.35f))));
    // The first colour here is FeltDark written as hex (0x0B, 0x4D, 0x2C). The two are not linked,
    // so a change to one has to be made in the other and in the horizontal gradients below.
    const auto felt = ThemeAssets::FindSprite("Gradient(Vertical, #0B4D2C, #137A45)");
    // Of type Sprite and without a colour, since the gradient already carries its own greens.
    file(Id::ImageFelt, MakeImage(ImageType::Sprite, felt, nullptr));

    file(Id::ButtonPrimary, MakeTintButton(buttonShape, accent, buttonPrimary, buttonDisabled));
    file(Id::ButtonSecondary, MakeTintButton(buttonOutline, accent, buttonSecondary, buttonDisabled));
    // Takes the regular-weight bodyLight for its text, where the other two buttons use bold fonts.
    file(Id::ButtonDanger, MakeTintButton(buttonShape, failure, bodyLight, buttonDisabled));
    // The one button here that swaps sprites instead of tinting: outlined while normal or
    // disabled, filled while highlighted, pressed or selected. The tint colours stay unset.
    auto tab = std::make_shared<ThemeButtonSO>();
    tab->buttonType = ButtonType::SpriteSwap;
    tab->normalSprite = buttonOutline;
    tab->highlightedSprite = buttonShape;
    tab->pressedSprite = buttonShape;
    tab->selectedSprite = buttonShape;
    tab->disabledSprite = buttonOutline;
    tab->buttonTextFont = buttonSecondary;
    tab->disabledButtonTextFont = buttonDisabled;
    file(Id::ButtonTab, tab);

    auto badgeCorner = std::make_shared<ThemeTransformSettingsSO>();
    badgeCorner->overrideAnchor = true;
    // Both anchors sit on the same point, which pins the badge to a corner instead of stretching
    // it; the offset then moves it back by 12 on each axis.
    badgeCorner->anchorMin = {1, 1};
    badgeCorner->anchorMax = {1, 1};
    badgeCorner->offset = {-12, -12};
    file(Id::TransformBadgeCorner, badgeCorner);

    auto inputBox = std::make_shared<ThemeInputBoxSO>();
    inputBox->inputBackground = MakeImage(ImageType::Both, buttonShape, white);
    inputBox->inputFont = body;
    file(Id::InputBoxDefault, inputBox);

    auto option = std::make_shared<ThemeToggleOptionSO>();
    option->toggleBackground = buttonShape;
    option->handleBackground = buttonShape;
    option->handleColor = accent;
    option->unselectedColor = textLight;
    option->selectedColor = textDark;
    // The font has no colour because the option keeps a separate one for each state,
    // unselectedColor and selectedColor.
    option->optionFont = MakeFont(bold, nullptr);
    option->optionTitleFont = body;
    option->optionHelpFont = label;
    file(Id::ToggleOptionDefault, option);

    auto toggle = std::make_shared<ThemeToggleSwitchSO>();
    const auto track = ThemeAssets::FindSprite("RoundedRect(32)");
    // On and off share the track shape and differ only in colour, success against muted.
    toggle->backgroundImageEnabled = MakeImage(ImageType::Both, track, success);
    toggle->backgroundImageDisabled = MakeImage(ImageType::Both, track, textMuted);
    toggle->handleImage = MakeImage(ImageType::Both, ThemeAssets::FindSprite("Circle(56)"), white);
    toggle->optionTitleFont = body;
    toggle->optionHelpFont = label;
    file(Id::ToggleSwitchDefault, toggle);

    auto table = std::make_shared<ThemeTableSO>();
    table->tableVignette = ThemeAssets::FindSprite("SoftBlob(512)");
    table->tableTopSprite = felt;
    table->tableBottomSprite = felt;
    // The left side runs from the dark green to the lighter one and the right side back again, so
    // the two mirror each other.
    table->tableLeftSprite = ThemeAssets::FindSprite("Gradient(Horizontal, #0B4D2C, #137A45)");
    table->tableRightSprite = ThemeAssets::FindSprite("Gradient(Horizontal, #137A45, #0B4D2C)");
    file(Id::TableFelt, table);

    auto launch = std::make_shared<ThemeLaunchSceneSO>();
    launch->logoSprite = ThemeAssets::FindSprite("Circle(256)");
    launch->boardBackgroundSprite = felt;
    launch->boardTopSprite = felt;
    launch->boardBottomSprite = felt;
    // Takes the side gradients from the table style, so the table block has to come before this
    // one.
    launch->boardLeftSprite = table->tableLeftSprite;
    launch->boardRightSprite = table->tableRightSprite;
    launch->showOverlay = true;
    launch->overlaySprite = plain;
    launch->overlayColor = Color(0, 0, 0, 0.25f);
    launch->progressBarBackground = buttonShape;
    launch->progressBarFill = buttonShape;
    launch->progressBarFrame = buttonOutline;
    launch->tooltipsFont = bodyLight;
    file(Id::LaunchScene, launch);

    auto standard = std::make_shared<ThemePopupStandardSO>();
    standard->popupFrame = MakeImage(ImageType::Both, ThemeAssets::FindSprite("RoundedRect(32, 4)"), accent);
    standard->popupBackground = panelImageLight;
    standard->popupBackgroundGradient =
        MakeImage(ImageType::Both, ThemeAssets::FindSprite("Gradient(Vertical, #E8E8E8, #FFFFFF)"), white);
    standard->lineBreak = divider;
    standard->contentLineBreak = divider;
    standard->popupMainTextFont = body;
    standard->popupSubTextFont = label;
    standard->headerBackground = panelImageDark;
    standard->headerFontStyle = titleLight;
    standard->footerBackground = panelImageLight;
    // A plain colour with no sprite, the light panel tone at 0.8 alpha.
    standard->footerGradient = MakeImage(ImageType::Color, nullptr, MakeColor(P::PanelLight.WithAlpha(0.8f)));
    file(Id::PopupStandard, standard);

    auto window = std::make_shared<ThemePopupWindowSO>();
    window->windowBackground = panelImageDark;
    window->windowBorder = MakeImage(ImageType::Both, ThemeAssets::FindSprite("RoundedRect(32, 4)"), accent);
    file(Id::PopupWindow, window);
    // Filed with the type's defaults, so that the identifier has an object behind it.
    file(Id::PopupPriority, std::make_shared<ThemePopupPrioritySO>());

    auto toast = std::make_shared<ThemeToastPopupSO>();
    // The two toast backgrounds are colours, not images as in the popups above; only the border is
    // an image.
    toast->popupBackground = panelDark;
    toast->popupBackgroundGradient = MakeColor(P::PanelDark.WithAlpha(0.85f));
    toast->popupBorder = MakeImage(ImageType::Both, buttonOutline, accent);
    toast->popupBodyText = bodyLight;
    file(Id::PopupToast, toast);

    auto played = std::make_shared<ThemePreviouslyPlayedCardsSO>();
    played->popupFrame = MakeImage(ImageType::Both, ThemeAssets::FindSprite("RoundedRect(32, 4)"), accent);
    played->headerBackground = panelImageDark;
    played->headerFontStyle = titleLight;
    // Holds the same value as panelLight in a new colour object; the even rows are slightly darker
    // at 0xE6, about 0.9 per channel.
    played->oddRowBackground = MakeImage(ImageType::Color, nullptr, MakeColor(P::PanelLight));
    played->evenRowBackground = MakeImage(ImageType::Color, nullptr, MakeColor(Color::FromRgba8(0xE6, 0xE6, 0xE6)));
    file(Id::PreviouslyPlayedCards, played);

    auto stats = std::make_shared<Spades::ThemePlayerProfileStatsPageSO>();
    stats->lineBreak = divider;
    stats->spadesBrokenBackground = panelImageDark;
    file(Id::ProfileStatsPage, stats);

    auto profileTab = std::make_shared<Spades::ThemePlayerProfileTabSO>();
    profileTab->inactiveTab = MakeImage(ImageType::Both, buttonShape, panelDark);
    profileTab->activeTab = MakeImage(ImageType::Both, buttonShape, accent);
    profileTab->inactiveFont = MakeFont(bold, textLight);
    profileTab->activeFont = MakeFont(bold, textDark);
    file(Id::ProfileTab, profileTab);

    auto gameOver = std::make_shared<Spades::ThemeAnnouncementSO>();
    gameOver->announcementName = "Announcement.GameOver";
    file(Id::AnnouncementGameOver, gameOver);
    return theme;
}

// Each call builds its own theme through Create, so two systems made here do not share style
// objects.
ThemeSystemPtr DefaultTheme::CreateThemeSystem() {
    auto database = std::make_shared<ThemesDatabaseSO>();
    database->assetName = std::string(DatabaseName);
    database->gameName = "Spades";
    database->themesList.push_back(Create());
    auto system = std::make_shared<ThemeSystemSO>();
    system->themesDBList.push_back(database);
    // With the present constants the text is {"ThemeDB": "DefaultThemesDB", "DefaultTheme":
    // "Default"}, matching the database's assetName and the theme's themeName set above. The names
    // are pasted in without escaping, so they must hold no quote or backslash.
    system->projectConfigs.emplace_back(
        std::string(ProjectIdentifier),
        R"({"ThemeDB": ")" + std::string(DatabaseName) + R"(", "DefaultTheme": ")" + std::string(ThemeName) + R"("})");
    return system;
}

}  // namespace Tarnwick::ThemeSystem
