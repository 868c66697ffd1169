#include "app/launch/DebugConsoleSetup.h"

#include "devtools/console/DebugButton.h"
#include "devtools/console/DebugConsoleTouchSummoner.h"
#include "foundation/core/DebugManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "table/scene/GameTableScene.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::SceneManagement::Loading {

DebugConsoleSetup DebugConsoleSetup::Build(const Spades::GameTableScene& table) {
    DebugConsoleSetup setup;
    if (!DebugManager::IsDebug() || !table.root) return setup;
    setup.summoner = &Runtime::GameObject::Create("DebugConsoleTouchSummoner").AddComponent<Spades::DebugConsoleTouchSummoner>();

    // Small and out of the way: the top-left corner under the team panel, beside the partner's cards,
    // on a canvas of its own over the table and its bidding screen but under every window and popup.
    auto& layer = Runtime::GameObject::Create("DebugButtonLayer", table.root);
    layer.GetTransform().StretchToParent();
    auto& canvas = layer.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("VFX");
    canvas.SetSortingOrder(100);
    auto& object = Runtime::GameObject::Create("DebugButton", &layer);
    object.GetTransform().SetAnchors({0, 1}, {0, 1});
    object.GetTransform().SetPivot({0, 1});
    object.GetTransform().SetAnchoredPosition({16, -190});
    object.GetTransform().SetSizeDelta({84, 84});
    Spades::TemplateParts::RoundButton(object, 84, Runtime::Color(0.15f, 0.2f, 0.22f, 0.75f), "D",
                                       Spades::UiPalette::Accent);
    setup.button = &object.AddComponent<Spades::DebugButton>();
    return setup;
}

}  // namespace Tarnwick::SceneManagement::Loading
