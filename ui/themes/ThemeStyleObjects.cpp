/*
 * Applies authored style objects to live images, texts and buttons. The objects are const here and
 * only the targets change, so one style can dress many components. A button style hands its label
 * to the font style, which in turn reads a colour object. Null targets are accepted throughout,
 * and a missing colour object leaves the target's colour as it was.
 */
#include "ui/themes/ThemeStyleObjects.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::ThemeSystem {

void ThemeColorSO::SetImageColor(Runtime::Image* targetImage) const {
    if (targetImage) targetImage->SetColor(color);
}

void ThemeColorSO::SetFontColor(Runtime::Text* targetText) const {
    if (targetText) targetText->SetColor(color);
}

void ThemeImageSO::SetObjectImage(Runtime::Image* targetImageObject) const {
    if (!targetImageObject) return;
    switch (imageType) {
        case ImageType::Sprite:
            targetImageObject->SetSprite(sprite);
            // Gives the image back the colour it already has, so in this mode the style's own
            // colour object plays no part.
            targetImageObject->SetColor(targetImageObject->GetColor());
            break;
        case ImageType::Color:
            if (color) targetImageObject->SetColor(color->color);
            break;
        case ImageType::Both:
            targetImageObject->SetSprite(sprite);
            if (color) targetImageObject->SetColor(color->color);
            break;
    }
}

// The font and effect go on before the colour is looked at, so a missing gradient or solid colour
// is logged but still leaves the text with its new font.
void ThemeFontSO::SetTextObjectFont(Runtime::Text* targetTextObject) const {
    if (!targetTextObject) return;
    ThemeAssets::ApplyFont(*targetTextObject, font.get());
    // Without an effect in the style, the text keeps the one it has.
    if (fontMaterial) targetTextObject->SetEffect(*fontMaterial);
    switch (fontColorType) {
        case FontColorType::Gradient:
            if (!fontGradient) {
                Runtime::PlatformLog::Error("ThemeFontSO Error: FontGradient is null");
                return;
            }
            targetTextObject->SetVertexGradient(fontGradient);
            break;
        case FontColorType::Solid:
            if (!fontColorSolid) {
                Runtime::PlatformLog::Error("ThemeFontSO Error: FontColorSolid is null");
                return;
            }
            // Clears any gradient left by an earlier style, so that the solid colour stands alone.
            targetTextObject->SetVertexGradient(std::nullopt);
            targetTextObject->SetColor(fontColorSolid->color);
            break;
        // Leaves both the colour and the gradient as they are.
        case FontColorType::DontSet:
            break;
    }
}

void ThemeButtonSO::SetButtonImage(Runtime::Button* targetButton, Runtime::Image* targetImage,
                                   Runtime::Text* targetText) const {
    if (!targetButton) return;
    targetButton->SetTargetGraphic(targetImage);
    // The image on the button's own object may differ from the target graphic. Both get the normal
    // colour or the normal sprite, but in tint mode only the target graphic gets a sprite.
    auto* ownImage = targetButton->GetGameObject().GetComponent<Runtime::Image>();
    if (buttonType == ButtonType::ColorTint) {
        targetButton->SetTransition(Runtime::Selectable::Transition::ColorTint);
        if (targetImage) targetImage->SetSprite(buttonImageSprite);
        if (normalColor) {
            if (targetImage) targetImage->SetColor(normalColor->color);
            if (ownImage) ownImage->SetColor(normalColor->color);
        }
        // The button keeps its own normal tint, multiplier and fade; the theme gives the other states.
        Runtime::ColorBlock colors = targetButton->Colors();
        // Each state is replaced only when the theme has a colour for it. A style with just
        // pressedColor changes that one state and leaves the other three as the button had them.
        if (highlightedColor) colors.highlightedColor = highlightedColor->color;
        if (pressedColor) colors.pressedColor = pressedColor->color;
        if (selectedColor) colors.selectedColor = selectedColor->color;
        if (disabledColor) colors.disabledColor = disabledColor->color;
        targetButton->SetColors(colors);
    } else {
        targetButton->SetTransition(Runtime::Selectable::Transition::SpriteSwap);
        if (targetImage) targetImage->SetSprite(normalSprite);
        if (ownImage) ownImage->SetSprite(normalSprite);
        // The order is positional: highlighted, pressed, selected, disabled. Unlike the colours,
        // these are passed on without a check for missing ones.
        targetButton->SetSprites({highlightedSprite, pressedSprite, selectedSprite, disabledSprite});
    }
    if (buttonTextFont) buttonTextFont->SetTextObjectFont(targetText);
}

}  // namespace Tarnwick::ThemeSystem
