/*
 * Picks and paints a scoreboard's background for the current theme. InitializeScoreBoard,
 * SetBidMet and OnThemeChanged all end in Paint, and the two flags decide which identifier a
 * repaint uses.
 */
#include "dailydeal/table/ScoreBoardWidgetBase.h"

#include "hud/widgets/WidgetTheme.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Image.h"
#include "ui/themes/ThemeService.h"

namespace Tarnwick::Spades {

void ScoreBoardWidgetBase::InitializeScoreBoard(bool playerTeam) {
    // Both flags are set before the repaint, because Recolor reads them to choose the background.
    isPlayerTeam = playerTeam;
    isBidMet = false;
    SetTeamColor();
}

void ScoreBoardWidgetBase::SetTeamColor() { Recolor(CurrentTheme()); }

void ScoreBoardWidgetBase::SetBidMet() {
    Paint(CurrentTheme(), bidMetBackground);
    // From here on Recolor chooses the bid-met background for either team, until
    // InitializeScoreBoard clears the flag.
    isBidMet = true;
}

void ScoreBoardWidgetBase::PulsateWidget() {
    if (Runtime::RectTransform* target = widgetTransform.Get())
        Runtime::Tweens::PunchScale(*target, {0.1f, 0.1f, 0.1f}, resizeDuration, {.vibrato = 5, .elasticity = 1});
}

void ScoreBoardWidgetBase::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    // A theme change that arrives before the template has filled in all three identifiers is
    // skipped.
    if (playerBackground && opponentBackground && bidMetBackground) Recolor(targetTheme);
}

ThemeSystem::ThemePtr ScoreBoardWidgetBase::CurrentTheme() const {
    return _themeService ? _themeService->CurrentTheme() : nullptr;
}

// The bid-met look outlasts every repaint.
void ScoreBoardWidgetBase::Recolor(const ThemeSystem::ThemePtr& theme) {
    Paint(theme, isBidMet ? bidMetBackground : (isPlayerTeam ? playerBackground : opponentBackground));
}

void ScoreBoardWidgetBase::Paint(const ThemeSystem::ThemePtr& theme, const ThemeSystem::ThemeIdentifierPtr& identifier) {
    Runtime::Image* background = widgetBackground.Get();
    // With no theme service CurrentTheme gives null, and the image keeps the colour it was built
    // with.
    if (!identifier || !background || !theme) return;
    WidgetTheme::PaintBackground(*theme, *identifier, *background, GetGameObject().Name());
}

}  // namespace Tarnwick::Spades
