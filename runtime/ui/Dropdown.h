#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Selectable.h"

namespace Runtime {

class Image;
class RectTransform;
class Text;
class Toggle;

// A choice of one option from a list. The caption shows the chosen option; a click opens the list
// above everything else (its own canvas, sorted over every layer), with a full-screen blocker behind it
// that closes it on a tap anywhere else. Picking an item chooses it and closes the list.
//
// The list is the template: an inactive object under the dropdown, shown while open, holding one item
// per option; the items go into the content of the template's scroll rect when it has one, otherwise
// into the template itself, which is then sized to them. Items are made by the item builder (a neutral
// one by default) and laid out top down, `ItemHeight` apart. Without a template the dropdown makes a
// plain panel hung from its bottom edge. While open the list is moved, where it stands, under the root
// canvas, so that masks and canvas groups around the dropdown neither clip nor fade it; it goes back
// when closed. Main thread only.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const Sprite> image;
    };
    // The parts of one item of the open list; the toggle is required, the text and image optional.
    struct ItemParts {
        Toggle* toggle = nullptr;
        Text* text = nullptr;
        Image* image = nullptr;
    };
    // Fills an item's object, already placed in the list and as tall as an item, and returns its parts.
    using ItemBuilder = std::function<ItemParts(GameObject& item)>;

    const std::vector<OptionData>& Options() const { return _options; }
    // The value is kept within the options (without telling the listeners).
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    // The index of the chosen option (0 when there are none).
    int Value() const { return _value; }
    // Clamped to the options; listeners hear the index when it changed.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    Event<int>& OnValueChanged() { return _onValueChanged; }

    Text* CaptionText() const { return _captionText.Get(); }
    void SetCaptionText(Text* text);
    // Shows the chosen option's sprite; hidden for an option without one.
    Image* CaptionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(Image* image);
    // Shows the chosen option again (after its data was changed in place).
    void RefreshShownValue();

    RectTransform* Template() const;
    // The template is hidden at once.
    void SetTemplate(RectTransform* templateRect);
    void SetItemBuilder(ItemBuilder builder) { _itemBuilder = std::move(builder); }
    // Canvas units; 0 (the default) for the dropdown's own height.
    float ItemHeight() const { return _itemHeight; }
    void SetItemHeight(float height);

    bool IsExpanded() const { return _expanded; }
    // Nothing happens while it is not interactable or already open, or when it is on no canvas.
    void Show();
    void Hide();

    // The items of the open list, in option order (empty while closed; an item its builder made without a
    // toggle is left out, with a logged error).
    const std::vector<ItemParts>& ShownItems() const { return _items; }
    // The blocker behind the open list, for tests and tutorials; null while closed.
    GameObject* Blocker() const { return _blocker.Get(); }

    // The sorting order of the open list; the blocker sorts one below it.
    static constexpr int ListSortingOrder = 30000;

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    int Clamped(int value) const;
    GameObject& EnsureTemplate();
    ItemParts BuildDefaultItem(GameObject& item) const;
    void OnSelectItem(int index);
    float EffectiveItemHeight() const;
    void MoveListUnder(GameObject& root);
    void PutListBack();

    // Where the template stood before the open list was moved under the root canvas.
    struct Placement {
        bool moved = false;
        Ref<GameObject> parent;
        std::size_t siblingIndex = 0;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        float z = 0;
        Vector3 euler, scale;
    };

    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Text> _captionText;
    Ref<Image> _captionImage;
    Ref<GameObject> _template;
    ItemBuilder _itemBuilder;
    float _itemHeight = 0;
    bool _expanded = false;
    std::vector<ItemParts> _items;
    std::vector<Ref<GameObject>> _itemObjects;
    Ref<GameObject> _blocker;
    Placement _placement;
    Event<int> _onValueChanged;
};

}  // namespace Runtime
