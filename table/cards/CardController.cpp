/*
 * Keeps one card view in step with its card: SetCard and Flip change the state, and
 * ApplyFaceAndBack then shows the back or asks CardFactory for a face. The face lives only while
 * the card is face up or someone reads it, and ReleaseFace drops it together with the selection
 * callback. Hover, drag and SetScale all meet in UpdateScale, which works from defaultScale.
 * Moves, turns and scalings each hold one tween that a new call replaces. Pointer events go to the
 * table's card selection, which is searched for on first use.
 */
#include "table/cards/CardController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Awaitables.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "table/CardSelectController.h"
#include "table/cards/CardFactory.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

using CardLibrary::CardState;

namespace {

// fmod keeps the sign of its input, so negative angles need one more turn: -450 becomes -90, then
// 270.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    return wrapped;
}

}  // namespace

// The debug service is optional; ClearAnimations checks for it before logging.
void CardController::Awake() { iDebug = GameSystems::TryGet<IDebug>(); }

// A face made without a container is not a child of this view, so it is released explicitly.
void CardController::OnDestroy() { ReleaseFace(); }

// Callers here test the container first, so a view without one skips the turn instead of throwing.
Runtime::RectTransform& CardController::ContainerTransform() const {
    if (!container) throw std::logic_error("The card view '" + Name() + "' has no container");
    return container->GetTransform();
}

// The card is stored before the face is chosen, because ApplyFaceAndBack reads its state. A
// face-down card also loses CardSelected here, so the callback has to be set after this call.
void CardController::SetCard(const CardLibrary::PlayingCard& value) {
    card = value;
    _hasCard = true;
    const float turned = card.CurrentState() == CardState::FaceUp ? 0.0f : 180.0f;
    if (container) ContainerTransform().SetLocalEulerAngles({0, turned, 0});
    ApplyFaceAndBack();
}

PlayingCardFace* CardController::cardFace() {
    if (!m_cardFace) {
        m_cardFace = CardFactory::FaceForCard(card);
        // The reference is stored before this call because CardFaceCreated reads it. If the
        // factory gives no face, nothing is stored and the next read tries again.
        if (m_cardFace) CardFaceCreated();
    }
    return m_cardFace.Get();
}

void CardController::ApplyFaceAndBack() {
    if (card.CurrentState() == CardState::FaceDown) {
        if (cardBack) cardBack->SetEnabled(true);
        ReleaseFace();
        return;
    }
    if (cardBack) cardBack->SetEnabled(false);
    if (auto* face = cardFace()) face->GetGameObject().SetActive(true);
}

void CardController::ReleaseFace() {
    // A face-down card may not be chosen, so its callback goes with its face.
    CardSelected = nullptr;
    if (auto* face = m_cardFace.Get()) CardFactory::ReleaseCardFace(face);
    m_cardFace.Reset();
}

void CardController::CardFaceCreated() {
    PlayingCardFace* face = m_cardFace.Get();
    if (!face) return;
    auto& faceTransform = face->GetTransform();
    if (container) faceTransform.SetParent(&container->GetTransform(), false);
    faceTransform.SetLocalPosition({0, 0, 0});
    const float faceWidth = faceTransform.GetRect().width;
    const float viewWidth =
        cardRectTransform ? cardRectTransform->GetTransform().GetRect().width : GetTransform().GetRect().width;
    // Fits the face to the view by width and scales all axes alike: a face 200 wide in a view 100
    // wide gets 0.5. A face with no width keeps scale 1.
    const float factor = faceWidth > 0 ? viewWidth / faceWidth : 1.0f;
    faceTransform.SetLocalScale({factor, factor, factor});
    // Selection belongs to the view and outlives the face, so a new face has to be given its
    // colour again.
    face->SetHilightColor(m_selected ? selectedColor : Runtime::Color::White());
    if (unselectedWidget) unselectedWidget->GetTransform().SetAsLastSibling();
}

void CardController::SetSelected(bool selected) {
    m_selected = selected;
    if (auto* face = m_cardFace.Get()) face->SetHilightColor(selected ? selectedColor : Runtime::Color::White());
}

void CardController::SetHilightOnHover(bool value) {
    _hilightOnHover = value;
    if (!value && _isHovering) {
        _isHovering = false;
        UpdateScale();
    }
}

// Any change of dragging also ends hovering, so a dropped card returns to its plain size until
// SetHovering is called again.
void CardController::SetDragging(bool value) {
    if (value == _isDragging) return;
    _isDragging = value;
    if (_isHovering) {
        _isHovering = false;
        UpdateScale();
    }
    UpdateScale();
}

