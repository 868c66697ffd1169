#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class ChangeBidPopup;
class ChangeBidWidgetController;

// The looks of the Change Bid offers on the 1080 x 1920 reference canvas: the widget that slides onto the
// table between the trick and the player's hand, the round-end popup, and the tutorial's bubble over the
// widget. The builders set every template field, so the components wake with them.
class ChangeBidTemplates {
public:
    static constexpr const char* WidgetId = "PowerUps.ChangeBidWidget";
    static constexpr const char* PopupId = "Popup.ChangeBidPopup";
    static constexpr const char* TutorialId = "PowerUps.Tutorial.ChangeBid";

    // The texts: the widget's button (the tricks as {0}), the popup's captions, button and footer, its
    // body (the tricks and the points saved), and the tutorial's bubble. The title is the item's name.
    static constexpr const char* TitleKey = "changeBid.displayName";
    static constexpr const char* WidgetButtonKey = "changeBidWidget_button";
    static constexpr const char* PointsCaptionKey = "changeBidPopup_pointsCaption";
    static constexpr const char* TricksCaptionKey = "changeBidPopup_tricksCaption";
    static constexpr const char* BodyKey = "changeBidPopup_body";
    static constexpr const char* PopupButtonKey = "changeBidPopup_button";
    static constexpr const char* FooterKey = "changeBidPopup_footer";
    static constexpr const char* TutorialKey = "changeBidTutorial_text";

    static constexpr float WidgetWidth = 640;
    static constexpr float WidgetHeight = 190;
    // The widget's place on the table (its anchors): centred, 360 below the middle, which is clear of the
    // trick in the centre, the player's avatar and the hand at the bottom.
    static constexpr float WidgetCentreY = -360;
    // Where it waits: beyond the left edge of the widest tables.
    static constexpr float WidgetOffScreenX = -1000;
    static constexpr float PopupWidth = 920;
    static constexpr float PopupHeight = 1120;

    static void Register(Runtime::TemplateRegistry& registry);

    // `root` is the widget itself, a child of a table-sized HUD layer.
    static ChangeBidWidgetController& BuildWidget(Runtime::GameObject& root);
    static ChangeBidPopup& BuildPopup(Runtime::GameObject& root);
    static void BuildTutorial(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
