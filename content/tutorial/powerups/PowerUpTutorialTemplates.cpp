/*
 * Registers three builders by id and assembles each tutorial view in code on the root object it is
 * given. The two builders with a toast follow one order: lay out the objects, set up the toast,
 * initialise it with its text, then add the tutorial component and hand it the toast. The Hot Hand
 * builder adds only the component, which works with objects supplied later.
 */
#include "content/tutorial/powerups/PowerUpTutorialTemplates.h"

#include <string>

#include "content/tutorial/powerups/ChangeBidPowerUpTutorial.h"
#include "content/tutorial/powerups/HotHandTutorial.h"
#include "content/tutorial/powerups/SuperSpadesTutorial.h"
#include "hud/powerups/ChangeBidTemplates.h"
#include "hud/powerups/PowerUpTemplates.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/style/UiPalette.h"
#include "ui/toasts/GenericToastPopup.h"
#include "ui/toasts/ToastTemplates.h"

namespace Tarnwick::Spades {

namespace {

// Where the Super Spade toast stands against the button (which stands right of the table's middle):
// above it, and moved left so that the whole toast stays on the portrait column.
constexpr float SuperSpadeToastX = -190;
constexpr float SuperSpadeToastGap = 40;

ContextPtr TextContext(const char* key) {
    return MakeContext({{std::string(GenericToastPopup::TextKey), LocalizationManager::Localize(key)},
                        {std::string(GenericToastPopup::TextLocKey), std::string(key)}});
}

}  // namespace

void PowerUpTutorialTemplates::Register(Runtime::TemplateRegistry& registry) {
    // The lambdas drop the reference each builder returns; code that calls a builder directly can
    // use it to reach the tutorial.
    registry.Register(ChangeBidId, [](Runtime::GameObject& root) { BuildChangeBid(root); });
    registry.Register(HotHandId, [](Runtime::GameObject& root) { BuildHotHand(root); });
    registry.Register(SuperSpadeId, [](Runtime::GameObject& root) { BuildSuperSpade(root); });
}

ChangeBidPowerUpTutorial& PowerUpTutorialTemplates::BuildChangeBid(Runtime::GameObject& root) {
    // The widget's bubble, as its template draws it, becomes the content of a toast on the view.
    auto& bubble = Runtime::GameObject::Create("Bubble", &root);
    ChangeBidTemplates::BuildTutorial(bubble);
    auto& rect = root.GetTransform();
    // The bubble's size and offset move up to the root, and the bubble's own offset is then zeroed
    // so that it does not count twice. For example, a bubble drawn at (100, 50) leaves the root at
    // (100, 50) and itself at (0, 0).
    rect.SetSizeDelta(bubble.GetTransform().SizeDelta());
    rect.SetAnchoredPosition(bubble.GetTransform().AnchoredPosition());
    bubble.GetTransform().SetAnchoredPosition({0, 0});

    auto& group = root.AddComponent<Runtime::CanvasGroup>();
    // With zero alpha and an inactive bubble the view starts unseen, and the group keeps it from
    // taking input meant for what lies behind.
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    bubble.SetActive(false);

    auto& toast = root.AddComponent<GenericToastPopup>();
    toast.SetCanvasGroup(&group);
    toast.SetPopupContent(&bubble);
    toast.SetRectObject(&root);
    // The text child is optional: without it the toast is simply given no body element.
    if (Runtime::GameObject* text = bubble.FindChild("Text")) toast.SetBodyTextElement(text->GetComponent<Runtime::Text>());
    toast.InitializeView(TextContext(ChangeBidTemplates::TutorialKey));

    auto& tutorial = root.AddComponent<ChangeBidPowerUpTutorial>();
    tutorial._toastPopupController = &toast;
    return tutorial;
}

HotHandTutorial& PowerUpTutorialTemplates::BuildHotHand(Runtime::GameObject& root) {
    // Whoever creates this view must still call `InjectDependencies` on the tutorial before its
    // highlight delay runs out.
    return root.AddComponent<HotHandTutorial>();
}

SuperSpadesTutorial& PowerUpTutorialTemplates::BuildSuperSpade(Runtime::GameObject& root) {
    // The root takes the button's size, so the toast's offsets below can be worked out from the
    // button's edges.
    root.GetTransform().SetSizeDelta({PowerUpTemplates::ButtonWidth, PowerUpTemplates::ButtonHeight});
    auto& toast = ToastTemplates::CreateToast(root);
    toast.GetTransform().SetSizeDelta({SuperSpadeToastWidth, SuperSpadeToastHeight});
    // With centred anchors and pivot, half the toast's height is 105, so its centre lies 40 + 105
    // = 145 above the button's top edge and its lower edge 40 above it. Sideways, a width of 600
    // centred on -190 reaches from -490 to 110.
    toast.GetTransform().SetAnchoredPosition(
        {SuperSpadeToastX, PowerUpTemplates::ButtonHeight / 2 + SuperSpadeToastGap + SuperSpadeToastHeight / 2});
    if (Runtime::Text* body = toast.BodyTextElement()) {
        // French runs longer: the text shrinks to its box rather than spill out of it.
        body->SetAutoSize(true);
        body->SetFontSizeMin(30);
        body->SetFontSizeMax(UiPalette::BodySize);
        body->SetFontStyle(Runtime::FontStyle::Bold);
    }
    // Only the text is given here; the resting position follows when the tutorial's `Awake` calls
    // `PlaceToast`.
    toast.InitializeView(TextContext(SuperSpadeTextKey));

    auto& tutorial = root.AddComponent<SuperSpadesTutorial>();
    tutorial._toastPopupController = &toast;
    return tutorial;
}

}  // namespace Tarnwick::Spades
