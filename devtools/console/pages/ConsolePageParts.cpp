/*
 * Lays out console pages from nested rectangles. A page root takes bands hung from its top edge, a
 * band is split into cells by fractions of its width, and a control fills a cell. Callers stack
 * the bands themselves by passing each one's distance from the top, then give what is left below
 * to the remaining area. The controls are made by ConsoleControls, so this code only decides
 * placement and wiring.
 */
#include "devtools/console/pages/ConsolePageParts.h"

#include <utility>

#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades::ConsolePageParts {

void Page(Runtime::GameObject& root) { ConsoleControls::Panel(root); }

Runtime::GameObject& Band(Runtime::GameObject& page, const std::string& name, float fromTop, float height) {
    auto& band = Runtime::GameObject::Create(name, &page);
    auto& rect = band.GetTransform();
    // Both anchors lie on the page's top edge, so the width follows the page while the height
    // stays fixed. The size delta takes one Gap off each side: on a page 1000 wide the band is
    // 968.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({-2 * Gap, height});
    rect.SetAnchoredPosition({0, -fromTop});
    return band;
}

Runtime::GameObject& Cell(Runtime::GameObject& band, const std::string& name, float fromX, float toX) {
    auto& cell = Runtime::GameObject::Create(name, &band);
    auto& rect = cell.GetTransform();
    rect.SetAnchors({fromX, 0}, {toX, 1});
    // Half a Gap on each side leaves a full Gap of 16 between neighbouring cells.
    rect.SetOffsetMin({Gap / 2, 0});
    rect.SetOffsetMax({-Gap / 2, 0});
    return cell;
}

Runtime::Text& Caption(Runtime::GameObject& cell, const std::string& text, float size, bool centred, bool wrap) {
    return ConsoleControls::Caption(cell, text, size, false,
                                    centred ? Runtime::TextAlignment::Center : Runtime::TextAlignment::Left, wrap);
}

Runtime::Button& Button(Runtime::GameObject& cell, const std::string& caption, Runtime::Color color,
                        const Runtime::Component& owner, std::function<void()> onClick) {
    auto& button = ConsoleControls::Button(cell, caption, color);
    // An empty handler is not subscribed, because calling an empty std::function throws.
    if (onClick) button.OnClick().Subscribe(owner, std::move(onClick));
    return button;
}

Runtime::InputField& Input(Runtime::GameObject& cell, const std::string& placeholder) {
    return ConsoleControls::Field(cell, placeholder);
}

Runtime::Dropdown& Dropdown(Runtime::GameObject& cell) { return ConsoleControls::Dropdown(cell); }

Runtime::GameObject& Rest(Runtime::GameObject& page, const std::string& name, float fromTop) {
    auto& area = Runtime::GameObject::Create(name, &page);
    area.GetTransform().StretchToParent();
    area.GetTransform().SetOffsetMin({Gap, Gap});
    area.GetTransform().SetOffsetMax({-Gap, -fromTop});
    return area;
}

}  // namespace Tarnwick::Spades::ConsolePageParts
