/*
 * Lays out a numbered tutorial panel from top to bottom: title, one row per page text, then the
 * Close button. The positions are computed from a few fixed sizes, and the texts are localized
 * once while building. The caller's close action is handed to the button's click, tied to the
 * owner.
 */
#include "ui/templates/PagedTutorialTemplate.h"

#include <string>
#include <utility>

#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades::PagedTutorialTemplate {

void BuildPanel(Runtime::GameObject& root, const Runtime::Component& owner, const char* titleKey,
                std::span<const char* const> pageKeys, std::function<void()> close) {
    using TemplateParts::Child;
    using TemplateParts::Label;
    using TemplateParts::TopChild;
    // The panel does not grow with its pages. Rows fill 230-high slots starting 250 below the top,
    // so three pages end at 250 + 3 * 230 = 940, and the number of keys has to fit above the Close
    // button.
    constexpr float width = 900, height = 1180, rowHeight = 230;
    auto& panel = Child(root, "Panel", {0, 0}, {width, height});
    TemplateParts::Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    TemplateParts::FittedLabel(TopChild(panel, "Title", 0, 90, {width - 120, 100}), UiPalette::TitleSize, 44, true,
                               UiPalette::TextDark)
        .SetText(LocalizationManager::Localize(titleKey));

    for (std::size_t page = 0; page < pageKeys.size(); ++page) {
        // The added 0.5 gives the centre of the slot: pages 1, 2 and 3 are centred 365, 595 and
        // 825 below the panel's top. Each row is 20 shorter than its slot, which leaves a gap of
        // 20 between rows.
        auto& row = TopChild(panel, "Page" + std::to_string(page + 1), 0,
                             250 + rowHeight * (0.5f + static_cast<float>(page)), {width - 80, rowHeight - 20});
        // Measured from the row's centre. The row is 820 wide, so the disc's centre is at -350 and
        // its left edge 10 inside the row. The text below spans -250 to 390, which leaves 50 after
        // the disc.
        auto& disc = Child(row, "Number", {-(width - 80) / 2 + 60, 0}, {100, 100});
        TemplateParts::Disc(disc, 100, UiPalette::Accent);
        Label(Child(disc, "Text", {0, 0}, {100, 100}), UiPalette::BodySize + 8, true, UiPalette::TextDark)
            .SetText(std::to_string(page + 1));
        auto& text = Label(Child(row, "Text", {70, 0}, {width - 260, rowHeight - 20}), UiPalette::BodySize, false,
                           UiPalette::TextDark);
        // Has to follow Label, which centres its text.
        text.SetAlignment(Runtime::TextAlignment::Left);
        text.SetWordWrapping(true);
        text.SetAutoSize(true);
        text.SetFontSizeMin(UiPalette::LabelSize);
        text.SetFontSizeMax(UiPalette::BodySize);
        text.SetText(LocalizationManager::Localize(pageKeys[page]));
    }

    // Puts the button's lower edge 60 above the panel's foot, whatever the button's height.
    auto& closeObject = TopChild(panel, "CloseButton", 0, height - 60 - ButtonTemplates::Height / 2,
                                 {ButtonTemplates::Width, ButtonTemplates::Height});
    auto& closeButton = ButtonTemplates::BuildConfirmButton(closeObject);
    // Applied again after the builder has run, so the size used for the placement above holds
    // whatever the builder set.
    closeObject.GetTransform().SetSizeDelta({ButtonTemplates::Width, ButtonTemplates::Height});
    if (auto* caption = closeButton.Title.Get()) caption->SetText(LocalizationManager::Localize("Close"));
    if (auto* pressed = closeButton.Button.Get()) {
        GenericButtonAudio::BindTo(*pressed);
        // `close` is moved into this one subscription and is empty afterwards. In Build it holds a
        // bare pointer to the popup, which is also the owner, so the subscription must not outlast
        // that owner.
        pressed->OnClick().Subscribe(owner, std::move(close));
    }
}

}  // namespace Tarnwick::Spades::PagedTutorialTemplate
