/*
 * Keeps a chosen index into a list of options, mirrors it in a caption, and opens a temporary list
 * to pick from. Show borrows the template object, moves it under the root canvas, fills it with
 * one item per option and puts a blocker behind it. Picking an item goes through OnSelectItem,
 * which sets the value and then calls Hide; a tap on the blocker calls Hide directly. Hide undoes
 * what Show did: the items and blocker are destroyed and the template returns to its saved
 * placement. Show and Hide are paired by the expanded flag, so a second call to either does
 * nothing.
 */
#include "runtime/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/SortingLayers.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

namespace Runtime {

namespace {

// The canvas `object` draws on, or null.
Canvas* CanvasOf(GameObject& object) {
    for (RectTransform* t = &object.GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Slots().canvas; c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// A nested canvas that lifts its subtree over every layer.
void LiftAboveEverything(GameObject& object, int order) {
    // A canvas left from an earlier opening is reused, so showing the same template again adds no
    // second one.
    Canvas* canvas = object.GetTransform().Slots().canvas;
    if (!canvas) canvas = &object.AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(SortingLayers::Names().back());
    canvas->SetSortingOrder(order);
}

}  // namespace

// The old index is kept if it still fits: with index 4 chosen, a new list of three options moves
// it to 2. Listeners are not told.
void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    _value = Clamped(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) _options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

// The inner max keeps the upper bound at 0 for an empty list, because std::clamp needs its low
// bound no greater than its high one. With three options, 7 gives 2 and -1 gives 0.
int Dropdown::Clamped(int value) const {
    return std::clamp(value, 0, std::max(0, static_cast<int>(_options.size()) - 1));
}

void Dropdown::Set(int value, bool notify) {
    const int v = Clamped(value);
    // The comparison uses the clamped index, so asking for 9 when the last of three options is
    // already chosen changes nothing and raises no event.
    if (v == _value || _options.empty()) return;
    _value = v;
    // The caption is updated before the listeners run, so they already see the new choice on
    // screen.
    RefreshShownValue();
    if (notify) _onValueChanged.Invoke(_value);
}

void Dropdown::SetCaptionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    _captionImage = image;
    RefreshShownValue();
}

// With no options the caption text becomes empty and the caption image is disabled; both caption
// parts are optional.
void Dropdown::RefreshShownValue() {
    const OptionData* shown =
        _value >= 0 && static_cast<std::size_t>(_value) < _options.size() ? &_options[static_cast<std::size_t>(_value)]
                                                                           : nullptr;
    if (Text* text = _captionText.Get()) text->SetText(shown ? shown->text : std::string());
    if (Image* image = _captionImage.Get()) {
        image->SetSprite(shown ? shown->image : nullptr);
        image->SetEnabled(shown && shown->image);
    }
}

RectTransform* Dropdown::Template() const {
    GameObject* o = _template.Get();
    return o ? &o->GetTransform() : nullptr;
}

void Dropdown::SetTemplate(RectTransform* templateRect) {
    // An open list has to be closed while the old template is still referenced, since Hide uses
    // that reference to put it back. Swapping first would leave the old list under the root
    // canvas.
    if (_expanded) Hide();
    _template = templateRect ? &templateRect->GetGameObject() : nullptr;
    if (GameObject* o = _template.Get()) o->SetActive(false);
}

void Dropdown::SetItemHeight(float height) {
    // Written as a negated comparison so that NaN is refused along with negative heights; the
    // second test refuses infinity.
    if (!(height >= 0) || !std::isfinite(height)) {
        PlatformLog::Error("Dropdown '" + Name() + "': refused the item height " + std::to_string(height));
        return;
    }
    _itemHeight = height;
}

float Dropdown::EffectiveItemHeight() const {
    // The floor of 1 keeps items from collapsing onto each other when the dropdown's own rectangle
    // has no height.
    return _itemHeight > 0 ? _itemHeight : std::max(1.0f, GetTransform().GetRect().height);
}

GameObject& Dropdown::EnsureTemplate() {
    if (GameObject* existing = _template.Get()) return *existing;
    // A plain panel as wide as the dropdown, hanging from its bottom edge.
    GameObject& panel = GameObject::Create("Template", &GetGameObject());
    RectTransform& t = panel.GetTransform();
    // Anchors along the parent's bottom edge with the pivot at the panel's top make it hang
    // downwards at full width. Its height stays 0 until Show sizes it to the options.
    t.SetAnchors({0, 0}, {1, 0});
    t.SetPivot({0.5f, 1});
    t.SetAnchoredPosition({0, 0});
    t.SetSizeDelta({0, 0});
    panel.AddComponent<Image>();
    panel.SetActive(false);
    _template = &panel;
    return panel;
}

// Proportions follow the item height: at 40 units the checkmark is 16 across and placed 20 from
// the left edge, the label starts at 40 and stops 10 short of the right edge, and the font size is
// 20.
Dropdown::ItemParts Dropdown::BuildDefaultItem(GameObject& item) const {
    const float height = EffectiveItemHeight();
    auto& background = item.AddComponent<Image>();
    auto& toggle = item.AddComponent<Toggle>();
    toggle.SetTargetGraphic(&background);

    auto& check = GameObject::Create("Item Checkmark", &item);
    RectTransform& ct = check.GetTransform();
    ct.SetAnchors({0, 0.5f}, {0, 0.5f});
    ct.SetAnchoredPosition({height * 0.5f, 0});
    ct.SetSizeDelta({height * 0.4f, height * 0.4f});
    auto& mark = check.AddComponent<Image>();
    mark.SetColor(Color(0.2f, 0.2f, 0.2f));
    mark.SetRaycastTarget(false);
    toggle.SetGraphic(&mark);

    auto& label = GameObject::Create("Item Label", &item);
    RectTransform& lt = label.GetTransform();
    lt.StretchToParent();
    lt.SetOffsetMin({height, 0});
    lt.SetOffsetMax({-height * 0.25f, 0});
    auto& text = label.AddComponent<Text>();
    text.SetFontSize(height * 0.5f);
    text.SetAlignment(TextAlignment::Left);
    text.SetColor(Color(0.1f, 0.1f, 0.1f));
    text.SetRaycastTarget(false);
    return {&toggle, &text, nullptr};
}

void Dropdown::Show() {
    if (_expanded || !IsActiveAndEnabled() || !IsInteractable()) return;
    Canvas* canvas = CanvasOf(GetGameObject());
    if (!canvas) {
        PlatformLog::Error("Dropdown '" + Name() + "' is on no canvas: its list cannot be shown");
        return;
    }
    GameObject& root = canvas->RootCanvas()->GetGameObject();
    // Must come before MoveListUnder, which dereferences the template without checking it.
    GameObject& list = EnsureTemplate();
    MoveListUnder(root);
    list.SetActive(true);
    LiftAboveEverything(list, ListSortingOrder);

    RectTransform* content = &list.GetTransform();
    if (auto* scroll = list.GetComponent<ScrollRect>(); scroll && scroll->Content()) content = scroll->Content();
    const float height = EffectiveItemHeight();
    // Set before the items are built, because Hide returns at once when the flag is false and
    // could not clean up after a builder that throws.
    _expanded = true;
    for (std::size_t i = 0; i < _options.size(); ++i) {
        const OptionData& option = _options[i];
        const std::string name = "Item " + std::to_string(i) + ": " + option.text;
        GameObject& item = GameObject::Create(name, &content->GetGameObject());
        RectTransform& t = item.GetTransform();
        t.SetAnchors({0, 1}, {1, 1});
        t.SetPivot({0.5f, 1});
        t.SetSizeDelta({0, height});
        // Items hang from the top of the content, so the offset goes down with the index: at
        // height 30, item 2 sits at -60.
        t.SetAnchoredPosition({0, -height * static_cast<float>(i)});
        // Recorded before the builder runs, so that Hide can find and destroy this object if the
        // builder throws.
        _itemObjects.emplace_back(item);
        ItemParts parts;
        try {
            parts = _itemBuilder ? _itemBuilder(item) : BuildDefaultItem(item);
        } catch (...) {
            // A builder that fails leaves no half-open list behind.
            Hide();
            throw;
        }
        if (!parts.toggle) {
            PlatformLog::Error("Dropdown '" + Name() + "': its item builder made no toggle for option " +
                               std::to_string(i) + "; the item is left out");
            // The slot of a left-out item stays empty, since item positions and the content height
            // go by option index.
            Destroy(item);
            continue;
        }
        if (parts.text) parts.text->SetText(option.text);
        if (parts.image) {
            parts.image->SetSprite(option.image);
            parts.image->SetEnabled(option.image != nullptr);
        }
        // Marking the current choice is silent and comes before the subscription, so it is not
        // mistaken for a pick.
        parts.toggle->SetIsOnWithoutNotify(static_cast<int>(i) == _value);
        const int index = static_cast<int>(i);
        // The toggle's new state is ignored: tapping the option already chosen turns its toggle
        // off, yet still counts as a pick and closes the list.
        parts.toggle->OnValueChanged().Subscribe(*parts.toggle, [this, index](bool) { OnSelectItem(index); });
        _items.push_back(parts);
    }
    content->SetSizeWithCurrentAnchors(Axis::Vertical, height * static_cast<float>(_options.size()));

    // Behind the list and over everything else: a tap on it closes the list.
    GameObject& blocker = GameObject::Create("Blocker", &root);
    blocker.GetTransform().StretchToParent();
    LiftAboveEverything(blocker, ListSortingOrder - 1);
    // Invisible, but it gives the blocker a graphic for the pointer to hit.
    blocker.AddComponent<Image>().SetColor(Color::Clear());
    auto& close = blocker.AddComponent<Button>();
    close.SetTransition(Transition::None);
    close.OnClick().Subscribe(*this, [this] { Hide(); });
    _blocker = &blocker;
}

// The flag is cleared first, so a nested call returns early. The raw item pointers are dropped
// before the objects they belong to are destroyed.
void Dropdown::Hide() {
    if (!_expanded) return;
    _expanded = false;
    _items.clear();
    for (auto& ref : _itemObjects)
        if (GameObject* o = ref.Get()) Destroy(o);
    _itemObjects.clear();
    if (GameObject* blocker = _blocker.Get()) Destroy(blocker);
    _blocker = nullptr;
    if (GameObject* list = _template.Get()) {
        list->SetActive(false);
        PutListBack();
    }
}

void Dropdown::MoveListUnder(GameObject& root) {
    GameObject& list = *_template.Get();
    RectTransform& t = list.GetTransform();
    // A list already under the root needs no move. Nothing is saved then, and PutListBack finds
    // the moved flag false and leaves it alone.
    if (list.Parent() == &root) return;
    _placement = Placement{true, list.Parent(), list.SiblingIndex(), t.AnchorMin(), t.AnchorMax(), t.Pivot(),
                           t.AnchoredPosition(), t.SizeDelta(), t.LocalPosition().z, t.LocalEulerAngles(),
                           t.LocalScale()};
    // Measured where it stands now, then given the same size, scale and place under the root.
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector2 size = t.GetRect().Size();
    const Vector3 scale = t.LossyScale();
    const Vector3 rootScale = root.GetTransform().LossyScale();
    list.SetParent(&root);
    // With both anchors at one point, the size delta equals the rectangle's size, whatever the
    // size of the root.
    t.SetAnchors(Vector2::Half(), Vector2::Half());
    t.SetSizeDelta(size);
    // Dividing by the root's scale keeps the size on screen: a world scale of 2 under a root
    // scaled 0.5 needs a local scale of 4.
    t.SetLocalScale({scale.x / rootScale.x, scale.y / rootScale.y, scale.z / rootScale.z});
    t.SetRotation(rotation);
    t.SetPosition(position);
    t.SetAsLastSibling();
}

void Dropdown::PutListBack() {
    GameObject* list = _template.Get();
    if (!list || !_placement.moved) return;
    _placement.moved = false;
    GameObject* parent = _placement.parent.Get();
    // The dropdown went while its list was open: the list goes with it.
    if (!parent) {
        Destroy(list);
        _template = nullptr;
        return;
    }
    list->SetParent(parent);
    list->SetSiblingIndex(_placement.siblingIndex);
    RectTransform& t = list->GetTransform();
    // Anchors and pivot go back before the anchored position, which is measured from them.
    t.SetAnchors(_placement.anchorMin, _placement.anchorMax);
    t.SetPivot(_placement.pivot);
    t.SetSizeDelta(_placement.sizeDelta);
    t.SetLocalScale(_placement.scale);
    t.SetLocalEulerAngles(_placement.euler);
    t.SetAnchoredPosition(_placement.anchoredPosition);
    // The anchored position covers x and y, so the saved depth is restored on its own.
    const Vector3 local = t.LocalPosition();
    t.SetLocalPosition({local.x, local.y, _placement.z});
}

// Listeners hear the new value while the list is still open. Picking the current option raises no
// event but still closes the list.
void Dropdown::OnSelectItem(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button == 0) Show();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    // An open list is left visible here; a closed template must not show.
    if (GameObject* list = _template.Get(); list && !_expanded) list->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The open list lives under the root canvas, so it would stay visible if it were not closed
    // here.
    Hide();
    Selectable::OnDisable();
}

}  // namespace Runtime
