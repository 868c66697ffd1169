#pragma once

#include "runtime/scene/Ref.h"
#include "ui/markers/RectRef.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class Image;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick::Spades {

// A scoreboard coloured by the current theme: the player team's or the opponents' background, or the
// bid-met one once the team has met its bid, which a theme change keeps. Main thread.
class ScoreBoardWidgetBase : public ThemeSystem::ThemedComponentBase {
public:
    // Template values.
    ThemeSystem::ThemeIdentifierPtr playerBackground;
    ThemeSystem::ThemeIdentifierPtr opponentBackground;
    ThemeSystem::ThemeIdentifierPtr bidMetBackground;
    float resizeDuration = 0.2f;
    RectRef widgetTransform;
    Runtime::Ref<Runtime::Image> widgetBackground;

    bool isPlayerTeam = false;
    bool isBidMet = false;

    void InitializeScoreBoard(bool playerTeam);
    void SetTeamColor();
    void SetBidMet();
    // A short elastic pulse of the board's scale.
    void PulsateWidget();

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

private:
    ThemeSystem::ThemePtr CurrentTheme() const;
    void Recolor(const ThemeSystem::ThemePtr& theme);
    void Paint(const ThemeSystem::ThemePtr& theme, const ThemeSystem::ThemeIdentifierPtr& identifier);
};

}  // namespace Tarnwick::Spades
