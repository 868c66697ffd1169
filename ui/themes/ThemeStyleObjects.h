#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/render/DrawList.h"
#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeIdentifierSO.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

// The general-purpose style objects and what applying each one does. They are authored data: built by
// the theme reader (or in code for the default theme), then shared read-only by every component.
namespace Tarnwick::ThemeSystem {

class ThemeColorSO : public ThemeObjectSO {
public:
    Runtime::Color color = Runtime::Color::White();

    // Null targets are left alone.
    void SetImageColor(Runtime::Image* targetImage) const;
    void SetFontColor(Runtime::Text* targetText) const;
};

enum class ImageType { Sprite = 0, Color = 1, Both = 2 };

class ThemeImageSO : public ThemeObjectSO {
public:
    ImageType imageType = ImageType::Sprite;
    ThemeSpritePtr sprite;
    std::shared_ptr<const ThemeColorSO> color;

    // Sprite: the sprite only; Color: the colour only; Both: both. A missing colour object paints nothing.
    void SetObjectImage(Runtime::Image* targetImageObject) const;
};

enum class FontColorType { DontSet = 0, Solid = 1, Gradient = 2 };

class ThemeFontSO : public ThemeObjectSO {
public:
    ThemeFontPtr font;
    // The text's draw effect, when set (the renderer's stand-in for a font material).
    std::optional<Runtime::DrawEffect> fontMaterial;
    FontColorType fontColorType = FontColorType::DontSet;
    std::shared_ptr<const ThemeColorSO> fontColorSolid;
    // Lower-left, upper-left, upper-right, lower-right.
    std::optional<std::array<Runtime::Color, 4>> fontGradient;

    void SetTextObjectFont(Runtime::Text* targetTextObject) const;
};

enum class ButtonType { SpriteSwap = 0, ColorTint = 1 };

class ThemeButtonSO : public ThemeObjectSO {
public:
    ButtonType buttonType = ButtonType::SpriteSwap;
    ThemeSpritePtr normalSprite;
    ThemeSpritePtr highlightedSprite;
    ThemeSpritePtr pressedSprite;
    ThemeSpritePtr selectedSprite;
    ThemeSpritePtr disabledSprite;
    ThemeSpritePtr buttonImageSprite;
    std::shared_ptr<const ThemeColorSO> normalColor;
    std::shared_ptr<const ThemeColorSO> highlightedColor;
    std::shared_ptr<const ThemeColorSO> pressedColor;
    std::shared_ptr<const ThemeColorSO> selectedColor;
    std::shared_ptr<const ThemeColorSO> disabledColor;
    std::shared_ptr<const ThemeFontSO> buttonTextFont;
    std::shared_ptr<const ThemeFontSO> disabledButtonTextFont;

    // The disabled text font is the themed button component's business, not this one's.
    void SetButtonImage(Runtime::Button* targetButton, Runtime::Image* targetImage, Runtime::Text* targetText) const;
};

class ThemeTransformSettingsSO : public ThemeObjectSO {
public:
    Runtime::Vector2 offset{0, 0};
    bool overrideAnchor = false;
    Runtime::Vector2 anchorMin{0.5f, 0.5f};
    Runtime::Vector2 anchorMax{0.5f, 0.5f};
    float rotationAngle = 0;
    Runtime::Vector3 scale{1, 1, 1};
    // Negative: the sibling order is left alone.
    int siblingIndex = -1;
};

struct StyleObjectData {
    // An id of the catalogue's themed-object views.
    std::string AssetReference;
    std::shared_ptr<const ThemeTransformSettingsSO> TransformSettings;
};

class ThemeStyleObjectSO : public ThemeObjectSO {
public:
    ThemeSystem::StyleObjectData StyleObjectData;
};

class ThemeInputBoxSO : public ThemeObjectSO {
public:
    std::shared_ptr<const ThemeImageSO> inputBackground;
    std::shared_ptr<const ThemeFontSO> inputFont;
};

class ThemeToggleOptionSO : public ThemeObjectSO {
public:
    ThemeSpritePtr toggleBackground;
    ThemeSpritePtr handleBackground;
    std::shared_ptr<const ThemeColorSO> handleColor;
    std::shared_ptr<const ThemeColorSO> unselectedColor;
    std::shared_ptr<const ThemeColorSO> selectedColor;
    std::shared_ptr<const ThemeFontSO> optionFont;
    std::shared_ptr<const ThemeFontSO> optionTitleFont;
    std::shared_ptr<const ThemeFontSO> optionHelpFont;
};

class ThemeToggleSwitchSO : public ThemeObjectSO {
public:
    std::shared_ptr<const ThemeImageSO> backgroundImageEnabled;
    std::shared_ptr<const ThemeImageSO> backgroundImageDisabled;
    std::shared_ptr<const ThemeImageSO> handleImage;
    std::shared_ptr<const ThemeFontSO> optionTitleFont;
    std::shared_ptr<const ThemeFontSO> optionHelpFont;
};

}  // namespace Tarnwick::ThemeSystem
