/*
 * Builds the tab button's object tree in code and registers the builder under `TabButtonId`. The
 * root carries the layout size, image, button and tab component, and one child carries the
 * caption. The `TabButton` used here is the one from `ui/tabs/themed`, not the class of that name
 * in `ui/tabs/panels`.
 */
#include "ui/tabs/TabTemplates.h"

#include <string>

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/tabs/themed/TabButton.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace Tarnwick::Spades::TabTemplates {

void BuildTabButton(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({TabButtonWidth, TabButtonHeight});
    auto& layout = root.AddComponent<Runtime::LayoutElement>();
    // The same size as the rectangle's own, given again as the preferred size for a layout group
    // that places the tab.
    layout.SetPreferredSize(TabButtonWidth, TabButtonHeight);
    layout.SetFlexibleWidth(1);

    // The theme paints the tab; until it does, a plain dark panel.
    auto& image = root.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(UiPalette::ButtonRadius));
    image.SetColor(UiPalette::PanelDark);
    auto& button = root.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&image);

    // The caption needs an object of its own so that its text can stretch over the tab's image.
    auto& caption = Runtime::GameObject::Create("Caption", &root);
    caption.GetTransform().StretchToParent();
    auto& text = caption.AddComponent<Runtime::Text>();
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetColor(UiPalette::TextLight);
    text.SetFontSize(48.0f);
    text.SetWordWrapping(false);

    // Comes last because it is handed references to the parts built above; a part added to this
    // template for the tab to use must be created before this point and assigned here.
    auto& tab = root.AddComponent<TabButton>();
    tab.themeObjectIdentifier = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::ProfileTab);
    tab.tabTransform = Runtime::Ref<Runtime::GameObject>(&root);
    tab.buttonTextTransform = Runtime::Ref<Runtime::GameObject>(&caption);
    tab.tabButton = Runtime::Ref<Runtime::Button>(&button);
    tab.tabButtonImage = Runtime::Ref<Runtime::Image>(&image);
    tab.buttonText = Runtime::Ref<Runtime::Text>(&text);
}

void RegisterTabTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(std::string(TabButtonId), BuildTabButton);
}

}  // namespace Tarnwick::Spades::TabTemplates
