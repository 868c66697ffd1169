#pragma once

#include <string>
#include <string_view>

#include "runtime/scene/Ref.h"
#include "ui/screen/ScreenFit.h"

namespace Runtime {
class Button;
class GameObject;
class Image;
class TemplateRegistry;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class ActionBarButtonsController;
class ActionBarIcon;

// What BuildButtonFrame made: the parts a button's own template wires its behaviour to.
struct ActionBarButtonFrame {
    Runtime::GameObject* root = nullptr;      // the widget root, sized ButtonWidth x ButtonHeight
    Runtime::Ref<Runtime::Button> button;     // the clickable part (covers the frame)
    Runtime::Ref<Runtime::Image> iconImage;   // the icon (a glyph or shape sprite)
    Runtime::Ref<Runtime::Text> label;        // the localized caption under the icon
    ActionBarIcon* icon = nullptr;            // on the root, wired to the three above
};

// The action bar under the table, its buttons' shared look, the games bar above it and the games bar's
// cross-promotion buttons, on the 1080 x 1920 reference canvas.
class ActionBarTemplates {
public:
    static constexpr const char* BarId = "Widget.ActionBar";
    static constexpr const char* GamesButtonId = "Widget.ActionBarButton.Games";
    static constexpr const char* TiersButtonId = "Widget.ActionBarButton.Tiers";
    static constexpr const char* RingsButtonId = "Widget.ActionBarButton.Rings";
    static constexpr const char* CrossPromoGameId = "Widget.CrossPromoGame";

    static constexpr const char* GamesLabelKey = "actionBar_games";
    static constexpr const char* TiersLabelKey = "actionBar_tiers";
    static constexpr const char* RingsLabelKey = "actionBar_rings";

    static constexpr float BarHeight = ScreenFit::ActionBarHeight;  // the strip the table keeps for it
    static constexpr float ButtonWidth = 196;
    static constexpr float ButtonHeight = 150;
    static constexpr float GamesBarHeight = 190;
    static constexpr float CrossPromoButtonWidth = 300;
    static constexpr float CrossPromoButtonHeight = 160;

    // One action-bar button in the shared look: a dark rounded panel, the icon above a 34-size caption.
    // `glyph` names the icon's shape: "games", "tiers", "rings", "calendar", "goals", "newgame",
    // "leagues" or "padlock"; any other name draws a plain disc. `labelKey` is the localization key of
    // the caption. The icon's locked look is the padlock with the caption at 40% alpha.
    static ActionBarButtonFrame BuildButtonFrame(Runtime::GameObject& root, std::string_view glyph,
                                                 std::string labelKey);
    // Registers the bar's own templates (Games, Tiers, Rings, the cross-promo widgets, the bar itself).
    static void Register(Runtime::TemplateRegistry& registry);
    // Builds the whole bar (button container along the bottom edge of the portrait column and the
    // hidden games bar above it, with ActionBarButtonsController and GamesBarCrossPromoController) under
    // `canvasRoot`, a full-screen rect of the table's canvas; returns the controller.
    static ActionBarButtonsController& BuildActionBar(Runtime::GameObject& canvasRoot);
};

}  // namespace Tarnwick::Spades
