/*
 * Dresses a standard popup from one theme object that holds image and font styles for its parts.
 * OnThemeChanged checks the required references, then ApplyStyle runs either the Dress calls,
 * which pass over a part that has no style or no target, or the fallback, which clears sprites and
 * gives the header text the theme's fallback font.
 */
#include "ui/themes/ThemedPopupStandard.h"

#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeScreenStyleObjects.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

namespace {

// Either side may be missing: an empty reference or a left-out style makes the call do nothing,
// and the part keeps its earlier look.
void Dress(const std::shared_ptr<const ThemeImageSO>& style, Runtime::Image* image) {
    if (style && image) style->SetObjectImage(image);
}

// Chosen by overload when the style is a font, with the same rule for null.
void Dress(const std::shared_ptr<const ThemeFontSO>& style, Runtime::Text* text) {
    if (style && text) style->SetTextObjectFont(text);
}

}  // namespace

void ThemedPopupStandard::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    // The identifier's name is read while the arguments are built, before ApplyStyle makes its own
    // checks, so ValidateProperties must have passed first.
    ApplyStyle<ThemePopupStandardSO>(
        targetTheme, "ThemedGamePopupStandard[" + themeObjectIdentifier->Name() + "]: Failed to retrieve theme object",
        [&](const ThemePopupStandardSO& style) {
            Dress(style.popupFrame, popupFrame.Get());
            Dress(style.popupBackground, popupBackground.Get());
            Dress(style.popupBackgroundGradient, popupBackgroundGradient.Get());
            Dress(style.headerBackground, popupHeaderBackground.Get());
            Dress(style.headerFontStyle, popupHeaderText.Get());
            // The header and footer rules share one look; the rules inside the content have their own.
            Dress(style.lineBreak, headerLinebreak.Get());
            Dress(style.lineBreak, footerLinebreak.Get());
            Dress(style.footerBackground, popupFooterBackground.Get());
            Dress(style.footerGradient, popupFooterGradient.Get());
            for (const auto& image : popupLineBreaks)
                Dress(style.contentLineBreak, image.Get());
            for (const auto& text : popupMainText)
                Dress(style.popupMainTextFont, text.Get());
            for (const auto& text : popupSubText)
                Dress(style.popupSubTextFont, text.Get());
        },
        [&] {
            // ValidateProperties requires these first five references, so they are used unchecked;
            // the footer and the line breaks may be empty and are tested.
            popupFrame->SetSprite(nullptr);
            popupBackground->SetSprite(nullptr);
            popupBackgroundGradient->SetSprite(nullptr);
            popupHeaderBackground->SetSprite(nullptr);
            ThemeAssets::ApplyFont(*popupHeaderText, FallbackFont(*targetTheme).get());
            if (popupFooterBackground) popupFooterBackground->SetSprite(nullptr);
            if (popupFooterGradient) popupFooterGradient->SetSprite(nullptr);
            for (const auto& image : popupLineBreaks)
                if (image) image->SetSprite(nullptr);
        });
}

}  // namespace Tarnwick::Spades
