#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "ui/buttons/StandardButtonStyle.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The game's confirmations, warnings and error messages: an icon, a title, a description and a row of
// styled buttons, all taken from the context it is shown with. The button that closed it is written
// back into that context for the close callback to read.
class GenericDialogPopup : public PopupBase {
public:
    static constexpr const char* PopupName = "Popup.GenericDialogPopup";

    static constexpr const char* IconNameKey = "poupIconName";
    static constexpr const char* TitleLocKeyKey = "popupTitleLocKey";
    static constexpr const char* TitleParametersKey = "popupTitleParameters";
    static constexpr const char* DescriptionLocKeyKey = "popupDescriptionLocKey";
    static constexpr const char* DescriptionParametersKey = "popupDescriptionParameters";
    static constexpr const char* ButtonsDefinitionsKey = "popupButtonsDefinitions";
    static constexpr const char* ButtonUsedToCloseKey = "popupButtonUsedToClose";
    // The icon name that asks for the layout without an icon.
    static constexpr const char* TextOnlyIconName = "textOnly";
    static constexpr const char* DefaultIconName = "iconSallowmere";

    // One button of the row.
    struct ButtonDefinition {
        StandardButtonStyle Style = StandardButtonStyle::Neutral;
        std::string TextLocKey;
        LocParameters TextParameters;
        // Runs when the button is pressed, before the dialog closes; may be empty.
        std::function<void()> Action;

        ButtonDefinition() = default;
        ButtonDefinition(StandardButtonStyle style, std::string textLocKey, std::function<void()> action = {},
                         LocParameters textParameters = {})
            : Style(style),
              TextLocKey(std::move(textLocKey)),
              TextParameters(std::move(textParameters)),
              Action(std::move(action)) {}

        // The same button on screen: actions cannot be compared, so only whether each has one counts.
        friend bool operator==(const ButtonDefinition& a, const ButtonDefinition& b) {
            return a.Style == b.Style && a.TextLocKey == b.TextLocKey && a.TextParameters == b.TextParameters &&
                   static_cast<bool>(a.Action) == static_cast<bool>(b.Action);
        }
    };
    using ButtonDefinitions = std::vector<ButtonDefinition>;

    // Builders of dialog contexts; every call makes a new dictionary.
    class ContextHelper {
    public:
        ContextHelper() = delete;

        // Writes all six keys, empty values included; an empty icon name becomes "iconSallowmere".
        static ContextPtr CreatePopupContext(const std::string& titleLocKey, const std::string& descriptionLocKey,
                                             const std::string& iconName = {}, LocParameters descriptionParams = {},
                                             LocParameters titleParams = {}, ButtonDefinitions buttons = {});
        // "Back" (Neutral, no action), then "Continue" (Confirm, runs confirmAction).
        static ContextPtr DefaultConfirmationDialogContext(const std::string& titleLocKey,
                                                           const std::string& descriptionLocKey,
                                                           const std::string& iconName,
                                                           std::function<void()> confirmAction,
                                                           LocParameters descriptionParams = {},
                                                           LocParameters titleParams = {});
        // "Close" (Neutral, no action).
        static ContextPtr DefaultAcknowledgeDialogContext(const std::string& titleLocKey,
                                                          const std::string& descriptionLocKey,
                                                          const std::string& iconName = {},
                                                          LocParameters descriptionParams = {},
                                                          LocParameters titleParams = {});
        // One Neutral button labelled `buttonLocId`, no action.
        static ContextPtr CustomAcknowledgeDialogContext(const std::string& titleLocKey,
                                                         const std::string& descriptionLocKey,
                                                         const std::string& iconName, const std::string& buttonLocId,
                                                         LocParameters descriptionParams = {},
                                                         LocParameters titleParams = {});
        static ContextPtr StandardRewardedVideoErrorContext();
        static ContextPtr StandardNetworkErrorContext();
    };

    // Template values.
    Runtime::Ref<Runtime::Text> headerText;
    Runtime::Ref<Runtime::Text> popupText;
    Runtime::Ref<Runtime::Image> popupImage;
    Runtime::Ref<Runtime::GameObject> popupContent;
    Runtime::Ref<Runtime::GameObject> buttonsContainer;
    Runtime::TemplateRegistry::Builder spacerTemplateEnd;
    Runtime::TemplateRegistry::Builder spacerTemplateMiddle;
    std::vector<Runtime::Ref<Runtime::GameObject>> textOnlySpacers;

protected:
    void ShowImpl() override;

private:
    void ApplyIcon(const std::string& iconName);
    void SpawnButtons(const ButtonDefinitions& buttons);
    void AddSpacer(const Runtime::TemplateRegistry::Builder& spacer, const char* name);
    void OnButtonPressed(const ButtonDefinition& definition);
};

}  // namespace Tarnwick::Spades
