#include "table/TableTemplates.h"

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "table/cards/CardBacks.h"
#include "table/cards/CardController.h"
#include "table/cards/DefaultCardStyle.h"

namespace Tarnwick::Spades {

void TableTemplates::RegisterTableTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(CardViewId, &BuildCardView);
    registry.Register(CardShadowId, &BuildCardShadow);
    registry.Register(DefaultCardStyle::FrontTemplateId, &DefaultCardStyle::BuildCardFront);
}

void TableTemplates::BuildCardView(Runtime::GameObject& root) {
    const Runtime::Vector2 size{DefaultCardStyle::Width, DefaultCardStyle::Height};
    root.GetTransform().SetSizeDelta(size);
    auto& view = root.AddComponent<CardController>();
    view.cardRectTransform = root;

    auto& container = Runtime::GameObject::Create("Container", &root);
    container.GetTransform().SetSizeDelta(size);
    view.container = container;

    auto& glow = Runtime::GameObject::Create("Glow", &container);
    glow.GetTransform().SetSizeDelta({size.x + 36, size.y + 36});
    auto& glowImage = glow.AddComponent<Runtime::Image>();
    glowImage.SetSprite(Runtime::ShapeTextures::SoftRoundedRect(30, 16));
    glowImage.SetType(Runtime::Image::Type::Sliced);
    glowImage.SetColor(Runtime::Color(1, 1, 1, 0));
    glowImage.SetRaycastTarget(false);
    view.containerGlow = glowImage;

    auto& back = Runtime::GameObject::Create("CardBack", &container);
    back.GetTransform().SetSizeDelta(size);
    auto& backImage = back.AddComponent<Runtime::Image>();
    backImage.SetSprite(CardBacks::Get(CardBacks::DefaultId));
    view.cardBack = backImage;

    // Drawn over the face, faded in on a card that may not be played now.
    auto& dim = Runtime::GameObject::Create("Unselectable", &container);
    dim.GetTransform().SetSizeDelta(size);
    auto& dimImage = dim.AddComponent<Runtime::Image>();
    dimImage.SetSprite(Runtime::ShapeTextures::RoundedRect(DefaultCardStyle::CornerRadius));
    dimImage.SetType(Runtime::Image::Type::Sliced);
    dimImage.SetColor(Runtime::Color(0, 0, 0, DimmedAlpha));
    dimImage.SetRaycastTarget(false);
    auto& group = dim.AddComponent<Runtime::CanvasGroup>();
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    auto& unselectable = dim.AddComponent<CardUnselectable>();
    unselectable._canvasGroup = group;
    view.unselectedWidget = unselectable;

    auto& shadow = Runtime::GameObject::Create("Shadow", &root);
    shadow.GetTransform().SetSizeDelta(size);
    view.shadow = shadow;
}

void TableTemplates::BuildCardShadow(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({DefaultCardStyle::Width + 14, DefaultCardStyle::Height + 14});
    auto& image = root.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::SoftRoundedRect(18, 10));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(Runtime::Color(0, 0, 0, 0.35f));
    image.SetRaycastTarget(false);
}

}  // namespace Tarnwick::Spades
