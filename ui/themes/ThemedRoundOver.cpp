/*
 * Colours four lists of rows from four colour styles looked up in the theme system's current
 * theme. A theme change only triggers SetupRows, which can also be called by itself; it looks up
 * the four colours first and then paints each list whose colour was found.
 */
#include "ui/themes/ThemedRoundOver.h"

#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeScreenStyleObjects.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedRoundOver::OnThemeChanged(const ThemePtr& /*targetTheme*/) {
    if (!ValidateProperties()) return;
    SetupRows();
}

// Dereferences the four identifiers without checking them, so a direct caller must have them set,
// as ValidateProperties tests.
void ThemedRoundOver::SetupRows() {
    const ThemePtr theme = CurrentThemeSystem() ? CurrentThemeSystem()->CurrentTheme() : nullptr;
    if (!theme) return;
    // A colour the theme lacks leaves its rows as they are; the other lists are still coloured.
    const auto lookup = [&](const ThemeIdentifierPtr& identifier) -> std::shared_ptr<const ThemeColorSO> {
        try {
            // Unlike ApplyStyle, this adds no log line of its own: a missing key and an object of
            // another type both end as null.
            return theme->GetIdentifierObject<ThemeColorSO>(*identifier);
        } catch (const ThemeKeyNotFoundError&) {
            return nullptr;
        }
    };
    const auto playerRow = lookup(playerRowIdentifier);
    const auto playerRowHighlight = lookup(playerRowHighlightIdentifier);
    const auto opponentRow = lookup(opponentRowIdentifier);
    const auto opponentRowHighlight = lookup(opponentRowHighlightIdentifier);
    const auto paint = [](const std::shared_ptr<const ThemeColorSO>& color,
                          const std::vector<Runtime::Ref<Runtime::Image>>& images) {
        if (!color) return;
        for (const auto& image : images)
            color->SetImageColor(image.Get());
    };
    paint(playerRow, playerRows);
    paint(playerRowHighlight, playerRowsHighlight);
    paint(opponentRow, opponentRows);
    paint(opponentRowHighlight, opponentRowsHighlight);
}

}  // namespace Tarnwick::Spades
