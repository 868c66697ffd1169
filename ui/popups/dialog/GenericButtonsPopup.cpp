/*
 * Fills a popup from its context: the description text, then one child of the layout group per
 * entry. Children already there are reused in order, missing ones are built by the template, and
 * surplus ones are destroyed. Each press handler closes the popup before it runs the entry's
 * action.
 */
#include "ui/popups/dialog/GenericButtonsPopup.h"

#include <utility>

#include "foundation/core/Context.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void GenericButtonsPopup::ShowImpl() {
    PopupBase::ShowImpl();
    const ContextPtr context = CurrentContext();
    std::string text;
    if (context && context->TryGetAs(keyDescription, text) && description) description->SetText(text);

    Runtime::GameObject* group = buttonLayoutGroup.Get();
    if (!group || !context) return;
    // Copied before any AddButton call, so the indexes keep meaning the original children: with 2
    // children and 3 entries, entries 0 and 1 reuse them and entry 2 gets a new object.
    const std::vector<Runtime::GameObject*> existing = group->Children();
    std::vector<ButtonInfo> entries;
    if (!context->TryGetAs(keyButtons, entries)) return;

    for (std::size_t i = 0; i < entries.size(); ++i) {
        Runtime::GameObject& object = i < existing.size() ? *existing[i] : AddButton();
        if (auto* button = object.GetComponentInChildren<Runtime::Button>(true)) {
            // A reused button may still carry handlers from an earlier show, which would run
            // beside the new one.
            button->OnClick().Clear();
            // The action is copied out before the close: closing may destroy the popup and its buttons.
            button->OnClick().Subscribe(*this, [this, action = entries[i].onSelected] {
                if (IsDestroyed() || IsClosing()) return;
                const std::function<void()> selected = action;
                CloseAsVoid();
                if (selected) selected();
            });
        }
        if (auto* label = object.GetComponentInChildren<Runtime::Text>(true)) label->SetText(entries[i].text);
    }
    for (std::size_t i = entries.size(); i < existing.size(); ++i) Runtime::Destroy(*existing[i]);
}

Runtime::GameObject& GenericButtonsPopup::AddButton() {
    Runtime::GameObject& object = Runtime::GameObject::Create("Button", buttonLayoutGroup.Get());
    try {
        if (templateButton) templateButton(object);
    } catch (...) {
        Runtime::Destroy(object);
        throw;
    }
    return object;
}

}  // namespace Tarnwick::Spades