void CardController::SetHovering(bool value) {
    if (value == _isHovering) return;
    _isHovering = value;
    UpdateScale();
}

void CardController::UpdateScale() {
    // Dragging wins over hovering. With a default scale of 0.5, a dragged card is drawn at 0.65
    // and a hovered one at 0.6.
    const float factor = _isDragging ? dragScale : (_isHovering ? hoverScale : 1.0f);
    GetTransform().SetLocalScale(defaultScale * factor);
}

void CardController::SetScale(float scale) {
    const Runtime::Vector3 next{scale, scale, scale};
    const Runtime::Vector3 d = next - defaultScale;
    // Compares squared lengths, so a change shorter than about 0.00001 is ignored. The comparison
    // is with defaultScale, not with the scale the transform has at the moment.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f) return;
    defaultScale = next;
    UpdateScale();
}

void CardController::Flip(bool animated, float delay) {
    if (animated) {
        // Flip returns without waiting for the turn to end.
        FlipAnimated(delay).Forget();
        return;
    }
    if (card.CurrentState() == CardState::FaceUp) {
        card.SetCurrentState(CardState::FaceDown);
        if (auto* face = m_cardFace.Get()) face->GetGameObject().SetActive(false);
        if (cardBack) cardBack->GetGameObject().SetActive(true);
    } else {
        // Nothing on the table turns a card up without animation; it is shown straight away.
        card.SetCurrentState(CardState::FaceUp);
        if (cardBack) cardBack->GetGameObject().SetActive(false);
        if (container) ContainerTransform().SetLocalEulerAngles({0, 0, 0});
    }
    ApplyFaceAndBack();
}

Runtime::Task<> CardController::FlipAnimated(float delay) {
    card.SetCurrentState(card.CurrentState() == CardState::FaceUp ? CardState::FaceDown : CardState::FaceUp);
    // At 90 degrees the card is edge-on, so face and back can be swapped unseen. With a delay of
    // 0.25 the swap comes at 0.25 s and the turn ends at 0.5 s.
    if (container) Runtime::Tweens::LocalRotate(ContainerTransform(), {0, 90, 0}, delay);
    auto halfway = Runtime::Delay(std::chrono::duration<double>(delay));
    co_await halfway;
    // The state is read again after the wait, so a card set in the meantime decides which side
    // appears.
    if (card.CurrentState() == CardState::FaceDown) {
        // The back has two switches: its game object is turned on here, while ApplyFaceAndBack
        // sets only the image's enabled flag.
        if (cardBack) cardBack->GetGameObject().SetActive(true);
        ApplyFaceAndBack();
    } else {
        ApplyFaceAndBack();
        if (cardBack) cardBack->GetGameObject().SetActive(false);
    }
    if (container) Runtime::Tweens::LocalRotate(ContainerTransform(), {0, 0, 0}, 0.25);
}

void CardController::PlayMoveSound() {
    if (auto* audio = AudioSystem::Instance()) audio->PlayRandomSFXClip(audio->gameAudioDB.playCard);
}

// Does nothing on a view whose face was released, since the callback went with it.
void CardController::XButtonTapped() {
    if (CardSelected) CardSelected(*this);
}

// A plain timer, not tied to the tween, so replacing or killing the tween does not cancel the
// handler. The handler is taken by value to live through the wait, and a negative duration counts
// as zero.
Runtime::Task<> CardController::CompleteAfter(float duration, Handler handler) {
    auto wait = Runtime::Delay(std::chrono::duration<double>(std::max(duration, 0.0f)));
    co_await wait;
    handler(*this);
}

void CardController::AnimateToRotation(const Runtime::Quaternion& rotation, float duration, Handler completionHandler) {
    const Runtime::Vector3 euler = rotation.EulerAngles();
    // The running tween is stopped first, so that two tweens do not drive the same rotation.
    _rotationTween.Kill();
    _rotationTween =
        Runtime::Tweens::LocalRotate(GetTransform(), {Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z)}, duration);
    if (completionHandler) CompleteAfter(duration, std::move(completionHandler)).Forget();
}

void CardController::AnimateToPosition(Runtime::Vector3 position, float duration, Handler completionHandler) {
    _positionTween.Kill();
    if (isSlowlyDiscardAnimationEnabled)
        _positionTween = Runtime::Tweens::LocalMove(GetTransform(), position, 0.25).SetEase(Runtime::Ease::InOutQuad);
    else
        _positionTween = Runtime::Tweens::LocalMove(GetTransform(), position, duration);
    if (completionHandler) CompleteAfter(duration, std::move(completionHandler)).Forget();
}

