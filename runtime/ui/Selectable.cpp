/*
 * Turns pointer, selection and interactability flags into one state and shows that state on a
 * target graphic as a multiplied tint or a swapped sprite. Event handlers and setters change a
 * flag, then go through EvaluateAndTransition, which acts on a changed state or when forced.
 * Update repeats that check and advances a running fade. The graphic's own colour and sprite are
 * captured when a look is applied, and RestoreTarget puts them back before the target or
 * transition kind changes and on disable.
 */
#include "runtime/ui/Selectable.h"

#include <algorithm>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/ControlSupport.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Image.h"

namespace Runtime {

double Selectable::Now() {
    // Without a current frame loop the time reads 0, so callers need no check of their own.
    FrameLoop* loop = FrameLoop::TryCurrent();
    return loop ? loop->GetTime().UnscaledTime() : 0.0;
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    if (!interactable) {
        // The flag is already false here, so an evaluation triggered by the deselection yields
        // Disabled rather than a passing Normal.
        EventSystem* events = CurrentEventSystem();
        if (events && events->CurrentSelectedGameObject() == &GetGameObject()) events->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (graphic == _targetGraphic.Get()) return;
    // Must run while the reference still names the old graphic. It also drops the captured look,
    // so the new target's own colour and sprite are captured afresh.
    RestoreTarget();
    _targetGraphic = graphic;
    EvaluateAndTransition(true, true);
}

Image* Selectable::TargetImage() const { return dynamic_cast<Image*>(_targetGraphic.Get()); }

void Selectable::SetTransition(Transition transition) {
    if (_transition == transition) return;
    RestoreTarget();
    _transition = transition;
    // The state itself has not changed, so without force the new transition kind would show
    // nothing until the next state change.
    EvaluateAndTransition(true, true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    EvaluateAndTransition(true, true);
}

void Selectable::SetSprites(const SpriteState& sprites) {
    _sprites = sprites;
    EvaluateAndTransition(true, true);
}

void Selectable::Select() {
    if (EventSystem* events = CurrentEventSystem()) events->SetSelectedGameObject(&GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0) return;
    _pointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != 0) return;
    _pointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect() {
    _hasSelection = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect() {
    _hasSelection = false;
    EvaluateAndTransition();
}

void Selectable::Awake() {
    // A builder may set the target before Awake; otherwise the control tints its own graphic.
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
    EventSystem* events = CurrentEventSystem();
    // OnDisable cleared the flag, so the selection is read back from the event system instead of
    // waiting for an OnSelect.
    _hasSelection = events && events->CurrentSelectedGameObject() == &GetGameObject();
    EvaluateAndTransition(true, true);
}

void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
    _hasSelection = false;
    // Set directly, with no transition, because RestoreTarget below removes the state's look
    // altogether.
    _state = SelectionState::Normal;
    RestoreTarget();
}

void Selectable::Update() {
    EvaluateAndTransition();
    if (!_fading) return;
    const double elapsed = Now() - _fadeStart;
    float t = _fadeDuration > 0 ? static_cast<float>(elapsed / _fadeDuration) : 1.0f;
    if (t >= 1) {
        t = 1;
        _fading = false;
    }
    // The lower clamp covers a clock that reads earlier than the fade's start, as when Now falls
    // back to 0. With a duration of 0.2 and 0.05 elapsed, t is 0.25, a quarter of the way.
    ApplyTint(Color::Lerp(_fadeFrom, _fadeTo, std::max(t, 0.0f)));
}

Selectable::SelectionState Selectable::EvaluateState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // The pointer's position is not consulted, so a press dragged off the control stays Pressed
    // until button 0 is released.
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant, bool force) {
    // While inactive, flags may change but the state and graphic stay put; OnEnable's forced call
    // catches up.
    if (!IsActiveAndEnabled()) return;
    const SelectionState state = EvaluateState();
    if (state == _state && !force) return;
    _state = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (_transition) {
        case Transition::None: break;
        case Transition::ColorTint: StartTint(StateColor(state) * _colors.colorMultiplier, instant); break;
        case Transition::SpriteSwap: ApplySprite(StateSprite(state)); break;
    }
}

Color Selectable::StateColor(SelectionState state) const {
    switch (state) {
        case SelectionState::Normal: return _colors.normalColor;
        case SelectionState::Highlighted: return _colors.highlightedColor;
        case SelectionState::Pressed: return _colors.pressedColor;
        case SelectionState::Selected: return _colors.selectedColor;
        case SelectionState::Disabled: return _colors.disabledColor;
    }
    return _colors.normalColor;
}

const std::shared_ptr<const Sprite>& Selectable::StateSprite(SelectionState state) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::shared_ptr<const Sprite> none;
    switch (state) {
        case SelectionState::Normal: return none;
        case SelectionState::Highlighted: return _sprites.highlightedSprite;
        case SelectionState::Pressed: return _sprites.pressedSprite;
        case SelectionState::Selected: return _sprites.selectedSprite;
        case SelectionState::Disabled: return _sprites.disabledSprite;
    }
    return none;
}

void Selectable::StartTint(Color tint, bool instant) {
    if (!_targetGraphic) return;
    // A tint equal to the one now showing needs no fade, but a fade heading elsewhere must still
    // be cancelled.
    if (instant || _colors.fadeDuration <= 0 || tint == _tint) {
        _fading = false;
        ApplyTint(tint);
        return;
    }
    // Starts from the tint now showing, so a state change in mid-fade continues without a jump.
    _fadeFrom = _tint;
    _fadeTo = tint;
    _fadeStart = Now();
    _fadeDuration = _colors.fadeDuration;
    _fading = true;
}

void Selectable::ApplyTint(Color tint) {
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic) return;
    // A colour that someone else set since is the graphic's new own colour.
    if (!_tintApplied || graphic->GetColor() != _appliedColor) _baseColor = graphic->GetColor();
    _tint = tint;
    // Multiplies the captured colour, not the displayed one, so tints don't compound: a 0.8
    // channel under tint 0.5 shows 0.4, and tint 1 brings back 0.8.
    _appliedColor = _baseColor * tint;
    _tintApplied = true;
    graphic->SetColor(_appliedColor);
}

void Selectable::ApplySprite(const std::shared_ptr<const Sprite>& sprite) {
    Image* image = TargetImage();
    if (!image) return;
    if (!_spriteApplied || image->GetSprite() != _appliedSprite) _baseSprite = image->GetSprite();
    // A null sprite, as for Normal or a state with none assigned, shows the image's own sprite.
    _appliedSprite = sprite ? sprite : _baseSprite;
    _spriteApplied = true;
    image->SetSprite(_appliedSprite);
}

void Selectable::RestoreTarget() {
    // Restores only if the graphic still shows what was applied here; a colour set by others since
    // then is kept.
    if (Graphic* graphic = _targetGraphic.Get(); graphic && _tintApplied && graphic->GetColor() == _appliedColor)
        graphic->SetColor(_baseColor);
    if (Image* image = TargetImage(); image && _spriteApplied && image->GetSprite() == _appliedSprite)
        image->SetSprite(_baseSprite);
    // With the flags cleared, the next apply captures the graphic's look anew.
    _tintApplied = false;
    _spriteApplied = false;
    _baseSprite.reset();
    _appliedSprite.reset();
    _tint = Color::White();
    _fading = false;
}

}  // namespace Runtime
