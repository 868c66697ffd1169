#pragma once

#include <vector>

#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Tarnwick::Spades {

// Colours the rows of the round-over table from four ThemeColorSO of the theme system's current theme
// (the player's team, the opponents, each with its highlight).
class ThemedRoundOver : public ThemeSystem::ThemedComponentBase {
public:
    std::vector<Runtime::Ref<Runtime::Image>> playerRows;
    std::vector<Runtime::Ref<Runtime::Image>> playerRowsHighlight;
    std::vector<Runtime::Ref<Runtime::Image>> opponentRows;
    std::vector<Runtime::Ref<Runtime::Image>> opponentRowsHighlight;
    ThemeSystem::ThemeIdentifierPtr playerRowIdentifier;
    ThemeSystem::ThemeIdentifierPtr playerRowHighlightIdentifier;
    ThemeSystem::ThemeIdentifierPtr opponentRowIdentifier;
    ThemeSystem::ThemeIdentifierPtr opponentRowHighlightIdentifier;

    bool ValidateProperties() const {
        return CurrentThemeSystem() && playerRowIdentifier && playerRowHighlightIdentifier && opponentRowIdentifier &&
               opponentRowHighlightIdentifier;
    }
    // Ignores the theme it is given: the rows follow the theme system's current theme.
    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
    void SetupRows();
};

}  // namespace Tarnwick::Spades
