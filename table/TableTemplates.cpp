/*
 * Builds the object trees of a card view and of a card shadow, and registers their builders with
 * the template registry together with the default card front. Each builder receives a root object,
 * hangs children and components on it and stores references to them in the controller or animation
 * that drives them later. The card view's builder adds the controller first and ends by building
 * the Super Spade morph, which needs both that root and that controller. Parts that show only at
 * times start out inactive or at zero alpha.
 */
#include "table/TableTemplates.h"

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "table/cards/CardBacks.h"
#include "table/cards/CardController.h"
#include "table/cards/DefaultCardStyle.h"
#include "table/choreography/SuperSpadeAnimation.h"
#include "ui/cosmetics/CardBackImageController.h"

namespace Tarnwick::Spades {

// The front is registered beside the view because BuildCardView makes no face of its own: the tree
// it builds holds only the back, the glow, the dimming overlay, the shadow object and the morph.
void TableTemplates::RegisterTableTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(CardViewId, &BuildCardView);
    registry.Register(CardShadowId, &BuildCardShadow);
    registry.Register(DefaultCardStyle::FrontTemplateId, &DefaultCardStyle::BuildCardFront);
}

// The root holds the container, the shadow object and the morph. Glow, back and dimming overlay
// sit under the container, so moving or scaling the container carries those three along and leaves
// the other two where they are.
void TableTemplates::BuildCardView(Runtime::GameObject& root) {
    const Runtime::Vector2 size{DefaultCardStyle::Width, DefaultCardStyle::Height};
    root.GetTransform().SetSizeDelta(size);
    auto& view = root.AddComponent<CardController>();
    view.cardRectTransform = root;

    auto& container = Runtime::GameObject::Create("Container", &root);
    container.GetTransform().SetSizeDelta(size);
    view.container = container;

    auto& glow = Runtime::GameObject::Create("Glow", &container);
    // 36 units more in each direction leave a rim of 18 on every side of a centred card.
    glow.GetTransform().SetSizeDelta({size.x + 36, size.y + 36});
    auto& glowImage = glow.AddComponent<Runtime::Image>();
    glowImage.SetSprite(Runtime::ShapeTextures::SoftRoundedRect(30, 16));
    glowImage.SetType(Runtime::Image::Type::Sliced);
    // Zero alpha keeps the glow unseen until something raises the colour's alpha; the object
    // itself stays active.
    glowImage.SetColor(Runtime::Color(1, 1, 1, 0));
    glowImage.SetRaycastTarget(false);
    view.containerGlow = glowImage;

    auto& back = Runtime::GameObject::Create("CardBack", &container);
    back.GetTransform().SetSizeDelta(size);
    auto& backImage = back.AddComponent<Runtime::Image>();
    backImage.SetSprite(CardBacks::Get(CardBacks::DefaultId));
    view.cardBack = backImage;
    // The chosen card back; the drawn one stays while the choice has no picture.
    auto& chosenBack = back.AddComponent<UIHelpers::CardBackImageController>();
    chosenBack.image = backImage;
    // The same default back is the image's first sprite and the fallback, so a card looks the same
    // before a choice is known and when the choice has no picture.
    chosenBack.fallbackSprite = CardBacks::Get(CardBacks::DefaultId);

    // Drawn over the face, faded in on a card that may not be played now.
    auto& dim = Runtime::GameObject::Create("Unselectable", &container);
    dim.GetTransform().SetSizeDelta(size);
    auto& dimImage = dim.AddComponent<Runtime::Image>();
    dimImage.SetSprite(Runtime::ShapeTextures::RoundedRect(DefaultCardStyle::CornerRadius));
    dimImage.SetType(Runtime::Image::Type::Sliced);
    // The overlay's full strength sits in the image and the fade in the group. With the image at
    // 0.45, a group alpha of 0.5 darkens by about 0.225, and a group alpha of 1 gives the whole
    // 0.45.
    dimImage.SetColor(Runtime::Color(0, 0, 0, DimmedAlpha));
    dimImage.SetRaycastTarget(false);
    auto& group = dim.AddComponent<Runtime::CanvasGroup>();
    group.SetAlpha(0);
    // An overlay at zero alpha is still present, so it must let pointer input through to the card
    // beneath.
    group.SetBlocksRaycasts(false);
    auto& unselectable = dim.AddComponent<CardUnselectable>();
    unselectable._canvasGroup = group;
    view.unselectedWidget = unselectable;

    // This object gets a size but no image; the soft shadow picture belongs to the separate
    // template that BuildCardShadow fills.
    auto& shadow = Runtime::GameObject::Create("Shadow", &root);
    shadow.GetTransform().SetSizeDelta(size);
    view.shadow = shadow;

    BuildSuperSpadeAnimation(root, view);
}

