/*
 * Dresses the launch screen from one style object of the given theme. The component is no
 * ThemedComponentBase, so OnThemeChanged carries its own form of the lookup, with three outcomes:
 * a missing key strips the screen, an object of another type is logged and changes nothing, and a
 * found style is put on the images and the text.
 */
#include "ui/themes/ThemedLaunchScene.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeScreenStyleObjects.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

// All or nothing: one empty reference leaves the whole screen undressed, which lets OnThemeChanged
// use the references unchecked.
bool ThemedLaunchScene::ValidateProperties() const {
    return themeObjectIdentifier && gameLogo && boardBackground && boardTop && boardBottom && boardLeft && boardRight &&
           overlayImage && tooltipsText && progressBarBackground && progressBarFill && progressBarFrame;
}

void ThemedLaunchScene::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties() || !targetTheme) return;
    std::shared_ptr<const ThemeLaunchSceneSO> style;
    // Just the lookup is inside the try block, so an exception from the dressing below is not
    // taken for a missing key.
    try {
        style = targetTheme->GetIdentifierObjectByInstance<ThemeLaunchSceneSO>(themeObjectIdentifier);
    } catch (const ThemeKeyNotFoundError&) {
        Runtime::PlatformLog::Error("ThemedImageComponent: Failed to retrieve theme image.");
        // The overlay loses its sprite here but keeps its colour and its active state.
        for (auto* image : {gameLogo.Get(), boardBackground.Get(), boardTop.Get(), boardBottom.Get(), boardLeft.Get(),
                            boardRight.Get(), overlayImage.Get(), progressBarBackground.Get(), progressBarFill.Get(),
                            progressBarFrame.Get()})
            image->SetSprite(nullptr);
        ThemeAssets::ApplyFont(*tooltipsText, nullptr);
        return;
    }
    if (!style) {
        Runtime::PlatformLog::Error("ThemedLaunchScene: the object filed under " + themeObjectIdentifier->Name() +
                                    " in theme " + targetTheme->themeName + " is not a launch screen style");
        return;
    }
    gameLogo->SetSprite(style->logoSprite);
    boardBackground->SetSprite(style->boardBackgroundSprite);
    boardTop->SetSprite(style->boardTopSprite);
    boardBottom->SetSprite(style->boardBottomSprite);
    boardLeft->SetSprite(style->boardLeftSprite);
    boardRight->SetSprite(style->boardRightSprite);
    // Hidden or not, the overlay is dressed, so that showing it later shows the theme's.
    overlayImage->GetGameObject().SetActive(style->showOverlay);
    overlayImage->SetSprite(style->overlaySprite);
    overlayImage->SetColor(style->overlayColor);
    progressBarFill->SetSprite(style->progressBarFill);
    progressBarFrame->SetSprite(style->progressBarFrame);
    progressBarBackground->SetSprite(style->progressBarBackground);
    // Without a font in the style, the tooltips keep the one they have.
    if (style->tooltipsFont) style->tooltipsFont->SetTextObjectFont(tooltipsText.Get());
}

}  // namespace Tarnwick::Spades
