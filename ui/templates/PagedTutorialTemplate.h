#pragma once

#include <functional>
#include <span>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/effects/PopupTransitionEffects.h"

namespace Tarnwick::Spades::PagedTutorialTemplate {

// A light panel on the reference canvas with the title, the numbered pages (each number in a gold disc,
// its text beside it) and a Close button at its foot that runs `close`. `owner` bounds the button's
// subscription.
void BuildPanel(Runtime::GameObject& root, const Runtime::Component& owner, const char* titleKey,
                std::span<const char* const> pageKeys, std::function<void()> close);

// A tutorial popup of class `Popup` (one with a ClosePopup()) that fades in and out over the panel.
template <class Popup>
Popup& Build(Runtime::GameObject& root, const char* titleKey, std::span<const char* const> pageKeys) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<Popup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    Popup* shown = &popup;
    BuildPanel(root, popup, titleKey, pageKeys, [shown] { shown->ClosePopup(); });
    return popup;
}

}  // namespace Tarnwick::Spades::PagedTutorialTemplate
