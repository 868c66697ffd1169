#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class CarouselBidPopup;
class NilBidConfirmationPopup;
class PartnerNilBidConfirmationPopup;

// The bidding screens' templates on the 1080 x 1920 reference canvas.
class BiddingTemplates {
public:
    static constexpr const char* CarouselBidPopupId = "BiddingView.CarouselBidPopup";
    static constexpr float PanelWidth = 1000;
    static constexpr float PanelHeight = 820;
    static constexpr float ViewportWidth = 750;
    static constexpr float ViewportHeight = 210;
    // Slots for nil and 1 to 13.
    static constexpr int SlotCount = 14;
    static constexpr float HotHandOfferWidth = 560;

    static void RegisterBiddingTemplates(Runtime::TemplateRegistry& registry);
    // A dark panel in the middle of the table: the question, the carousel between its arrows, the slider,
    // the team's bid and the place-bid button (or the hint panel, or the timed Hot Hand offer in their
    // place). Built inactive: the screen shows itself.
    static CarouselBidPopup& BuildCarouselBidPopup(Runtime::GameObject& root);
    static NilBidConfirmationPopup& BuildNilBidConfirmationPopup(Runtime::GameObject& root);
    static PartnerNilBidConfirmationPopup& BuildPartnerNilBidConfirmationPopup(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
