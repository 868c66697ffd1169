/*
 * Builds the review popup's object tree in code and registers the builder under the popup's id.
 * The root gets the fade effects and the popup component, and a panel holds the title, the
 * description and two buttons. Each part is handed to the popup as a reference, through which the
 * popup changes the texts as its state moves on.
 */
#include "meta/review/ReviewTemplates.h"

#include "meta/review/ReviewMePopup.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

ReviewMePopup& ReviewTemplates::BuildReviewMePopup(Runtime::GameObject& root) {
    using TemplateParts::Child;
    using TemplateParts::Label;
    root.GetTransform().StretchToParent();
    // Added before the popup so that the reference to it can be filled in as soon as the popup
    // exists.
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<ReviewMePopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup.promptLocIds = {"reviewMe_promptTitle", "reviewMe_promptDescription", "reviewMe_promptYes", "reviewMe_promptNo"};
    popup.happyLocIds = {"reviewMe_happyTitle", "reviewMe_happyDescription", "reviewMe_happyRate", "reviewMe_notNow"};
    // The happy and sad steps share one id for the negative button, so a change to that text shows
    // in both.
    popup.sadLocIds = {"reviewMe_sadTitle", "reviewMe_sadDescription", "reviewMe_sadSurvey", "reviewMe_notNow"};

    constexpr float width = 900, height = 760;
    auto& panel = Child(root, "Panel", {0, 0}, {width, height});
    TemplateParts::Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
    // With a height of 760 the title sits at y = 380 - 110 = 270 and is 800 wide.
    auto& title = Label(Child(panel, "Title", {0, height / 2 - 110}, {width - 100, 120}), UiPalette::TitleSize, true,
                        UiPalette::TextDark);
    // The font size may shrink to 40, so a longer translation has room to fit the fixed box.
    title.SetAutoSize(true);
    title.SetFontSizeMin(40);
    title.SetFontSizeMax(UiPalette::TitleSize);
    popup.titleText = Runtime::Ref<Runtime::Text>(&title);
    auto& description = Label(Child(panel, "Description", {0, 20}, {width - 120, 280}), UiPalette::BodySize, false,
                              UiPalette::TextDark);
    description.SetWordWrapping(true);
    description.SetAutoSize(true);
    description.SetFontSizeMin(UiPalette::LabelSize);
    description.SetFontSizeMax(UiPalette::BodySize);
    popup.descriptionText = Runtime::Ref<Runtime::Text>(&description);

    // The click handlers outlive this function, so they copy this pointer instead of capturing the
    // locals by reference.
    ReviewMePopup* review = &popup;
    // Leaves 120 of the width for gaps: (900 - 120) / 2 = 390 for each button.
    const float buttonWidth = (width - 120) / 2;
    const auto button = [&](const char* name, float x, bool positive) {
        // The y value puts the button's lower edge 60 above the panel's, whatever the button
        // height is.
        auto& object = Child(panel, name, {x, -height / 2 + 60 + ButtonTemplates::Height / 2},
                             {buttonWidth, ButtonTemplates::Height});
        auto& wrapper = positive ? ButtonTemplates::BuildConfirmButton(object) : ButtonTemplates::BuildNeutralButton(object);
        // Set again after the builder has run, so both buttons end up with the width worked out
        // here whichever builder made them.
        object.GetTransform().SetSizeDelta({buttonWidth, ButtonTemplates::Height});
        if (Runtime::Button* pressed = wrapper.Button.Get()) {
            GenericButtonAudio::BindTo(*pressed);
            pressed->OnClick().Subscribe(popup, [review, positive] {
                if (positive)
                    review->PositiveButtonPressed();
                else
                    review->NegativeButtonPressed();
            });
        }
        (positive ? popup.positiveButtonText : popup.negativeButtonText) = wrapper.Title;
    };
    // The centres lie at -215 and 215. At 390 wide, the buttons reach from 20 to 410 on either
    // side, which leaves 40 between them and 40 to each panel edge.
    button("NegativeButton", -(buttonWidth / 2 + 20), false);
    button("PositiveButton", buttonWidth / 2 + 20, true);
    return popup;
}

void ReviewTemplates::Register(Runtime::TemplateRegistry& registry) {
    // The lambda drops the popup reference that the builder returns, as the registry is given only
    // a function to run on a root object.
    registry.Register(PopupId, [](Runtime::GameObject& root) { BuildReviewMePopup(root); });
}

}  // namespace Tarnwick::Spades
