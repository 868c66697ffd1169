#include "ui/tooltips/ToolTipTemplates.h"

#include <memory>
#include <string>

#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"
#include "ui/tooltips/ToolTipStyle_BidBubble.h"
#include "ui/tooltips/ToolTipStyle_Emoji.h"
#include "ui/tooltips/ToolTipStyle_FTUESpeechBubble.h"
#include "ui/tooltips/ToolTipStyle_Text.h"
#include "ui/tooltips/ToolTipStyle_TextImage.h"

namespace Tarnwick::Spades::ToolTipTemplates {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using Runtime::Vector2;

// A tail is a square turned by 45 degrees centred on the bubble's edge: the bubble, drawn over its
// inner half, leaves a triangle pointing away.
constexpr float TailSize = 48;
// The emote's arrow sits this far out of the box's side; its tip is drawn back onto the edge.
constexpr float ArrowOut = ToolTipStyle_Emoji::ArrowSideOffset;
constexpr double FadeSeconds = 0.25;

// Plays the template's own effect when the tooltip starts: the text hints end themselves this way.
class PlayEffectOnStart : public Runtime::Component {
public:
    Runtime::EffectSequenceBuilder steps;

protected:
    Runtime::Task<> Start() override {
        if (auto* player = GetComponent<Runtime::EffectSequence>()) {
            player->Initialize(steps);
            player->Play();
        }
        return {};
    }
};

GameObject& Child(GameObject& parent, const char* name, Vector2 position, Vector2 size) {
    auto& object = GameObject::Create(name, &parent);
    object.GetTransform().SetAnchoredPosition(position);
    object.GetTransform().SetSizeDelta(size);
    return object;
}

GameObject& Stretched(GameObject& parent, const char* name, Vector2 inset = {0, 0}) {
    auto& object = GameObject::Create(name, &parent);
    object.GetTransform().StretchToParent();
    object.GetTransform().SetOffsetMin(inset);
    object.GetTransform().SetOffsetMax(-inset);
    return object;
}

Runtime::Image& Shape(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite, Color color) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Runtime::Image& Panel(GameObject& object, Color color) {
    return Shape(object, Runtime::ShapeTextures::RoundedRect(UiPalette::PanelRadius), color);
}

Runtime::Text& Label(GameObject& object, float size, Color color,
                     Runtime::FontStyle style = Runtime::FontStyle::Regular) {
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetFontStyle(style);
    text.SetColor(color);
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetWordWrapping(true);
    text.SetRaycastTarget(false);
    return text;
}

// The tail, at the anchor point of its parent's edge (moved by `offset`).
GameObject& Tail(GameObject& parent, const char* name, Vector2 anchor, Color color, Vector2 offset = {0, 0}) {
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors(anchor, anchor);
    transform.SetSizeDelta({TailSize, TailSize});
    transform.SetAnchoredPosition(offset);
    transform.SetLocalEulerAngles({0, 0, 45});
    Shape(object, Runtime::ShapeTextures::RoundedRect(6), color);
    return object;
}

// The emote's arrow: placed out of the box's lower edge and turned to a side for the seats beside the
// box, its tip drawn back towards the box (its own "up") so that it always starts on the box's edge.
GameObject& EmoteArrow(GameObject& box) {
    auto& arrow = GameObject::Create("Arrow", &box);
    arrow.GetTransform().SetAnchors({0.5f, 0}, {0.5f, 0});
    arrow.GetTransform().SetSizeDelta({TailSize, TailSize});
    arrow.GetTransform().SetAnchoredPosition({0, -ArrowOut});
    Tail(arrow, "Tip", {0.5f, 0.5f}, UiPalette::PanelLight, {0, ArrowOut});
    return arrow;
}

Runtime::CanvasGroup& QuietGroup(GameObject& object, float alpha) {
    auto& group = object.AddComponent<Runtime::CanvasGroup>();
    group.SetAlpha(alpha);
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    return group;
}

// Fades in, stays, fades out and calls `end` at HintShowSeconds.
template <class Style>
void EndAfterShowing(GameObject& root, Runtime::CanvasGroup& group, Style& style) {
    root.AddComponent<Runtime::EffectSequence>();
    auto& play = root.AddComponent<PlayEffectOnStart>();
    play.steps.Animate([&group] { return Runtime::Tweens::Fade(group, 1, FadeSeconds); })
        .At(HintShowSeconds - FadeSeconds)
        .Animate([&group] { return Runtime::Tweens::Fade(group, 0, FadeSeconds); })
        .At(HintShowSeconds)
        .Call([&style] { style.DestroyToolTip(); });
}

void BuildTextToolTip(GameObject& root) {
    root.GetTransform().SetSizeDelta({760, 170});
    auto& group = QuietGroup(root, 0);
    Tail(root, "Tail", {0.5f, 0}, UiPalette::PanelDark);
    Panel(Stretched(root, "Background"), UiPalette::PanelDark);
    auto& text = Label(Stretched(root, "Text", {40, 24}), UiPalette::BodySize, UiPalette::TextLight);
    auto& style = root.AddComponent<ToolTipStyle_Text>();
    style.textToolTip = RectRef(&root.GetTransform());
    style.textBox = &text;
    EndAfterShowing(root, group, style);
}

void BuildTextImageToolTip(GameObject& root) {
    root.GetTransform().SetSizeDelta({840, 190});
    auto& group = QuietGroup(root, 0);
    Tail(root, "Tail", {0.5f, 0}, UiPalette::PanelLight);
    auto& background = Panel(Stretched(root, "Background"), UiPalette::PanelLight);
    auto& iconObject = Child(root, "Icon", {100, 0}, {120, 120});
    iconObject.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    auto& icon = iconObject.AddComponent<Runtime::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    auto& textObject = Stretched(root, "Text", {24, 24});
    textObject.GetTransform().SetOffsetMin({190, 24});
    auto& text = Label(textObject, UiPalette::BodySize, UiPalette::TextDark);
    text.SetAlignment(Runtime::TextAlignment::Left);
    auto& style = root.AddComponent<ToolTipStyle_TextImage>();
    style.textImageToolTip = RectRef(&root.GetTransform());
    style.tooltipBackground = &background;
    style.tooltipIcon = &icon;
    style.textBox = &text;
    EndAfterShowing(root, group, style);
}

void BuildEmojiToolTip(GameObject& root) {
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("EmojiToolTips");
    auto& group = QuietGroup(root, 1);
    auto& player = root.AddComponent<Runtime::EffectSequence>();
    auto& box = Child(root, "Box", {0, 0}, {260, 130});
    // Pointing down at the avatar below; the player's and the partner's turn it to the side.
    auto& arrow = EmoteArrow(box);
    auto& background = Panel(Stretched(box, "Background"), UiPalette::PanelLight);
    auto& text = Label(Stretched(box, "Text", {20, 12}), UiPalette::BodySize, UiPalette::TextDark,
                       Runtime::FontStyle::Bold);
    auto& style = root.AddComponent<ToolTipStyle_Emoji>();
    style.emojiTextBox = &text;
    style.emojiBox = RectRef(&box.GetTransform());
    style.emojiBoxBackground = &background;
    style.emojiArrow = RectRef(&arrow.GetTransform());
    style.feedbackPlayer = &player;
    // Pops in, holds, fades and ends the emote.
    Runtime::RectTransform& boxTransform = box.GetTransform();
    style.feedbackSteps.Call([&boxTransform] { boxTransform.SetLocalScale({0, 0, 1}); })
        .Animate([&boxTransform] {
            return Runtime::Tweens::Scale(boxTransform, 1.0f, FadeSeconds).SetEase(Runtime::Ease::OutBack);
        })
        .Wait(FadeSeconds + EmoteHoldSeconds)
        .Animate([&group] { return Runtime::Tweens::Fade(group, 0, 0.2); })
        .WaitForPrevious()
        .Call([&style] { style.DestroyToolTip(); });
}

void BuildActionBarToolTip(GameObject& root) {
    // On the action bar's own layer, so that the hint of a locked button shows over a window the bar
    // has opened, as the bar itself does.
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("WindowVFX");
    auto& transform = root.GetTransform();
    transform.SetSizeDelta({560, 150});
    // The pivot lies below the bubble, where the button is: placing the tooltip at the button leaves the
    // bubble and its arrow just above it.
    transform.SetPivot({0.5f, -0.85f});
    auto& group = QuietGroup(root, 1);
    auto& arrow = Tail(root, "Arrow", {0.5f, 0}, UiPalette::PanelDark);
    auto& backgroundObject = Stretched(root, "Background");
    auto& background = Panel(backgroundObject, UiPalette::PanelDark);
    auto& text = Label(Stretched(root, "Text", {32, 20}), UiPalette::LabelSize, UiPalette::TextLight);
    auto& style = root.AddComponent<ToolTipStyle_ActionBarTooltip>();
    style.toolTipRectTransform = RectRef(&transform);
    style.toolTipArrow = RectRef(&arrow.GetTransform());
    style.tooltipBackground = &background;
    style.textBox = &text;
    style.tooltipBackgroundTransform = RectRef(&backgroundObject.GetTransform());
    style.tooltipCanvasGroup = &group;
}

void BuildSpeechBubbleToolTip(GameObject& root) {
    auto& transform = root.GetTransform();
    // Below the partner's avatar at the top of the table.
    transform.SetAnchors({0.5f, 1}, {0.5f, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetAnchoredPosition({0, -420});
    transform.SetSizeDelta({960, 260});
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    auto& group = QuietGroup(root, 1);

    // The speech grows out of its corner by the avatar.
    auto& speech = Child(root, "Speech", {-210, 100}, {700, 200});
    speech.GetTransform().SetAnchors({1, 0.5f}, {1, 0.5f});
    speech.GetTransform().SetPivot({1, 1});
    speech.GetTransform().SetLocalScale({0, 0, 1});
    Tail(speech, "Tail", {1, 0.7f}, UiPalette::PanelLight);
    Panel(Stretched(speech, "Background"), UiPalette::PanelLight);
    auto& text = Label(Stretched(speech, "Text", {36, 24}), UiPalette::BodySize, UiPalette::TextDark);

    auto& avatar = Child(root, "Avatar", {-95, 0}, {170, 170});
    avatar.GetTransform().SetAnchors({1, 0.5f}, {1, 0.5f});
    avatar.GetTransform().SetLocalScale({0, 0, 1});
    Shape(Stretched(avatar, "Frame", {-10, -10}), Runtime::ShapeTextures::Circle(190), UiPalette::PanelDark);
    auto& face = Stretched(avatar, "Face");
    auto& image = face.AddComponent<Runtime::Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);

    auto& style = root.AddComponent<ToolTipStyle_FTUESpeechBubble>();
    style.textBox = &text;
    style.avatarImage = &image;
    style.tooltipCanvas = &canvas;
    style.canvasGroup = &group;
    style.textContainerRT = RectRef(&speech.GetTransform());
    style.avatarImageRT = RectRef(&avatar.GetTransform());
    style.defaultAvatar = Runtime::ShapeTextures::Circle(170);
    style.animationCurve =
        std::make_shared<const Runtime::AnimationCurve>(Runtime::AnimationCurve::EaseInOut(0, 0, 1, 1));
}

void BuildBidBubbleToolTip(GameObject& root) {
    using Type = ToolTipStyle_BidBubble::PositionType;
    root.GetTransform().SetSizeDelta({240, 110});
    auto& group = QuietGroup(root, 0);
    auto& arrow = Tail(root, "Arrow", {0.5f, 0}, UiPalette::PanelLight);
    auto& arrowGroup = QuietGroup(arrow, 1);
    auto& backgroundObject = Stretched(root, "Background");
    // With a soft rim until it turns into the team's plain badge.
    auto& background = Shape(backgroundObject, Runtime::ShapeTextures::SoftRoundedRect(UiPalette::PanelRadius, 3),
                             UiPalette::PanelLight);
    auto& text = Label(Stretched(backgroundObject, "Text", {16, 8}), UiPalette::BodySize, UiPalette::TextDark,
                       Runtime::FontStyle::Bold);
    text.SetWordWrapping(false);

    auto& style = root.AddComponent<ToolTipStyle_BidBubble>();
    style.tooltipBackground = &background;
    style.textBox = &text;
    style.tooltipBackgroundTransform = RectRef(&backgroundObject.GetTransform());
    style.arrowImage = RectRef(&arrow.GetTransform());
    style.tooltipBackgroundNoBorder = Runtime::ShapeTextures::RoundedRect(UiPalette::PanelRadius);
    style.tooltipCanvasGroup = &group;
    style.arrowImageCanvasGroup = &arrowGroup;
    // The corner types keep the tail clear of the rounded corners.
    style.positionData = {
        {Type::TopLeft, {60, 0}, 45},      {Type::TopCenter, {0, 0}, 45},     {Type::TopRight, {-60, 0}, 45},
        {Type::Left, {0, 0}, 45},          {Type::Right, {0, 0}, 45},         {Type::BottomLeft, {60, 0}, 45},
        {Type::BottomCenter, {0, 0}, 45},  {Type::BottomRight, {-60, 0}, 45},
    };
    style.playerColor = UiPalette::TeamBlue;
    style.opponentColor = UiPalette::TeamRed;
    style.widthWithoutText = 130;
}

}  // namespace

void RegisterToolTipTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(TextToolTipId, BuildTextToolTip);
    registry.Register(TextImageToolTipId, BuildTextImageToolTip);
    registry.Register(EmojiToolTipId, BuildEmojiToolTip);
    registry.Register(ActionBarToolTipId, BuildActionBarToolTip);
    registry.Register(SpeechBubbleToolTipId, BuildSpeechBubbleToolTip);
    registry.Register(BidBubbleToolTipId, BuildBidBubbleToolTip);
}

}  // namespace Tarnwick::Spades::ToolTipTemplates
