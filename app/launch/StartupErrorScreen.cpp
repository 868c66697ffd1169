/*
 * Builds a full-screen error page from code alone: a canvas with its own scaler, a stretched dark
 * background and three centred lines of text, of which only the middle one varies with the
 * caller's reason.
 */
#include "app/launch/StartupErrorScreen.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/screen/ScreenFit.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::SceneManagement::Loading {

namespace {

Runtime::Text& AddLine(Runtime::GameObject& parent, const char* name, float y, float height, float size) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetAnchoredPosition({0, y});
    object.GetTransform().SetSizeDelta({940, height});
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetColor(Spades::UiPalette::TextLight);
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

void StartupErrorScreen::Show(const std::string& reason) {
    auto& root = Runtime::GameObject::Create("StartupErrorScreen");
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    canvas.SetSortingOrder(SortingOrder);
    Spades::ScreenFit::AddScaler(root);

    auto& background = Runtime::GameObject::Create("Background", &root);
    // Made before the lines so that, as the earlier sibling, it lies behind them.
    background.GetTransform().StretchToParent();
    background.AddComponent<Runtime::Image>().SetColor(Spades::UiPalette::PanelDark);

    // Position and height must change together: with centred pivots the title spans 100 to 220,
    // the reason -180 to 100 and the hint -320 to -200, so a taller reason box would run into the
    // title.
    AddLine(root, "Title", 160, 120, Spades::UiPalette::TitleSize).SetText("The game could not start");
    AddLine(root, "Reason", -40, 280, Spades::UiPalette::BodySize).SetText(reason);
    AddLine(root, "Hint", -260, 120, Spades::UiPalette::LabelSize)
        .SetText("Your progress is safe. Close the game and start it again; the log says more.");
}

}  // namespace Tarnwick::SceneManagement::Loading
