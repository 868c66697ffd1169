#include "content/tutorial/pointer/HighlightedElement.h"

#include "runtime/core/Awaitables.h"
#include "runtime/scene/GameObject.h"
#include "table/cards/CardController.h"

namespace Tarnwick::Spades {

// This runtime hit-tests every canvas (Runtime::UiSystem::RaycastAll), so a lifted element needs no
// separate touch component: a lifted "Action" or "Card" element takes touches through its canvas alone,
// and a return to default has only the canvas to undo.

Runtime::Task<> HighlightedElement::Start() {
    ExtendCardId();
    // Bound to the element: one destroyed during this frame never resumes.
    auto frame = Runtime::NextFrame();
    co_await frame;
    CheckForHighlight();
}

void HighlightedElement::ExtendCardId() {
    if (highlitedelementID != CardId) return;
    const CardController* view = GetGameObject().GetComponent<CardController>();
    if (!view) return;
    const std::string identifier = view->CardIdentifier();
    // A view still without its card keeps the plain id, to be extended at the next check.
    if (!identifier.empty()) highlitedelementID = std::string(CardId) + "_" + identifier;
}

void HighlightedElement::CheckForHighlight() {
    if (isHighlighted) return;
    ExtendCardId();
    HighlightAfterFrame(0).Forget();
}

void HighlightedElement::SetHighlightObject(bool state, const std::string& id, int sortingOrder) {
    if (!state) {
        SetLayoutLayerDefault();
        return;
    }
    if (id == highlitedelementID) HighlightAfterFrame(sortingOrder).Forget();
}

void HighlightedElement::SetLayoutLayerTutorial(int sortingOrder) { HighlightAfterFrame(sortingOrder).Forget(); }

Runtime::Task<> HighlightedElement::HighlightAfterFrame(int sortingOrder) {
    const std::uint64_t generation = _generation;
    Runtime::GameObject& object = GetGameObject();
    if (!_canvas) {
        if (Runtime::Canvas* own = object.GetComponent<Runtime::Canvas>(); own && !own->IsDestroyed()) {
            _canvas = own;
            _addedCanvas = false;
        } else {
            _canvas = &object.AddComponent<Runtime::Canvas>();
            _addedCanvas = true;
        }
        _recorded = false;
    }
    // Bound to the element: one destroyed during this frame never resumes.
    auto frame = Runtime::NextFrame();
    co_await frame;
    // Put back to default meanwhile, or the canvas taken away by someone else: nothing to lift.
    Runtime::Canvas* canvas = _canvas.Get();
    if (generation != _generation || !canvas) co_return;
    if (!_recorded) {
        _ownLayer = canvas->SortingLayerName();
        _ownOrder = canvas->SortingOrder();
        _ownOverride = canvas->OverrideSorting();
        _recorded = true;
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(tutorialLayoutName);
    canvas->SetSortingOrder(sortingOrder);
    isHighlighted = true;
}

void HighlightedElement::SetLayoutLayerDefault() {
    ++_generation;
    if (Runtime::Canvas* canvas = _canvas.Get()) {
        if (_addedCanvas) {
            Runtime::Destroy(*canvas);
        } else if (_recorded) {
            // A canvas the element found belongs to someone else: it keeps it, as it was before the lift.
            canvas->SetSortingLayerName(_ownLayer);
            canvas->SetSortingOrder(_ownOrder);
            canvas->SetOverrideSorting(_ownOverride);
        }
    }
    _canvas = nullptr;
    _addedCanvas = false;
    _recorded = false;
    isHighlighted = false;
}

void HighlightedElement::OnDestroy() { SetLayoutLayerDefault(); }

}  // namespace Tarnwick::Spades
