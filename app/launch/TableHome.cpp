#include "app/launch/TableHome.h"

#include <optional>

#include "meta/actionbar/ActionBarButtonsController.h"
#include "meta/actionbar/ActionBarTemplates.h"
#include "meta/settings/SettingsTemplates.h"
#include "meta/xp/XPTrayTemplates.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "services/analytics/ActionBarAnalyticsInteraction.h"
#include "table/scene/GameTableScene.h"

namespace Tarnwick::SceneManagement::Loading {

namespace {

using Buttons = Spades::ActionBarButtonsController::ActionBarButtons;
using Tapped = Spades::ActionBarAnalyticsInteraction::ButtonName;

// The name a button's taps are reported under; the Tiers button has none.
std::optional<Tapped> AnalyticsName(Buttons button) {
    switch (button) {
        case Buttons::Games: return Tapped::games;
        case Buttons::Goals: return Tapped::goals;
        case Buttons::NewGame: return Tapped::newGame;
        case Buttons::Rings: return Tapped::rings;
        case Buttons::Leagues: return Tapped::league;
        case Buttons::Calendar: return Tapped::calendar;
        case Buttons::Tiers: return std::nullopt;
    }
    return std::nullopt;
}

// Each tap is reported after the button's own handler has run: the reporter listens to the button's
// clicks from its Start, after the button's component subscribed as it woke.
void ReportTaps(Buttons button, Runtime::GameObject& widget) {
    const auto name = AnalyticsName(button);
    auto* click = widget.GetComponentInChildren<Runtime::Button>(true);
    if (!name || click == nullptr) return;
    click->GetGameObject().AddComponent<Spades::ActionBarAnalyticsInteraction>(*name);
}

}  // namespace

TableHome TableHome::Build(const Spades::GameTableScene& table) {
    Runtime::SceneManager::AwakeDeferral deferral;
    TableHome home;
    // Over the windows the bar opens, so that the button that opened one closes it again and another
    // switches to its own; under the standard popups, which take the whole screen. The games bar, when
    // it is up, covers the cards it rises over.
    auto& layer = Runtime::GameObject::Create("ActionBarLayer", table.hudLayer);
    layer.GetTransform().StretchToParent();
    auto& canvas = layer.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("WindowVFX");
    home.actionBar = &Spades::ActionBarTemplates::BuildActionBar(layer);
    home.actionBar->onButtonCreated = &ReportTaps;
    home.experienceTray = &Spades::XPTrayTemplates::BuildTray(*table.hudLayer);
    // Beside the played-cards button over the right end of the hand, where no seat, bid bubble, team
    // panel or trick reaches; it stands on the hand's edge on any screen shape.
    auto& settings = Runtime::GameObject::Create("SettingsButton", table.hudLayer);
    Spades::SettingsTemplates::BuildSettingsButton(settings);
    settings.GetTransform().SetAnchors({1, 0}, {1, 0});
    settings.GetTransform().SetAnchoredPosition({-240, 620});
    return home;
}

}  // namespace Tarnwick::SceneManagement::Loading
