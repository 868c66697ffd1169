/*
 * Holds the compile-time text keys under which a theme's style objects are filed and looked up.
 * ThemeIdentifierSO::Named turns such a text into one shared identifier, and ThemeSO::FindByName
 * then matches the whole text exactly, case included. The constants carry no type of their own, so
 * the group headings tell a caller which style class to expect. As inline constexpr views of
 * literals they can be included from many sources and stay valid for the whole program.
 */
#pragma once

#include <string_view>

// The identifiers every shipped theme files a style object under, for templates to name. Each theme
// file may replace any of them; the default theme (DefaultTheme.h) files all of them.
namespace Tarnwick::ThemeSystem::ThemeIdentifiers {

// ThemeColorSO
inline constexpr std::string_view ColorPanelLight = "Color.PanelLight";
inline constexpr std::string_view ColorPanelDark = "Color.PanelDark";
inline constexpr std::string_view ColorTextDark = "Color.TextDark";
inline constexpr std::string_view ColorTextLight = "Color.TextLight";
inline constexpr std::string_view ColorTextMuted = "Color.TextMuted";
inline constexpr std::string_view ColorAccent = "Color.Accent";
inline constexpr std::string_view ColorSuccess = "Color.Success";
inline constexpr std::string_view ColorFailure = "Color.Failure";
inline constexpr std::string_view ColorTeamBlue = "Color.TeamBlue";
inline constexpr std::string_view ColorTeamRed = "Color.TeamRed";
inline constexpr std::string_view ColorOverlay = "Color.Overlay";
inline constexpr std::string_view ColorFelt = "Color.Felt";
// These four are filed as colours as well, although their text does not start with "Color.". The
// prefix plays no part in a lookup by name; only the full text counts.
inline constexpr std::string_view RoundOverPlayerRow = "RoundOver.PlayerRow";
inline constexpr std::string_view RoundOverPlayerRowHighlight = "RoundOver.PlayerRowHighlight";
inline constexpr std::string_view RoundOverOpponentRow = "RoundOver.OpponentRow";
inline constexpr std::string_view RoundOverOpponentRowHighlight = "RoundOver.OpponentRowHighlight";

// ThemeFontSO
inline constexpr std::string_view FontBody = "Font.Body";
inline constexpr std::string_view FontBodyLight = "Font.BodyLight";
inline constexpr std::string_view FontLabel = "Font.Label";
inline constexpr std::string_view FontTitle = "Font.Title";
inline constexpr std::string_view FontTitleLight = "Font.TitleLight";
inline constexpr std::string_view FontNumber = "Font.Number";
inline constexpr std::string_view FontReward = "Font.Reward";
inline constexpr std::string_view FontButtonPrimary = "Font.ButtonPrimary";
inline constexpr std::string_view FontButtonSecondary = "Font.ButtonSecondary";
inline constexpr std::string_view FontButtonDisabled = "Font.ButtonDisabled";

// ThemeImageSO
inline constexpr std::string_view ImagePanelLight = "Image.PanelLight";
// A shared ending does not link two keys: "Image.PanelDark" and "Color.PanelDark" are separate
// entries, so replacing one in a theme leaves the other as it was.
inline constexpr std::string_view ImagePanelDark = "Image.PanelDark";
inline constexpr std::string_view ImageOverlay = "Image.Overlay";
inline constexpr std::string_view ImageDivider = "Image.Divider";
inline constexpr std::string_view ImageBadge = "Image.Badge";
inline constexpr std::string_view ImageShadow = "Image.Shadow";
inline constexpr std::string_view ImageFelt = "Image.Felt";

// ThemeButtonSO
inline constexpr std::string_view ButtonPrimary = "Button.Primary";
inline constexpr std::string_view ButtonSecondary = "Button.Secondary";
inline constexpr std::string_view ButtonDanger = "Button.Danger";
inline constexpr std::string_view ButtonTab = "Button.Tab";

// ThemeTransformSettingsSO
inline constexpr std::string_view TransformBadgeCorner = "Transform.BadgeCorner";

// Input boxes and toggles
inline constexpr std::string_view InputBoxDefault = "InputBox.Default";
inline constexpr std::string_view ToggleOptionDefault = "ToggleOption.Default";
inline constexpr std::string_view ToggleSwitchDefault = "ToggleSwitch.Default";

// Screens
inline constexpr std::string_view TableFelt = "Table.Felt";
// The launch screen's lookup compares identifier addresses, so this text has to go through
// ThemeIdentifierSO::Named on both sides. An identifier constructed directly from the same text is
// a different object, and FindByInstance would not match it.
inline constexpr std::string_view LaunchScene = "LaunchScene.Default";
inline constexpr std::string_view PopupStandard = "Popup.Standard";
inline constexpr std::string_view PopupWindow = "Popup.Window";
inline constexpr std::string_view PopupPriority = "Popup.Priority";
inline constexpr std::string_view PopupToast = "Popup.Toast";
// The constant's name leaves out the "Widget." prefix, but the key includes it, so a theme has to
// file its object under the full text.
inline constexpr std::string_view PreviouslyPlayedCards = "Widget.PreviouslyPlayedCards";
inline constexpr std::string_view ProfileStatsPage = "Profile.StatsPage";
inline constexpr std::string_view ProfileTab = "Profile.Tab";
inline constexpr std::string_view AnnouncementGameOver = "Announcement.GameOver";

}  // namespace Tarnwick::ThemeSystem::ThemeIdentifiers