void CardController::AnimateToScale(Runtime::Vector3 scale, float duration, Handler completionHandler) {
    _scaleTween.Kill();
    _scaleTween = Runtime::Tweens::Scale(GetTransform(), scale, duration);
    if (completionHandler) CompleteAfter(duration, std::move(completionHandler)).Forget();
}

// Takes the handle by value, so the coroutine holds its own copy for as long as it waits.
Runtime::Task<> CardController::WaitForTween(Runtime::Detail::TweenHandle tween) { co_await tween.Wait(); }

// Always takes 0.25 s and turns the card upright on the way; the caller learns of the arrival by
// awaiting the task. These tweens are not kept in the members, so ClearAnimations does not reach
// them.
Runtime::Task<> CardController::AnimateToPositionNormal(Runtime::Vector3 position, float /*duration*/,
                                                        Handler /*completionHandler*/) {
    Runtime::Detail::TweenHandle move = Runtime::Tweens::LocalMove(GetTransform(), position, 0.25);
    Runtime::Tweens::LocalRotate(GetTransform(), {0, 0, 0}, 0.25);
    auto arrived = WaitForTween(move);
    co_await arrived;
}

Runtime::Vector2 CardController::CalculateShadowOffset(float distance) {
    // The two factors form a vector of length 1, so the offset is as long as the distance: 10
    // gives about (5.7, 8.2).
    return {distance * 0.57357645f, distance * 0.81915206f};
}

// Stops only the three stored tweens; completion handlers already waiting in CompleteAfter still
// run.
void CardController::ClearAnimations() {
    try {
        _positionTween.Kill();
        _rotationTween.Kill();
        _scaleTween.Kill();
    } catch (const std::exception& error) {
        if (iDebug) iDebug->LogException(error);
    }
}

void CardController::SetParentTransform(Runtime::GameObject& parent) {
    auto& own = cardRectTransform ? cardRectTransform->GetTransform() : GetTransform();
    own.SetParent(&parent.GetTransform(), false);
}

void CardController::SetSelectableVisualState(bool selectable) {
    if (unselectedWidget) unselectedWidget->SetUnselectableImage(selectable);
}

void CardController::BringToFront() { GetTransform().SetAsLastSibling(); }

void CardController::Destroy() { Runtime::Destroy(GetGameObject()); }

void CardController::SetTouchInput(CardSelectController& selection) { _touchInput = Runtime::Ref(selection); }

CardSelectController* CardController::TouchInput() {
    if (!_touchInput) {
        // One selection per game scene, somewhere under the scene root the card lies on.
        const Runtime::GameObject* root = &GetGameObject();
        while (root->Parent()) root = root->Parent();
        CardSelectController* found = root->GetComponent<CardSelectController>();
        if (!found) found = root->GetComponentInChildren<CardSelectController>(true);
        // A failed search stores nothing, so the next pointer event searches again; until then the
        // handlers ignore their events.
        if (found) _touchInput = Runtime::Ref(*found);
    }
    return _touchInput.Get();
}

void CardController::OnPointerDown(Runtime::PointerEventData& data) {
    if (auto* selection = TouchInput()) selection->OnCardPressed(*this, data);
}

void CardController::OnPointerUp(Runtime::PointerEventData& data) {
    if (auto* selection = TouchInput()) selection->OnCardReleased(*this, data);
}

void CardController::OnInitializePotentialDrag(Runtime::PointerEventData& data) {
    // The card follows the finger from its first pixel; the selection decides when that is a drag.
    data.useDragThreshold = false;
}

void CardController::OnDrag(Runtime::PointerEventData& data) {
    if (auto* selection = TouchInput()) selection->OnCardMoved(*this, data);
}

// A view missing from the list ranks as -1, before index 0, and two missing views compare as
// equal. The null test keeps an object without a card view from matching a null entry in the list.
int RectTransformCardComparer::Compare(const Runtime::GameObject& x, const Runtime::GameObject& y) const {
    const auto indexOf = [this](const Runtime::GameObject& object) -> long {
        auto* view = object.GetComponent<CardController>();
        auto it = std::find(cardControllers.begin(), cardControllers.end(), view);
        return view && it != cardControllers.end() ? static_cast<long>(it - cardControllers.begin()) : -1;
    };
    const long a = indexOf(x), b = indexOf(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace Tarnwick::Spades
