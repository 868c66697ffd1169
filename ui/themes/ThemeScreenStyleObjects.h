/*
 * Groups the parts of one screen or widget into a single object, so that a theme can file the
 * whole look under one identifier. The classes hold data and no behaviour: a component gets one
 * through ThemeSO's typed lookup, whose dynamic cast gives null when the filed object is of
 * another kind. Shared parts are pointers to const, so several screens can use the same image,
 * colour or font object without one changing it for the others.
 */
#pragma once

#include <memory>
#include <string>

#include "runtime/math/Color.h"
#include "ui/themes/ThemeStyleObjects.h"

// The style objects that dress whole screens (the table, the launch screen, popups, toasts and a few
// widgets); their components read the fields and apply them with the general objects' operations.
namespace Tarnwick::ThemeSystem {

// The parts are bare sprites rather than ThemeImageSO objects, so no tint or image type comes with
// them.
class ThemeTableSO : public ThemeObjectSO {
public:
    ThemeSpritePtr tableVignette;
    ThemeSpritePtr tableTopSprite;
    ThemeSpritePtr tableBottomSprite;
    ThemeSpritePtr tableLeftSprite;
    ThemeSpritePtr tableRightSprite;
};

class ThemeLaunchSceneSO : public ThemeObjectSO {
public:
    ThemeSpritePtr logoSprite;
    ThemeSpritePtr boardBackgroundSprite;
    ThemeSpritePtr boardTopSprite;
    ThemeSpritePtr boardBottomSprite;
    ThemeSpritePtr boardLeftSprite;
    ThemeSpritePtr boardRightSprite;
    // Starts false, so an object that never sets it asks for no overlay.
    bool showOverlay = false;
    ThemeSpritePtr overlaySprite;
    Runtime::Color overlayColor = Runtime::Color::White();
    ThemeSpritePtr progressBarBackground;
    ThemeSpritePtr progressBarFill;
    ThemeSpritePtr progressBarFrame;
    std::shared_ptr<const ThemeFontSO> tooltipsFont;
};

// Each image part carries its own ImageType, so one part can replace a sprite while another only
// recolours what the popup already shows.
class ThemePopupStandardSO : public ThemeObjectSO {
public:
    std::shared_ptr<const ThemeImageSO> popupFrame;
    std::shared_ptr<const ThemeImageSO> popupBackground;
    std::shared_ptr<const ThemeImageSO> popupBackgroundGradient;
    std::shared_ptr<const ThemeImageSO> lineBreak;
    std::shared_ptr<const ThemeImageSO> contentLineBreak;
    std::shared_ptr<const ThemeFontSO> popupMainTextFont;
    std::shared_ptr<const ThemeFontSO> popupSubTextFont;
    std::shared_ptr<const ThemeImageSO> headerBackground;
    std::shared_ptr<const ThemeFontSO> headerFontStyle;
    std::shared_ptr<const ThemeImageSO> footerBackground;
    std::shared_ptr<const ThemeImageSO> footerGradient;
};

class ThemePopupWindowSO : public ThemeObjectSO {
public:
    std::shared_ptr<const ThemeImageSO> windowBackground;
    std::shared_ptr<const ThemeImageSO> windowBorder;
};

// The two backgrounds are colours only: applied through SetImageColor they tint the image and
// leave its sprite, while the border, a ThemeImageSO, can replace both.
class ThemeToastPopupSO : public ThemeObjectSO {
public:
    std::shared_ptr<const ThemeColorSO> popupBackground;
    std::shared_ptr<const ThemeColorSO> popupBackgroundGradient;
    std::shared_ptr<const ThemeImageSO> popupBorder;
    std::shared_ptr<const ThemeFontSO> popupBodyText;
};

class ThemePreviouslyPlayedCardsSO : public ThemeObjectSO {
public:
    std::shared_ptr<const ThemeImageSO> popupFrame;
    std::shared_ptr<const ThemeImageSO> headerBackground;
    std::shared_ptr<const ThemeFontSO> headerFontStyle;
    std::shared_ptr<const ThemeImageSO> oddRowBackground;
    std::shared_ptr<const ThemeImageSO> evenRowBackground;
};

// Filed for priority popups; nothing reads it.
class ThemePopupPrioritySO : public ThemeObjectSO {};

}  // namespace Tarnwick::ThemeSystem

namespace Tarnwick::Spades {

class ThemePlayerProfileStatsPageSO : public ThemeSystem::ThemeObjectSO {
public:
    std::shared_ptr<const ThemeSystem::ThemeImageSO> lineBreak;
    std::shared_ptr<const ThemeSystem::ThemeImageSO> spadesBrokenBackground;
};

// A font object leaves alone what it does not set, such as the effect, or the colour under
// DontSet. A tab that switches between the two fonts therefore keeps the other state's value
// unless both set it.
class ThemePlayerProfileTabSO : public ThemeSystem::ThemeObjectSO {
public:
    std::shared_ptr<const ThemeSystem::ThemeImageSO> inactiveTab;
    std::shared_ptr<const ThemeSystem::ThemeImageSO> activeTab;
    std::shared_ptr<const ThemeSystem::ThemeFontSO> inactiveFont;
    std::shared_ptr<const ThemeSystem::ThemeFontSO> activeFont;
};

// Which announcement the game-over presentation plays.
class ThemeAnnouncementSO : public ThemeSystem::ThemeObjectSO {
public:
    std::string announcementName;
};

}  // namespace Tarnwick::Spades
