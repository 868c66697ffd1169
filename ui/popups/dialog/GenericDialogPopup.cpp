/*
 * Builds the contexts that describe a dialog, and shows a dialog from such a context. The context
 * helpers store icon, title, description and buttons under fixed keys; ShowImpl reads them back
 * and fills the widgets that are set. SpawnButtons rebuilds the button row from templates chosen
 * by style and connects each button to OnButtonPressed. A press runs the button's action, records
 * the button in the context, plays the click sound and closes the dialog, in that order.
 */
#include "ui/popups/dialog/GenericDialogPopup.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/util/EnumNames.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/AudioSystem.h"
#include "ui/buttons/StandardizedButtonsRepository.h"

namespace Tarnwick::Spades {

namespace {

using ButtonDefinitions = GenericDialogPopup::ButtonDefinitions;

// The lookup's result is ignored on purpose: a text without parameters is normal, and it is then
// localized with an empty set.
LocParameters ParametersOf(const Context& context, const char* key) {
    LocParameters parameters;
    context.TryGetAs(key, parameters);
    return parameters;
}

}  // namespace

// ---- ContextHelper ----

ContextPtr GenericDialogPopup::ContextHelper::CreatePopupContext(const std::string& titleLocKey,
                                                                 const std::string& descriptionLocKey,
                                                                 const std::string& iconName,
                                                                 LocParameters descriptionParams,
                                                                 LocParameters titleParams, ButtonDefinitions buttons) {
    // The description parameters come before the title parameters in the argument list. Both have
    // the same type, so a swapped pair still compiles and puts the values into the wrong text.
    auto context = MakeContext();
    context->Set(IconNameKey, iconName.empty() ? std::string(DefaultIconName) : iconName);
    context->Set(TitleLocKeyKey, titleLocKey);
    context->Set(DescriptionLocKeyKey, descriptionLocKey);
    context->Set(TitleParametersKey, std::move(titleParams));
    context->Set(DescriptionParametersKey, std::move(descriptionParams));
    context->Set(ButtonsDefinitionsKey, std::move(buttons));
    return context;
}

ContextPtr GenericDialogPopup::ContextHelper::DefaultConfirmationDialogContext(
    const std::string& titleLocKey, const std::string& descriptionLocKey, const std::string& iconName,
    std::function<void()> confirmAction, LocParameters descriptionParams, LocParameters titleParams) {
    // The labels are localization keys, translated when the buttons are spawned. "Back" has no
    // action, so pressing it only records it as the button used and closes the dialog.
    ButtonDefinitions buttons{{StandardButtonStyle::Neutral, "Back"},
                              {StandardButtonStyle::Confirm, "Continue", std::move(confirmAction)}};
    return CreatePopupContext(titleLocKey, descriptionLocKey, iconName, std::move(descriptionParams),
                              std::move(titleParams), std::move(buttons));
}

ContextPtr GenericDialogPopup::ContextHelper::DefaultAcknowledgeDialogContext(const std::string& titleLocKey,
                                                                              const std::string& descriptionLocKey,
                                                                              const std::string& iconName,
                                                                              LocParameters descriptionParams,
                                                                              LocParameters titleParams) {
    return CustomAcknowledgeDialogContext(titleLocKey, descriptionLocKey, iconName, "Close",
                                          std::move(descriptionParams), std::move(titleParams));
}

ContextPtr GenericDialogPopup::ContextHelper::CustomAcknowledgeDialogContext(
    const std::string& titleLocKey, const std::string& descriptionLocKey, const std::string& iconName,
    const std::string& buttonLocId, LocParameters descriptionParams, LocParameters titleParams) {
    // The inner braces make one button and the outer ones the list, so the row has exactly one
    // entry.
    ButtonDefinitions buttons{{StandardButtonStyle::Neutral, buttonLocId}};
    return CreatePopupContext(titleLocKey, descriptionLocKey, iconName, std::move(descriptionParams),
                              std::move(titleParams), std::move(buttons));
}

ContextPtr GenericDialogPopup::ContextHelper::StandardRewardedVideoErrorContext() {
    return DefaultAcknowledgeDialogContext("error_title", "rewardedVideoError_message", "iconWarning");
}

ContextPtr GenericDialogPopup::ContextHelper::StandardNetworkErrorContext() {
    return DefaultAcknowledgeDialogContext("error_title", "networkError_message", "iconWarning");
}

// ---- The popup ----

void GenericDialogPopup::ShowImpl() {
    PopupBase::ShowImpl();
    // Stands in when there is no current context, so the code below needs no null checks: the
    // lookups find nothing and the button row is still rebuilt, without buttons.
    static const Context none;
    const ContextPtr shown = CurrentContext();
    const Context& context = shown ? *shown : none;

    std::string iconName;
    if (context.TryGetAs(IconNameKey, iconName)) {
        if (iconName == TextOnlyIconName) {
            // Everything under the content is hidden first and the wanted parts are switched on
            // afterwards. In the reverse order, spacers or text lying directly under the content
            // would be hidden again.
            if (auto* content = popupContent.Get())
                for (Runtime::GameObject* child : content->Children()) child->SetActive(false);
            for (const auto& spacer : textOnlySpacers)
                if (auto* object = spacer.Get()) object->SetActive(true);
            if (auto* text = popupText.Get()) text->GetGameObject().SetActive(true);
        } else {
            ApplyIcon(iconName);
        }
    }

    // A missing list stays empty and is still passed on, so buttons left in the container are
    // cleared even when the context defines none.
    ButtonDefinitions buttons;
    context.TryGetAs(ButtonsDefinitionsKey, buttons);
    SpawnButtons(buttons);

    std::string titleKey;
    // Without a title key the header keeps the text it already has; the description below follows
    // the same rule.
    if (context.TryGetAs(TitleLocKeyKey, titleKey) && headerText) {
        headerText->SetText(LocalizationManager::Localize(titleKey, ParametersOf(context, TitleParametersKey)));
    }
    std::string descriptionKey;
    if (context.TryGetAs(DescriptionLocKeyKey, descriptionKey) && popupText) {
        popupText->SetText(
            LocalizationManager::Localize(descriptionKey, ParametersOf(context, DescriptionParametersKey)));
    }
}

// Finds the sprite through the display data row named by the icon. If there is no game data, no
// row, or no display data of the expected type, the sprite stays null and the image is switched
// off.
void GenericDialogPopup::ApplyIcon(const std::string& iconName) {
    Runtime::Image* image = popupImage.Get();
    if (!image) return;
    std::shared_ptr<const Runtime::Sprite> sprite;
    if (auto gameData = GameSystems::TryGet<IGameData>()) {
        // A missing row is logged by the game data itself.
        if (auto row = gameData->GetData<EngineDisplayData>(iconName)) {
            if (auto display = row->scriptableObject.As<GenericDisplayData>()) sprite = display->icon;
        }
    } else {
        Runtime::PlatformLog::Error("GenericDialogPopup '" + GetGameObject().Name() + "': no game data to find the icon [" +
                                    iconName + "] in; the dialog shows none");
    }
    // Without a picture the icon's place stays empty rather than showing a blank white panel.
    image->SetEnabled(sprite != nullptr);
    // The move has to follow the null test above: a moved-from shared pointer is null, so moving
    // first would switch the image off for every icon.
    image->SetSprite(std::move(sprite));
}

// Lays out the row as end spacer, buttons with a middle spacer between neighbours, end spacer.
// Three buttons give: end, button, middle, button, middle, button, end.
void GenericDialogPopup::SpawnButtons(const ButtonDefinitions& buttons) {
    Runtime::GameObject* container = buttonsContainer.Get();
    if (!container) return;

    std::shared_ptr<const StandardizedButtonsRepository> repository;
    if (auto gameData = GameSystems::TryGet<IGameData>()) {
        auto rows = gameData->GetAllOfType<StandardizedButtonsRepository>();
        // Only the first repository is used, even if the game data holds several.
        if (!rows.empty()) repository = rows.front();
    }

    // Clearing first keeps a repeated show from adding a second row behind the old one.
    container->DestroyChildren();
    AddSpacer(spacerTemplateEnd, "SpacerEnd");
    // Logged once for the whole row and not thrown: the dialog still opens, with only its end
    // spacers. A dialog that asks for no buttons needs no repository and logs nothing.
    if (!buttons.empty() && !repository) {
        Runtime::PlatformLog::Error("GenericDialogPopup '" + GetGameObject().Name() +
                                    "': the game data holds no StandardizedButtonsRepository, so its " +
                                    std::to_string(buttons.size()) + " button(s) cannot be shown");
    }
    if (repository) {
        const Runtime::TemplateRegistry& templates = Runtime::AssetSystem::Current().Templates();
        bool first = true;
        for (const ButtonDefinition& definition : buttons) {
            if (!first) AddSpacer(spacerTemplateMiddle, "SpacerMiddle");
            first = false;
            const std::string& templateId = (*repository)[definition.Style];
            // Checked before instantiating, so no button object has to be taken back here, unlike
            // in the check below.
            if (templateId.empty()) {
                throw std::runtime_error("GenericDialogPopup: the button template of the style [" +
                                         Runtime::EnumToString(definition.Style) + "] is not set");
            }
            Runtime::GameObject& instance = templates.Instantiate(templateId, container);
            auto* wrapper = instance.GetComponent<CommonUtilities::ButtonWrapper>();
            if (!wrapper || !wrapper->Button) {
                // The instance was already created under the container; without this, a button
                // that has no handler would stay in the row after the throw.
                Runtime::Destroy(instance);
                throw std::logic_error("GenericDialogPopup: the button template [" + templateId +
                                       "] has no ButtonWrapper with a button at its root");
            }
            // The label is optional, while the button itself is required: a template without a
            // title is accepted and its text skipped.
            if (wrapper->Title) {
                wrapper->Title->SetText(LocalizationManager::Localize(definition.TextLocKey, definition.TextParameters));
            }
            // Bound to the dialog: a press that reaches the button after the dialog is gone does nothing.
            wrapper->Button->OnClick().Subscribe(*this, [this, definition] { OnButtonPressed(definition); });
        }
    }
    AddSpacer(spacerTemplateEnd, "SpacerEnd");
}

void GenericDialogPopup::AddSpacer(const Runtime::TemplateRegistry::Builder& spacer, const char* name) {
    // An unset builder means the layout has no such spacer, so no empty object is added in its
    // place.
    if (!spacer) return;
    Runtime::GameObject& object = Runtime::GameObject::Create(name, buttonsContainer.Get());
    try {
        spacer(object);
    } catch (...) {
        // Takes the half-built spacer out of the row before the exception goes on to the caller.
        Runtime::Destroy(object);
        throw;
    }
}

void GenericDialogPopup::OnButtonPressed(const ButtonDefinition& definition) {
    // One press closes the dialog: a second button pressed while it plays its hide is ignored, so no
    // action runs twice and the outcome the close callbacks saw stays the one written.
    if (IsDestroyed() || IsClosing()) return;
    // Taken before the action runs, because afterwards `this` may no longer exist and only the
    // reference can tell.
    const Runtime::Ref<GenericDialogPopup> self(this);
    // Runs while the dialog is still open, the reverse of the order in GenericButtonsPopup. An
    // action that throws skips the record, the sound and the close below.
    if (definition.Action) definition.Action();
    // The action may have taken the dialog down (a scene change, a window replacing it).
    if (!self) return;
    // Written before the close, so a close callback that reads this key finds the button already
    // there.
    if (const ContextPtr context = CurrentContext()) context->Set(ButtonUsedToCloseKey, definition);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.popupButtonClick, false);
    // Comes last, so nothing here uses the dialog once it has begun to close.
    CloseAsVoid();
}

}  // namespace Tarnwick::Spades
