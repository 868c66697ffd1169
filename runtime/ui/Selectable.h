#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/ColorBlock.h"
#include "runtime/ui/EventHandlers.h"
#include "runtime/ui/SpriteState.h"

namespace Runtime {

class Graphic;
class Image;

// The base of the controls: whether it can be used, and how its target graphic shows its state.
//
// The state comes from the pointer (over it, pressed on it), the event system's selection and whether
// it is interactable, in this order of precedence: Disabled (not interactable, itself or through a
// canvas group above it), Pressed, Selected, Highlighted, Normal. A colour tint multiplies the target
// graphic's own colour by the state's colour and fades there in unscaled time; a sprite swap shows the
// state's sprite on the target image. Either picks up a colour or sprite set on the graphic by others
// as its new normal look. Main thread only.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool Interactable() const { return _interactable; }
    // A control made not interactable loses the selection.
    void SetInteractable(bool interactable);
    // Interactable itself, and every canvas group above it allows interaction.
    bool IsInteractable() const;

    // Defaults to the graphic on the control's own object (taken at Awake).
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    // The previous target goes back to its own colour and sprite.
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an image; null otherwise.
    Image* TargetImage() const;

    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& Sprites() const { return _sprites; }
    void SetSprites(const SpriteState& sprites);

    SelectionState CurrentSelectionState() const { return _state; }
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    bool HasSelection() const { return _hasSelection; }

    // Makes this control the event system's selected object (its OnSelect runs).
    void Select();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Steps the fade and follows canvas groups that changed (they tell nobody). Controls that update
    // call it first.
    void Update() override;

    // The state the flags give now.
    SelectionState EvaluateState() const;
    // Moves to the evaluated state when it changed (or re-applies it when `force`).
    void EvaluateAndTransition(bool instant = false, bool force = false);
    // Shows `state` on the target graphic; instantly, or fading as the colours say.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // The unscaled time of the frame (controls animate in it, so a paused game still responds).
    static double Now();

private:
    Color StateColor(SelectionState state) const;
    const std::shared_ptr<const Sprite>& StateSprite(SelectionState state) const;
    void StartTint(Color tint, bool instant);
    void ApplyTint(Color tint);
    void ApplySprite(const std::shared_ptr<const Sprite>& sprite);
    // Gives the target graphic back its own colour and sprite.
    void RestoreTarget();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    SpriteState _sprites;

    SelectionState _state = SelectionState::Normal;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;

    // The tint: the graphic's own colour, what was last set on it, and the fade in progress.
    Color _baseColor;
    Color _appliedColor;
    bool _tintApplied = false;
    Color _tint = Color::White();
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    double _fadeStart = 0;
    float _fadeDuration = 0;
    bool _fading = false;
    // The swap: the image's own sprite and what was last set on it.
    std::shared_ptr<const Sprite> _baseSprite;
    std::shared_ptr<const Sprite> _appliedSprite;
    bool _spriteApplied = false;
};

}  // namespace Runtime
