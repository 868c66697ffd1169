#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class UsernameSelectionPopup;

// The username popup on the 1080 x 1920 reference canvas: a light panel with the title, a line on what
// the name is for, the name field, the error line under it (hidden until a name is refused), the
// confirm button and a round close button on the panel's corner.
class UsernameTemplates {
public:
    static constexpr const char* PopupId = "Popup.UsernameSelection";

    static constexpr const char* TitleKey = "username_title";
    static constexpr const char* PromptKey = "username_prompt";
    static constexpr const char* PlaceholderKey = "username_placeholder";
    static constexpr const char* ConfirmKey = "username_confirm";
    static constexpr const char* ShortNameKey = "username_error_short";
    static constexpr const char* LongNameKey = "username_error_long";
    static constexpr const char* BadNameKey = "username_error_profane";

    static constexpr float PanelWidth = 920;
    static constexpr float PanelHeight = 860;
    // Room for a name one character too long, so the player sees the long-name message rather than a
    // field that stops taking letters.
    static constexpr int CharacterLimit = 24;

    static void Register(Runtime::TemplateRegistry& registry);
    static UsernameSelectionPopup& Build(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