// Everything the morph uses hangs under one object, so switching that object off hides the lot.
// Bolts and particles are also inactive on their own: waking the morph object alone brings up only
// the sheen and the still transparent face, and each effect has to be activated separately.
void TableTemplates::BuildSuperSpadeAnimation(Runtime::GameObject& root, CardController& view) {
    const Runtime::Vector2 size{DefaultCardStyle::Width, DefaultCardStyle::Height};
    const Runtime::Color gold = DefaultCardStyle::Gold;
    auto& morphObject = Runtime::GameObject::Create("SuperSpadeAnimation", &root);
    morphObject.GetTransform().SetSizeDelta(size);
    auto& morph = morphObject.AddComponent<SuperSpadeAnimation>();
    morph.targetParent = root;
    morph.cardController = view;
    morph.scaleUpCurve = std::make_shared<Runtime::AnimationCurve>(Runtime::AnimationCurve::EaseInOut(0, 0, 1, 1));
    // Both fields share one curve object, so editing the curve through one changes the other. The
    // scale-down curve has the same 0 to 1 shape but is a separate object.
    morph.streak3Scale = morph.scaleUpCurve;
    morph.streak3ScaleDown =
        std::make_shared<Runtime::AnimationCurve>(Runtime::AnimationCurve::EaseInOut(0, 0, 1, 1));

    // The Super Spade face fades in under a gold sheen that sweeps across the card.
    auto& face = Runtime::GameObject::Create("SuperSpadeFace", &morphObject);
    face.GetTransform().SetSizeDelta(size);
    auto& faceGroup = face.AddComponent<Runtime::CanvasGroup>();
    faceGroup.SetAlpha(0);
    faceGroup.SetBlocksRaycasts(false);
    morph.revealedFace = faceGroup;

    auto& sheen = Runtime::GameObject::Create("Sheen", &morphObject);
    // The sheen reaches 5 units past each edge of the card, and its corner radius grows by 4 to
    // follow the larger outline.
    sheen.GetTransform().SetSizeDelta({size.x + 10, size.y + 10});
    auto& sheenImage = sheen.AddComponent<Runtime::Image>();
    sheenImage.SetSprite(Runtime::ShapeTextures::SoftRoundedRect(DefaultCardStyle::CornerRadius + 4, 8));
    sheenImage.SetType(Runtime::Image::Type::Sliced);
    sheenImage.SetColor(Runtime::Color(gold.r, gold.g, gold.b, 0.35f));
    sheenImage.SetRaycastTarget(false);
    morph.targetImage = sheenImage;

    auto& ball = Runtime::GameObject::Create("LightningBall", &morphObject);
    auto& ballBolt = ball.AddComponent<Runtime::LightningBolt>();
    ballBolt.SetStrikeOnAwake(false);
    ballBolt.SetLifetime(0.35f);
    ballBolt.SetFadeOut(0.15f);
    ballBolt.SetForks(3);
    ballBolt.SetThickness(10);
    ballBolt.SetColor(Runtime::Color(1, 0.95f, 0.7f, 1));
    ballBolt.SetGlowColor(Runtime::Color(gold.r, gold.g, gold.b, 0.5f));
    ballBolt.SetRaycastTarget(false);
    ball.SetActive(false);
    morph.lightningBall = ballBolt;

    auto& border = Runtime::GameObject::Create("LightningBorder", &morphObject);
    auto& borderBolt = border.AddComponent<Runtime::LightningBolt>();
    borderBolt.SetStrikeOnAwake(false);
    borderBolt.SetLifetime(0);
    borderBolt.SetThickness(4);
    borderBolt.SetDisplacement(0.06f);
    borderBolt.SetColor(Runtime::Color(1, 0.9f, 0.45f, 1));
    borderBolt.SetGlowColor(Runtime::Color(gold.r, gold.g, gold.b, 0.4f));
    borderBolt.SetRaycastTarget(false);
    // Half the card plus 6 units puts the border just outside the edge; a card 100 wide would give
    // hw = 56.
    const float hw = size.x / 2 + 6, hh = size.y / 2 + 6;
    // Five points for four corners: the path returns to its first point, without which one side of
    // the frame would stay open.
    borderBolt.SetPath({{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}});
    border.SetActive(false);
    morph.lightningBorder = borderBolt;

    // Builds one emitter, inactive and not playing, so the animation must both activate and start
    // it. The size argument is the upper bound: 10 gives particles from 6 to 10 units.
    const auto makeParticles = [&morphObject](const char* name, Runtime::Color colour, float particleSize, float rate) {
        auto& object = Runtime::GameObject::Create(name, &morphObject);
        object.GetTransform().SetSizeDelta({DefaultCardStyle::Width, DefaultCardStyle::Height});
        auto& particles = object.AddComponent<Runtime::ParticleSystem>();
        particles.SetPlayOnAwake(false);
        particles.SetLooping(true);
        particles.SetShape(Runtime::ParticleShape::Rectangle);
        particles.SetStartLifetime({0.6f, 1.2f});
        particles.SetStartSpeed({20, 60});
        particles.SetStartSize({particleSize * 0.6f, particleSize});
        particles.SetStartColor(colour);
        particles.SetRateOverTime(rate);
        // The cap is well above what the rates reach: 12 a second living at most 1.2 seconds is
        // about 14 at once.
        particles.SetMaxParticles(40);
        particles.SetRaycastTarget(false);
        object.SetActive(false);
        return Runtime::Ref<Runtime::ParticleSystem>(particles);
    };
    morph.dustParticles1 = makeParticles("DustParticles1", Runtime::Color(1, 0.93f, 0.7f, 0.6f), 10, 12);
    morph.dustParticles2 = makeParticles("DustParticles2", Runtime::Color(0.85f, 0.8f, 0.7f, 0.5f), 6, 10);
    morph.spadeParticles = makeParticles("SpadeParticles", Runtime::Color(gold.r, gold.g, gold.b, 0.9f), 14, 4);

    morphObject.SetActive(false);
    view.superSpadeAnimation = morph;
}

// Fills a standalone root without a controller. The 14 extra units let the soft edge show 7 units
// beyond each side of a card centred over it.
void TableTemplates::BuildCardShadow(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({DefaultCardStyle::Width + 14, DefaultCardStyle::Height + 14});
    auto& image = root.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::SoftRoundedRect(18, 10));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(Runtime::Color(0, 0, 0, 0.35f));
    image.SetRaycastTarget(false);
}

}  // namespace Tarnwick::Spades
