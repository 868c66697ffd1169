/*
 * Holds references to a popup's parts and decides which of them must exist before a theme is
 * applied. The frame, the background with its gradient, and the header's background and text are
 * required; a popup without the other parts is still dressed.
 */
#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Dresses a standard popup's frame, header, footer, line breaks and texts from a ThemePopupStandardSO.
class ThemedPopupStandard : public ThemeSystem::ThemedComponentBase {
public:
    Runtime::Ref<Runtime::Image> popupFrame;
    Runtime::Ref<Runtime::Image> popupBackground;
    Runtime::Ref<Runtime::Image> popupBackgroundGradient;
    Runtime::Ref<Runtime::Image> popupHeaderBackground;
    Runtime::Ref<Runtime::Text> popupHeaderText;
    // Both may be empty.
    Runtime::Ref<Runtime::Image> popupFooterBackground;
    Runtime::Ref<Runtime::Image> popupFooterGradient;
    // May be empty, as may footerLinebreak: both are dressed only when set, and the fallback
    // leaves them alone.
    Runtime::Ref<Runtime::Image> headerLinebreak;
    Runtime::Ref<Runtime::Image> footerLinebreak;
    std::vector<Runtime::Ref<Runtime::Image>> popupLineBreaks;
    std::vector<Runtime::Ref<Runtime::Text>> popupMainText;
    std::vector<Runtime::Ref<Runtime::Text>> popupSubText;

    // The lists are not checked here; an empty one gives its loop nothing to do.
    bool ValidateProperties() const {
        return themeObjectIdentifier && popupFrame && popupBackground && popupBackgroundGradient &&
               popupHeaderBackground && popupHeaderText;
    }
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
};

}  // namespace Tarnwick::Spades
