/*
 * Builds a card-like list row and writes texts and a picture into it. Build creates the child
 * objects and stores references to them in the component; the Set overloads write through those
 * references and pass over a part that is not there. The overload taking display data picks one of
 * the other two, depending on whether the row has an icon.
 */
#include "devtools/samples/display/GenericDisplayable.h"

#include <utility>

#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

void GenericDisplayable::Set(const std::string& nameLine, const std::string& descriptionLine) {
    if (Runtime::Text* text = displayName.Get()) text->SetText(nameLine);
    if (Runtime::Text* text = description.Get()) text->SetText(descriptionLine);
}

void GenericDisplayable::Set(const std::string& nameLine, const std::string& descriptionLine,
                             std::shared_ptr<const Runtime::Sprite> sprite) {
    Set(nameLine, descriptionLine);
    if (Runtime::Image* image = icon.Get()) {
        // The null test has to come before the move below, which leaves `sprite` empty; in the
        // other order the icon would be hidden every time.
        image->GetGameObject().SetActive(sprite != nullptr);
        image->SetSprite(std::move(sprite));
    }
}

void GenericDisplayable::Set(const GenericDisplayData& displayData) {
    if (icon)
        Set(displayData.displayName, displayData.description, displayData.icon);
    else
        Set(displayData.displayName, displayData.description);
}

GenericDisplayable& GenericDisplayable::Build(Runtime::GameObject& row, bool withIcon, float height) {
    using TemplateParts::Child;
    row.GetTransform().SetSizeDelta({0, height});
    auto& element = row.AddComponent<Runtime::LayoutElement>();
    // Preferred and minimum height are the same, so a layout group that respects minimums does not
    // squeeze the card when space is short.
    element.SetPreferredHeight(height);
    element.SetMinHeight(height);
    auto& card = TemplateParts::Rounded(row, 16, Runtime::Color::White());
    card.SetRaycastTarget(false);

    auto& displayable = row.AddComponent<GenericDisplayable>();
    displayable.background = Runtime::Ref<Runtime::Image>(&card);
    float textLeft = 24;
    if (withIcon) {
        auto& iconObject = Runtime::GameObject::Create("Icon", &row);
        auto& rect = iconObject.GetTransform();
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        rect.SetSizeDelta({IconSize, IconSize});
        // Anchored to the middle of the left edge. With a centred pivot and IconSize 120 the
        // centre lies at 76, so the icon spans 16 to 136; the texts then start at 160, leaving a
        // gap of 24.
        rect.SetAnchoredPosition({16 + IconSize / 2, 0});
        auto& image = iconObject.AddComponent<Runtime::Image>();
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        iconObject.SetActive(false);  // until a picture is set
        displayable.icon = Runtime::Ref<Runtime::Image>(&image);
        textLeft = IconSize + 40;
    }
    // Makes one text child between two fractions of the row's height. It reads textLeft, so it has
    // to run after the icon branch has settled that value.
    const auto line = [&](const char* name, float top, float bottom, float size, bool bold, Runtime::Color color) {
        auto& object = Runtime::GameObject::Create(name, &row);
        auto& rect = object.GetTransform();
        rect.SetAnchors({0, bottom}, {1, top});
        rect.SetOffsetMin({textLeft, 0});
        rect.SetOffsetMax({-24, 0});
        auto& text = TemplateParts::FittedLabel(object, size, size * 0.6f, bold, color, !bold);
        text.SetAlignment(Runtime::TextAlignment::Left);
        return Runtime::Ref<Runtime::Text>(&text);
    };
    // The two lines meet at 0.6 without overlapping. In a row 150 tall the name takes 90 to 145.5
    // from the bottom and the description 4.5 to 90.
    displayable.displayName = line("DisplayName", 0.97f, 0.6f, UiPalette::BodySize, true, UiPalette::TextDark);
    displayable.description = line("Description", 0.6f, 0.03f, UiPalette::LabelSize, false, UiPalette::TextMuted);
    return displayable;
}

}  // namespace Tarnwick::Spades
