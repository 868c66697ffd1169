/*
 * Ties one image to a theme identifier, so that the image is dressed when the base class passes a
 * theme on.
 */
#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses one image from a ThemeImageSO.
class ThemedImageComponent : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Image> image;

    // OnThemeChanged returns at once when either is missing, so its lambdas use the image
    // unchecked.
    bool ValidateProperties() const { return themeObjectIdentifier && image; }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
