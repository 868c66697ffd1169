#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/EventHandlers.h"
#include "runtime/ui/Image.h"
#include "table/cards/CardUnselectable.h"
#include "table/cards/PlayingCard.h"
#include "table/cards/PlayingCardFace.h"

class IDebug;

namespace Tarnwick::Spades {

class CardSelectController;
class SuperSpadeAnimation;

// One card on the table: its back, or its face made on demand while it lies face up, its moves and
// turns, its dimming when it may not be played and its growth while hovered or dragged. The pointer
// reaches a card only when nothing drawn above it took the press; the card hands every press, move
// and release of it to the table's card selection, which reads the gesture.
class CardController : public Runtime::Component,
                       public Runtime::IPointerDownHandler,
                       public Runtime::IPointerUpHandler,
                       public Runtime::IInitializePotentialDragHandler,
                       public Runtime::IDragHandler {
public:
    using Handler = std::function<void(CardController&)>;

    Runtime::Ref<Runtime::Image> cardBack;
    Runtime::Color selectedColor = Runtime::Color(0.608f, 0.757f, 0.78f, 1);
    Runtime::Ref<Runtime::GameObject> container;
    // The container's glow behind the card, transparent at rest; the playable-card hint colours it.
    Runtime::Ref<Runtime::Image> containerGlow;
    Runtime::Ref<Runtime::GameObject> shadow;
    Runtime::Ref<Runtime::GameObject> cardRectTransform;
    Runtime::Ref<CardUnselectable> unselectedWidget;
    // The morph into the Super Spade, a child of the view that stays inactive until it plays.
    Runtime::Ref<SuperSpadeAnimation> superSpadeAnimation;
    float hoverScale = 1.2f;
    float dragScale = 1.3f;
    Handler CardSelected;
    Runtime::Vector3 defaultScale{1, 1, 1};
    bool isSlowlyDiscardAnimationEnabled = false;

    // "QS"; empty while the view shows no card.
    std::string CardIdentifier() const { return _hasCard ? card.Identifier() : std::string(); }
    const CardLibrary::PlayingCard& Card() const { return card; }
    CardLibrary::PlayingCard& Card() { return card; }
    void SetCard(const CardLibrary::PlayingCard& value);
    bool HasCard() const { return _hasCard; }

    // Made on demand, so reading it on a face-down card makes one until the next turn.
    virtual PlayingCardFace* cardFace();
    PlayingCardFace* ExistingFace() const { return m_cardFace.Get(); }

    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);
    bool HilightOnHover() const { return _hilightOnHover; }
    void SetHilightOnHover(bool value);
    bool isDragging() const { return _isDragging; }
    void SetDragging(bool value);
    bool isHovering() const { return _isHovering; }
    void SetHovering(bool value);

    // Animated, `delay` is the first half of the turn; the second always takes 0.25 s.
    void Flip(bool animated, float delay);
    virtual void CardFaceCreated();
    void PlayMoveSound();
    void XButtonTapped();

    virtual void AnimateToRotation(const Runtime::Quaternion& rotation, float duration, Handler completionHandler = {});
    virtual void AnimateToPosition(Runtime::Vector3 position, float duration, Handler completionHandler = {});
    virtual void AnimateToScale(Runtime::Vector3 scale, float duration, Handler completionHandler = {});
    Runtime::Task<> AnimateToPositionNormal(Runtime::Vector3 position, float duration, Handler completionHandler = {});
    static Runtime::Vector2 CalculateShadowOffset(float distance);
    void ClearAnimations();
    void SetScale(float scale);
    void SetParentTransform(Runtime::GameObject& parent);
    void SetSelectableVisualState(bool selectable);
    void BringToFront();
    void Destroy();

    // The card selection that reads this card's presses; found on the card's scene root when unset.
    void SetTouchInput(CardSelectController& selection);
    void OnPointerDown(Runtime::PointerEventData& data) override;
    void OnPointerUp(Runtime::PointerEventData& data) override;
    void OnInitializePotentialDrag(Runtime::PointerEventData& data) override;
    void OnDrag(Runtime::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyFaceAndBack();
    void ReleaseFace();
    void UpdateScale();
    Runtime::Task<> FlipAnimated(float delay);
    Runtime::Task<> CompleteAfter(float duration, Handler handler);
    Runtime::Task<> WaitForTween(Runtime::Detail::TweenHandle tween);
    Runtime::RectTransform& ContainerTransform() const;
    CardSelectController* TouchInput();

    CardLibrary::PlayingCard card;
    bool _hasCard = false;
    Runtime::Ref<PlayingCardFace> m_cardFace;
    std::shared_ptr<IDebug> iDebug;
    bool _isDragging = false;
    bool _isHovering = false;
    bool _hilightOnHover = false;
    bool m_selected = false;
    Runtime::Detail::TweenHandle _positionTween;
    Runtime::Detail::TweenHandle _rotationTween;
    Runtime::Detail::TweenHandle _scaleTween;
    Runtime::Ref<CardSelectController> _touchInput;
};

// Orders card views by their place in a reference list; views missing from it come first.
class RectTransformCardComparer {
public:
    explicit RectTransformCardComparer(std::vector<CardController*> order)
        : cardControllers(std::move(order)) {}

    int Compare(const Runtime::GameObject& x, const Runtime::GameObject& y) const;

    std::vector<CardController*> cardControllers;
};

}  // namespace Tarnwick::Spades
