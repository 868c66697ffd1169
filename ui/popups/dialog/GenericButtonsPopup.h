#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// A description over a list of plain buttons, each closing the popup and then running its own action.
// The developer tools use it; labels are shown as given, not localized.
class GenericButtonsPopup : public PopupBase {
public:
    static constexpr const char* PopupName = "Popup.GenericButtonsExamplePopup";
    static constexpr const char* keyDescription = "description";
    static constexpr const char* keyButtons = "buttons";

    struct ButtonInfo {
        std::string text;
        std::function<void()> onSelected;

        ButtonInfo() = default;
        ButtonInfo(std::string buttonText, std::function<void()> onButtonSelected)
            : text(std::move(buttonText)), onSelected(std::move(onButtonSelected)) {}

        // Actions cannot be compared: only whether each has one counts.
        friend bool operator==(const ButtonInfo& a, const ButtonInfo& b) {
            return a.text == b.text && static_cast<bool>(a.onSelected) == static_cast<bool>(b.onSelected);
        }
    };

    // Template values. The layout group may already hold buttons; they are reused first.
    Runtime::Ref<Runtime::Text> description;
    Runtime::TemplateRegistry::Builder templateButton;
    Runtime::Ref<Runtime::GameObject> buttonLayoutGroup;

protected:
    void ShowImpl() override;

private:
    Runtime::GameObject& AddButton();
};

}  // namespace Tarnwick::Spades
