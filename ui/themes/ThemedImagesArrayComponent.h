#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses several images from one ThemeImageSO; empty entries are skipped.
class ThemedImagesArrayComponent : public ThemeSystem::ThemedComponentBase {
public:
    std::vector<Runtime::Ref<Runtime::Image>> images;

    bool ValidateProperties() const { return themeObjectIdentifier && !images.empty(); }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
