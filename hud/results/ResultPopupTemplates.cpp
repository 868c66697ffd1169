/*
 * Builds the object trees of the results popups and of their banner and checkmark widgets, and
 * registers a builder for each under its id. A popup's builder makes the panel, adds the popup
 * component, hands it references to the parts it will fill or move, and binds the buttons to it.
 * Order matters where one part reads another: the round-over cells and texts have to exist before
 * the score tickers, and those, the footer and the call to action before the point doubler, which
 * copies its references from them.
 */
#include "hud/results/ResultPopupTemplates.h"
#include "ui/templates/TemplateParts.h"

#include <string>
#include <vector>

#include "hud/effects/RoundOverLightning.h"
#include "hud/effects/ScoreTicker.h"
#include "hud/powerups/PointDoublerButtonController.h"
#include "hud/results/AutoTable.h"
#include "hud/results/GameOverAvatars.h"
#include "hud/results/GameOverPopup.h"
#include "hud/results/GameOverScore.h"
#include "hud/results/RoundOverPopup.h"
#include "hud/results/ScoringTutorialButton.h"
#include "hud/results/TeamScoreContextualPopup.h"
#include "hud/results/TeamScoreContextualPopupV2.h"
#include "hud/results/TerminologyPopup.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/toasts/GenericToastPopup.h"
#include "ui/toasts/ToastTemplates.h"
#include "table/powerups/TimedButtonController.h"
#include "table/powerups/TimedMultiplierButton.h"

namespace Tarnwick::Spades {

namespace {

// This moves only the mask with the table in it. The header and the team chips have their own
// offsets, 70 and 165, and have to be moved with it.
constexpr float RoundOverTopArea = 215;   // header and team names above the table
// It has to hold the toggle, whose centre at 262 and height of 84 put its top edge at 304.
constexpr float FooterHeight = 330;       // the details toggle and the call to action below it
constexpr float CtaWidth = 560;
constexpr float ToastY = 820;             // above the tallest form of the panel, below the screen's top

const Runtime::Color PlayerCellColor = Runtime::Color::FromRgba8(0xE3, 0xF2, 0xFD);
const Runtime::Color OpponentCellColor = Runtime::Color::FromRgba8(0xFD, 0xE8, 0xE8);
// The winning faces run from these tops down to a darkened team colour. The losing faces have
// bottoms of their own, which also colour the losers' banners.
const Runtime::Color BlueWinTop = Runtime::Color::FromRgba8(0x42, 0xA5, 0xF5);
const Runtime::Color BlueLoseTop = Runtime::Color::FromRgba8(0x60, 0x7D, 0x9A);
const Runtime::Color BlueLoseBottom = Runtime::Color::FromRgba8(0x45, 0x5A, 0x70);
const Runtime::Color RedWinTop = Runtime::Color::FromRgba8(0xEF, 0x53, 0x50);
const Runtime::Color RedLoseTop = Runtime::Color::FromRgba8(0x9A, 0x60, 0x60);
const Runtime::Color RedLoseBottom = Runtime::Color::FromRgba8(0x70, 0x45, 0x45);
const Runtime::Color SuccessDark = Runtime::Color::FromRgba8(0x2E, 0x7D, 0x32);
// The game-over panel's team pictures: the seats' deeper team colours inside a team-coloured ring.
constexpr float AvatarSize = 150;
// Measured to the picture's centre: with a size of 150 it reaches from 185 to 335 below the
// panel's top.
constexpr float AvatarFromTop = 260;
const Runtime::Color AvatarBlueFace = Runtime::Color::FromRgba8(0x15, 0x65, 0xC0);
const Runtime::Color AvatarRedFace = Runtime::Color::FromRgba8(0xB7, 0x1C, 0x1C);

// Scales each channel to three quarters, so 0.8 becomes 0.6. The alpha of the given colour is not
// carried over.
Runtime::Color Darker(Runtime::Color color) {
    return Runtime::Color(color.r * 0.75f, color.g * 0.75f, color.b * 0.75f);
}

using TemplateParts::Child;

// A child standing on its parent's bottom edge: `fromBottom` is the distance of its centre above it.
Runtime::GameObject& BottomChild(Runtime::GameObject& parent, const std::string& name, float x, float fromBottom,
                                 Runtime::Vector2 size) {
    auto& child = Runtime::GameObject::Create(name, &parent);
    // Both anchors lie on the middle of the bottom edge, so the child keeps its distance from that
    // edge when the parent changes height. A negative distance hangs it below the parent, as the
    // point doubler's row does.
    child.GetTransform().SetAnchors({0.5f, 0}, {0.5f, 0});
    child.GetTransform().SetAnchoredPosition({x, fromBottom});
    child.GetTransform().SetSizeDelta(size);
    return child;
}

using TemplateParts::Label;

using TemplateParts::Rounded;
using TemplateParts::TopChild;
using TemplateParts::FittedLabel;

CommonUtilities::ButtonWrapper& StandardButton(Runtime::GameObject& button, bool confirm, float width) {
    auto& wrapper = confirm ? ButtonTemplates::BuildConfirmButton(button) : ButtonTemplates::BuildNeutralButton(button);
    // Set after the button is built, so that the width asked for here is the one that stands.
    button.GetTransform().SetSizeDelta({width, ButtonTemplates::Height});
    if (auto* pressed = wrapper.Button.Get()) GenericButtonAudio::BindTo(*pressed);
    return wrapper;
}

// A rounded team-coloured chip with the team's name.
void TeamChip(Runtime::GameObject& parent, const std::string& name, float x, float fromTop, Runtime::Color color,
              const char* captionKey) {
    auto& chip = TopChild(parent, name, x, fromTop, {272, 64});
    // The chip is only decoration and must not catch taps.
    Rounded(chip, UiPalette::ButtonRadius, color).SetRaycastTarget(false);
    auto& caption = FittedLabel(Child(chip, "Caption", {0, 0}, {252, 60}), UiPalette::LabelSize, 24, true,
                                UiPalette::TextLight);
    // The caption is looked up while the popup is being built, in the language selected at that
    // moment.
    caption.SetText(LocalizationManager::Localize(captionKey));
}

// A rounded rectangle with no picture of its own beyond the gradient: the score panels' faces.
std::shared_ptr<const Runtime::Sprite> Face(Runtime::Color top, Runtime::Color bottom) {
    // The gradient takes its bottom colour first, the reverse of this function's own parameters.
    return Runtime::ShapeTextures::Gradient(Runtime::GradientDirection::Vertical, bottom, top);
}

// The title, the body text and a close button on a light panel, shared by the explanation popups.
struct ExplanationPanel {
    // Plain pointers into the tree built under the root. They serve the caller while it wires up
    // its popup and keep nothing alive.
    Runtime::GameObject* panel = nullptr;
    Runtime::Text* title = nullptr;
    Runtime::Text* body = nullptr;
    Runtime::Button* close = nullptr;
    PopupTransitionEffects* transitions = nullptr;
};

// Adds no popup component; each caller adds its own and connects it to the returned parts.
// bodyFromTop is the text's upper edge, so half the height is added to get the centre: 400 with a
// height of 620 gives 710, and the text ends at 1020.
ExplanationPanel BuildExplanationPanel(Runtime::GameObject& root, float bodyFromTop, float bodyHeight) {
    ExplanationPanel made;
    root.GetTransform().StretchToParent();
    made.transitions = &PopupTransitionEffects::AddFading(root);
    auto& panel = Child(root, "Panel", {0, 0}, {ResultPopupTemplates::ExplanationWidth,
                                                 ResultPopupTemplates::ExplanationHeight});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight);
    made.panel = &panel;
    made.title = &FittedLabel(TopChild(panel, "Header", 0, 80, {ResultPopupTemplates::ExplanationWidth - 100, 90}),
                              UiPalette::TitleSize - 8, 40, true, UiPalette::TextDark);
    auto& body = Label(TopChild(panel, "HelpText", 0, bodyFromTop + bodyHeight / 2,
                                {ResultPopupTemplates::ExplanationWidth - 110, bodyHeight}),
                       UiPalette::BodySize - 2, false, UiPalette::TextDark);
    body.SetWordWrapping(true);
    body.SetLineSpacing(1.1f);
    // The longest explanations (a nil on top of a missed bid, in French) shrink rather than run out.
    body.SetAutoSize(true);
    // The upper limit equals the label's normal size, so texts that fit look as they would without
    // fitting, and longer ones shrink no further than 28.
    body.SetFontSizeMin(28);
    body.SetFontSizeMax(UiPalette::BodySize - 2);
    made.body = &body;
    // 56 is the clear space under the button; half the button's height is added because the
    // position is that of its centre.
    auto& closeObject = BottomChild(panel, "CloseButton", 0, 56 + ButtonTemplates::Height / 2,
                                    {ButtonTemplates::Width, ButtonTemplates::Height});
    auto& close = StandardButton(closeObject, true, ButtonTemplates::Width);
    if (auto* title = close.Title.Get()) title->SetText(LocalizationManager::Localize("Close"));
    made.close = close.Button.Get();
    return made;
}


// --- The point doubler's row under the round-over panel ---

constexpr float DoublerRowWidth = 900;
// Has to be taller than both the button (150) and the badge (164) that stand in it.
constexpr float DoublerRowHeight = 190;
constexpr float DoublerButtonWidth = 600;
constexpr float DoublerButtonHeight = 150;
constexpr float DoublerBadgeSize = 164;
constexpr float RvBadgeSize = 64;

// The "watch a video" corner badge: a dark disc with a play mark.
Runtime::Image& RvBadge(Runtime::GameObject& parent, Runtime::Vector2 position) {
    auto& badge = Child(parent, "RvIcon", position, {RvBadgeSize, RvBadgeSize});
    auto& disc = badge.AddComponent<Runtime::Image>();
    disc.SetSprite(Runtime::ShapeTextures::Circle(RvBadgeSize));
    disc.SetColor(UiPalette::PanelDark);
    // Taps on the badge have to go through to the button it sits on.
    disc.SetRaycastTarget(false);
    Label(Child(badge, "Play", {3, 0}, {RvBadgeSize, RvBadgeSize}), 30, true, UiPalette::TextLight).SetText("\u25B6");
    return disc;
}

// Four corners of a cell and back to the first, for the lightning that runs round it.
std::vector<Runtime::Ref<Runtime::GameObject>> BorderPath(Runtime::GameObject& cell) {
    std::vector<Runtime::Ref<Runtime::GameObject>> path;
    // Anchor coordinates, clockwise from the top left. The points have no size and no offset, so
    // they stay on the corners when the table gives the cell another width.
    const Runtime::Vector2 corners[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Runtime::Vector2& corner : corners) {
        auto& point = Runtime::GameObject::Create("BorderPoint", &cell);
        point.GetTransform().SetAnchors(corner, corner);
        point.GetTransform().SetAnchoredPosition({0, 0});
        point.GetTransform().SetSizeDelta({0, 0});
        path.emplace_back(&point);
    }
    // Repeating the first point makes five entries for four corners, which closes the loop along
    // the left side.
    path.push_back(path.front());
    return path;
}

// The pay-out: bolts from the button to the round's points and the total, lightning round both, and both
// counting up to their doubled values, at the moments the effect player gives.
RoundOverLightning& BuildDoublerLightning(Runtime::GameObject& root, RoundOverPopup& popup,
                                          Runtime::GameObject& start) {
    // Must run after the table is built, because it copies the cells and value texts out of the
    // popup.
    auto& lightning = root.AddComponent<RoundOverLightning>();
    auto& vfx = Runtime::GameObject::Create("DoublerVfx", &root);
    vfx.GetTransform().StretchToParent();
    lightning.VFXParent = vfx;
    lightning.roundPointsParent = vfx;
    lightning.lightningStart = start;
    // Only the left column, the player's team, takes part in the pay-out.
    Runtime::GameObject* roundCell = popup.cells[RoundOverPopup::Left][RoundOverPopup::RoundPoints].Get();
    Runtime::GameObject* totalCell = popup.cells[RoundOverPopup::Left][RoundOverPopup::TotalPoints].Get();
    lightning.roundScoreObject = roundCell;
    lightning.totalScoreObject = totalCell;
    lightning.roundScore = popup.leftValueTexts[RoundOverPopup::RoundPoints];
    lightning.totalScore = popup.leftValueTexts[RoundOverPopup::TotalPoints];
    // The size BuildRoundOverPopup gives the value texts of these two rows; the two places have to
    // agree.
    lightning.normalFontSize = 46;
    lightning.largeFontSize = 56;
    // An empty cell reference leaves the path empty, since there are no corners to put the points
    // on.
    if (roundCell) lightning.roundScorePaths = BorderPath(*roundCell);
    if (totalCell) lightning.totalPointsPaths = BorderPath(*totalCell);

    auto& player = root.AddComponent<Runtime::EffectSequence>();
    // The steps run later, so they hold a reference that can turn out empty instead of a plain
    // pointer. A step that comes after the lightning is gone does nothing.
    Runtime::Ref<RoundOverLightning> self(&lightning);
    // Turns a method of the lightning into a callback for the sequence, so that each step below
    // can be named by its method alone.
    auto step = [self](void (RoundOverLightning::*method)()) {
        return [self, method] {
            if (RoundOverLightning* live = self.Get()) (live->*method)();
        };
    };
    Runtime::EffectSequenceBuilder steps;
    // Adding up the waits, the round's points are struck at 0, get their new value at 0.25, the
    // total is struck at 0.85 and changes at 1.10. Each value changes 0.25 after its bolt.
    steps.Call(step(&RoundOverLightning::StrikeRoundScore))
        .Call(step(&RoundOverLightning::RoundScoreBorder))
        .Wait(0.25)
        .Call(step(&RoundOverLightning::SetNewRoundScore))
        .Wait(0.6)
        .Call(step(&RoundOverLightning::StrikeTotalScore))
        .Call(step(&RoundOverLightning::TotalPointsBorder))
        .Wait(0.25)
        .Call(step(&RoundOverLightning::SetNewTotalScore));
    // The builder is handed over once all its steps are in place.
    player.Initialize(steps);
    lightning.feedbackPlayer = player;
    return lightning;
}

// A row hung under the panel's bottom edge: the gold doubler button with a x2 badge (boost version) or the
// countdown of the falling multiplier (multiplier version) beside it. The controller shows what applies.
PointDoublerButtonController& BuildPointDoubler(Runtime::GameObject& root, Runtime::GameObject& body,
                                                RoundOverPopup& popup) {
    // The centre lies 190 / 2 + 24 = 119 below the panel's bottom edge, which leaves a gap of 24
    // between the panel and the row.
    auto& row = BottomChild(body, "PointDoubler", 0, -(DoublerRowHeight / 2 + 24), {DoublerRowWidth, DoublerRowHeight});
    auto& controller = row.AddComponent<PointDoublerButtonController>();

    // Comes to -(900 - 600) / 2 + 20 = -130, so the button spans -430 to 170 and stays 20 inside
    // the row's left end.
    const float buttonX = -(DoublerRowWidth - DoublerButtonWidth) / 2 + 20;
    auto& buttonObject = Child(row, "PointDoublerButton", {buttonX, 0}, {DoublerButtonWidth, DoublerButtonHeight});
    auto& face = Rounded(buttonObject, UiPalette::ButtonRadius, UiPalette::Accent);
    auto& button = buttonObject.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    FittedLabel(Child(buttonObject, "Caption", {0, 0}, {DoublerButtonWidth - 60, DoublerButtonHeight - 20}),
                UiPalette::ButtonSize, 28, true, UiPalette::TextDark)
        .SetText(LocalizationManager::Localize("roundOver_pointDoubler"));
    controller._button = button;
    // The centre is 18 in from the button's top right corner. With a radius of 32 the badge sticks
    // out by 14 on both sides.
    controller._rvIcon = RvBadge(buttonObject, {DoublerButtonWidth / 2 - 18, DoublerButtonHeight / 2 - 18});
    // Button, badge and countdown all start hidden, so nothing of the row shows until one of them
    // is switched on.
    buttonObject.SetActive(false);

    // Comes to 450 - 82 - 20 = 348, so the badge spans 266 to 430, clear of the button's right
    // edge at 170. The countdown uses the same place, so the two are not meant to show together.
    const float badgeX = DoublerRowWidth / 2 - DoublerBadgeSize / 2 - 20;
    auto& badge = Child(row, "StaticMultiplier", {badgeX, 0}, {DoublerBadgeSize, DoublerBadgeSize});
    auto& badgeDisc = badge.AddComponent<Runtime::Image>();
    badgeDisc.SetSprite(Runtime::ShapeTextures::Circle(DoublerBadgeSize));
    badgeDisc.SetColor(UiPalette::PanelDark);
    badgeDisc.SetRaycastTarget(false);
    // The text is fixed at 2 but goes through the countdown's formatter, so that both discs write
    // a multiplier in the same way.
    Label(Child(badge, "Multiplier", {0, 0}, {DoublerBadgeSize, DoublerBadgeSize}), UiPalette::BigNumberSize - 16, true,
          UiPalette::Accent)
        .SetText(TimedButtonController::FormatMultiplier(2));
    controller._staticMultiplierBadge = badge;
    badge.SetActive(false);

    // The countdown: a green ring that drains round a dark disc showing the multiplier on offer.
    auto& countdown = Child(row, "MultiplierCountdown", {badgeX, 0}, {DoublerBadgeSize, DoublerBadgeSize});
    // This disc is the button's target graphic and keeps taking taps, while the fill and the inner
    // disc above it let them through.
    auto& back = countdown.AddComponent<Runtime::Image>();
    back.SetSprite(Runtime::ShapeTextures::Circle(DoublerBadgeSize));
    back.SetColor(Runtime::Color(0, 0, 0, 0.18f));
    auto& fillObject = Child(countdown, "Fill", {0, 0}, {DoublerBadgeSize, DoublerBadgeSize});
    auto& fill = fillObject.AddComponent<Runtime::Image>();
    fill.SetSprite(Runtime::ShapeTextures::Circle(DoublerBadgeSize));
    // A radial fill is what lets the ring drain: the part of the circle that is drawn shrinks with
    // the fill amount, starting from the top.
    fill.SetType(Runtime::Image::Type::Filled);
    fill.SetFillMethod(Runtime::Image::FillMethod::Radial360);
    fill.SetFillOrigin(Runtime::Image::FillOrigin::Top);
    fill.SetColor(UiPalette::Success);
    fill.SetRaycastTarget(false);
    // 28 smaller than the fill, so a ring 14 wide remains visible around it.
    auto& discObject = Child(countdown, "Disc", {0, 0}, {DoublerBadgeSize - 28, DoublerBadgeSize - 28});
    auto& disc = discObject.AddComponent<Runtime::Image>();
    disc.SetSprite(Runtime::ShapeTextures::Circle(DoublerBadgeSize - 28));
    disc.SetColor(UiPalette::PanelDark);
    disc.SetRaycastTarget(false);
    auto& labelObject = Child(countdown, "Multiplier", {0, 0}, {DoublerBadgeSize - 40, DoublerBadgeSize - 40});
    auto& label = FittedLabel(labelObject, UiPalette::BigNumberSize - 16, 40, true, UiPalette::TextLight);
    auto& multiplierButton = countdown.AddComponent<Runtime::Button>();
    multiplierButton.SetTargetGraphic(&back);
    auto& rv = RvBadge(countdown, {DoublerBadgeSize / 2 - 20, DoublerBadgeSize / 2 - 20});

    auto& shown = countdown.AddComponent<TimedButtonController>();
    // The same fill image goes to both timed components, and the second also gets a reference to
    // the first.
    shown.targetImage = fill;
    shown.multiplierTransform = labelObject;
    shown.multiplierText = label;
    shown.greenColor.color = {0x43, 0xA0, 0x47, 0xFF};
    shown.redColor.color = {0xE5, 0x39, 0x35, 0xFF};
    shown._roundOverPopup = root;
    auto& timed = countdown.AddComponent<TimedMultiplierButton>();
    timed.targetImage = fill;
    timed.rvIcon = rv.GetGameObject();
    timed.timedButtonController = shown;
    // Hidden only after its components have been added and connected.
    countdown.SetActive(false);

    controller._multiplierButton = multiplierButton;
    controller._multiplierRvIcon = rv;
    controller._timedMultiplierButton = timed;
    // Taken from the popup, so the footer and its call to action have to be built before this
    // function runs.
    controller._nextRoundButton = popup.ctaButtonComponent;
    controller._footer = popup.footer;
    controller._playerScoreTickerContainer = popup.cells[RoundOverPopup::Left][RoundOverPopup::RoundPoints];
    // The ticker sits on the total's cell, where BuildRoundOverPopup attaches it beforehand.
    // Called earlier, this would find none.
    if (Runtime::GameObject* total = popup.cells[RoundOverPopup::Left][RoundOverPopup::TotalPoints].Get())
        controller._leftScoreTicker = total->GetComponent<ScoreTicker>();
    // The button is passed as the place where the bolts start.
    controller._roundOverLightning = BuildDoublerLightning(root, popup, buttonObject);

    // A second toast beside the round-over one, at the same height; each has its own text and its
    // own controller.
    auto& toast = ToastTemplates::CreateToast(root);
    toast.GetGameObject().GetTransform().SetAnchoredPosition({0, ToastY});
    toast.SetBodyText(LocalizationManager::Localize("roundOver_pointDoublerTutorial"));
    controller._pointDoublerToastController = toast;
    // An empty marker without size, 40 below the toast's centre.
    controller._toastTarget = Child(root, "DoublerToastTarget", {0, ToastY - 40}, {0, 0});
    return controller;
}
}  // namespace

// The keys are the screens' own id constants, so the name a screen is registered under and the
// name it is asked for by stay the same. The builders' return values are of no use to the
// registry, and the lambdas drop them.
void ResultPopupTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(std::string(RoundOverPopup::PopupId),
                      [](Runtime::GameObject& root) { BuildRoundOverPopup(root); });
    registry.Register(std::string(GameOverPopup::PopupId), [](Runtime::GameObject& root) { BuildGameOverPopup(root); });
    registry.Register(std::string(TeamScoreContextualPopup::PopupId),
                      [](Runtime::GameObject& root) { BuildTeamScoreContextualPopup(root); });
    registry.Register(std::string(TeamScoreContextualPopupV2::PopupId),
                      [](Runtime::GameObject& root) { BuildTeamScoreContextualPopupV2(root); });
    registry.Register(std::string(TerminologyPopup::PopupId),
                      [](Runtime::GameObject& root) { BuildTerminologyPopup(root); });
    // The two flags are winners and blue. One builder serves all three banners, and the ids differ
    // only in caption and colours.
    registry.Register(std::string(GameOverPopup::WinnersBannerAssetId),
                      [](Runtime::GameObject& root) { BuildBanner(root, "gameOver_winners", true, true); });
    registry.Register(std::string(GameOverPopup::BlueLosersBannerAssetId),
                      [](Runtime::GameObject& root) { BuildBanner(root, "gameOver_losers", false, true); });
    registry.Register(std::string(GameOverPopup::RedLosersBannerAssetId),
                      [](Runtime::GameObject& root) { BuildBanner(root, "gameOver_losers", false, false); });
    registry.Register(std::string(GameOverPopup::WinnersCheckmarkAssetId),
                      [](Runtime::GameObject& root) { BuildCheckmark(root); });
}

// --- Round over ---

RoundOverPopup& ResultPopupTemplates::BuildRoundOverPopup(Runtime::GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    // Added before the rest of the tree, because its own fields supply the contracted heights used
    // below and take up the references as the parts are made.
    auto& popup = root.AddComponent<RoundOverPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);

    // The panel starts at the contracted height, in step with the mask below, which also starts
    // contracted.
    auto& body = Child(root, "PopupParent", {0, 0}, {RoundOverWidth, popup.popupParentContractedHeight});
    Rounded(body, UiPalette::PanelRadius, UiPalette::PanelLight);
    popup.popupParent = body;

    // The header leaves the top-right corner to the "?" that opens the scoring tutorial.
    auto& header = FittedLabel(TopChild(body, "Header", 0, 70, {RoundOverWidth - 240, 100}), UiPalette::TitleSize,
                               44, true, UiPalette::TextDark);
    popup.headerText = header;
    // The button's left edge is 70 + 45 = 115 from the panel's right side and the header ends 120
    // from it, so they miss each other by 5. A wider header or button needs this sum done again.
    auto& helpObject = TopChild(body, "ScoringTutorialButton", RoundOverWidth / 2 - 70, 70, {90, 90});
    auto& help = TemplateParts::RoundButton(helpObject, 90, UiPalette::PanelDark, "?", UiPalette::TextLight);
    helpObject.AddComponent<ScoringTutorialButton>().button = Runtime::Ref<Runtime::Button>(&help);
    // The negative offset lifts the centre 40 above the panel's top edge, so a banner 110 high
    // stands out by 95 and overlaps the panel by 15.
    popup.widgetContainer = TopChild(body, "WidgetContainer", 0, -40, {420, 110});

    // The same division that AutoTable makes for its automatic columns, so the chips stand over
    // the columns. For example, a table of 900 with a label column of 300 leaves 300 for each
    // team, centred 300 from the middle.
    const float teamColumnWidth = (RoundOverTableWidth - RoundOverLabelColumnWidth) / 2;
    const float teamColumnX = RoundOverLabelColumnWidth / 2 + teamColumnWidth / 2;
    TeamChip(body, "PlayerTeam", -teamColumnX, 165, UiPalette::TeamBlue, "results_playerTeam");
    TeamChip(body, "OpponentTeam", teamColumnX, 165, UiPalette::TeamRed, "results_opponentTeam");

    // The mask hangs from under the team names and grows downward with the form.
    auto& mask = TopChild(body, "ScoreBoardMask", 0, RoundOverTopArea,
                          {RoundOverWidth, popup.scoreBoardMaskContractedHeight});
    // TopChild places a child by its centre. With the pivot on the top edge the offset names that
    // edge instead, so a change of height leaves the top where it is.
    mask.GetTransform().SetPivot({0.5f, 1});
    mask.GetTransform().SetAnchoredPosition({0, -RoundOverTopArea});
    // Cuts off the rows that reach below the mask's current height, so the table can be laid out
    // in full while the panel is contracted.
    mask.AddComponent<Runtime::RectMask>();
    popup.scoreBoardMask = mask;

    // Starts with no height; AutoTable tweens it to that of the tallest column. The pivot on the
    // top edge makes it grow downward, away from the team names.
    auto& tableObject = TopChild(mask, "AutoTable", 0, 0, {RoundOverTableWidth, 0});
    tableObject.GetTransform().SetPivot({0.5f, 1});
    tableObject.GetTransform().SetAnchoredPosition({0, 0});
    auto& table = tableObject.AddComponent<AutoTable>();
    popup.autoTable = table;

    // Read by row number, so the order has to match RoundOverPopup's row constants. The names
    // serve only to label the objects.
    static constexpr const char* RowNames[RoundOverPopup::RowCount] = {
        "TakesBids", "RoundBags", "NilBonus", "RoundPoints", "TotalBags", "BagsPenalty", "TotalPoints"};
    // Read by column number in the same way, and the order in which the columns are added is also
    // their order from left to right.
    static constexpr const char* ColumnNames[3] = {"Left", "Center", "Right"};
    for (int column = 0; column < 3; ++column) {
        // Created without a size, because the table sets both width and height when it lays out.
        auto& columnObject = TopChild(tableObject, std::string(ColumnNames[column]) + "Column", 0, 0, {0, 0});
        columnObject.GetTransform().SetPivot({0.5f, 1});
        columnObject.GetTransform().SetAnchoredPosition({0, 0});
        AutoTable::TableColumn entry;
        entry.column = columnObject;
        // Only the label column in the middle is fixed; the teams' columns share the rest equally.
        entry.isAutoWidth = column != RoundOverPopup::Center;
        entry.fixedWidth = column == RoundOverPopup::Center ? RoundOverLabelColumnWidth : 0;
        table.columns.push_back(entry);
        for (int row = 0; row < RoundOverPopup::RowCount; ++row) {
            // A provisional place, the same for every row. AutoTable stacks the active cells and
            // sets their final width, less its margins.
            auto& cell = TopChild(columnObject, std::string(ColumnNames[column]) + "Cell" + RowNames[row], 0,
                                  table.cellHeight / 2, {teamColumnWidth, table.cellHeight});
            popup.cells[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = cell;
            auto& textObject = Runtime::GameObject::Create("Text", &cell);
            textObject.GetTransform().StretchToParent();
            // Keeps the text 10 away from either side of the cell, whatever width the cell is
            // given.
            textObject.GetTransform().SetOffsetMin({10, 0});
            textObject.GetTransform().SetOffsetMax({-10, 0});
            // The round's points and the total stand out: their labels are bold, and their values
            // are 46 instead of 42.
            const bool total = row == RoundOverPopup::TotalPoints || row == RoundOverPopup::RoundPoints;
            if (column == RoundOverPopup::Center) {
                popup.rowLabelTexts[static_cast<std::size_t>(row)] =
                    FittedLabel(textObject, UiPalette::LabelSize, 24, total, UiPalette::TextDark);
                // A label cell has no background and no value, so the rest of the body is for the
                // teams' cells only.
                continue;
            }
            auto& image = cell.AddComponent<Runtime::Image>();
            image.SetColor(column == RoundOverPopup::Left ? PlayerCellColor : OpponentCellColor);
            // The cell starts as a flat colour. Sliced drawing keeps the corners of a rounded
            // sprite undistorted if one is set later.
            image.SetType(Runtime::Image::Type::Sliced);
            image.SetRaycastTarget(false);
            auto& value = FittedLabel(textObject, total ? 46 : 42, 28, true, UiPalette::TextDark);
            auto& values = column == RoundOverPopup::Left ? popup.leftValueTexts : popup.rightValueTexts;
            values[static_cast<std::size_t>(row)] = value;
        }
    }
    popup.topRoundedSprite = Runtime::ShapeTextures::RoundedRect(20);

    // The totals count up from the previous total as the round's points fly over.
    for (int column : {RoundOverPopup::Left, RoundOverPopup::Right}) {
        auto& texts = column == RoundOverPopup::Left ? popup.leftValueTexts : popup.rightValueTexts;
        const auto& columnCells = popup.cells[static_cast<std::size_t>(column)];
        // Not checked for null, since the loop above has just filled every cell of both columns.
        Runtime::GameObject* totalCell = columnCells[RoundOverPopup::TotalPoints].Get();
        auto& ticker = totalCell->AddComponent<ScoreTicker>();
        // The container is the panel and not the table, so what is placed in it is not cut off by
        // the score board's mask.
        ticker.tickerContainer = body;
        ticker.pointsText = texts[RoundOverPopup::RoundPoints];
        ticker.totalScoreText = texts[RoundOverPopup::TotalPoints];
        // Matches the 46 given to the total's value text above.
        ticker.normalFontSize = 46;
        ticker.largeFontSize = 54;
        Runtime::Ref<ScoreTicker> handle(&ticker);
        // Inside RoundOverPopup the name ScoreTicker stands for a callable, not for the component.
        // The callable holds a reference that can turn out empty, so a call after the component is
        // gone does nothing.
        RoundOverPopup::ScoreTicker call = [handle](std::int32_t oldScore, std::int32_t points, std::int32_t maxScore) {
            if (ScoreTicker* live = handle.Get()) live->UpdateTotalScore(oldScore, points, maxScore);
        };
        (column == RoundOverPopup::Left ? popup.leftScoreTicker : popup.rightScoreTicker) = std::move(call);
    }

    // The footer: the details toggle over the call to action.
    auto& footer = BottomChild(body, "Footer", 0, FooterHeight / 2, {RoundOverWidth, FooterHeight});
    popup.footer = footer;
    auto& toggleObject = BottomChild(footer, "MoreDetailsButton", 0, 262, {560, 84});
    auto& toggleImage = Rounded(toggleObject, UiPalette::ButtonRadius, Runtime::Color(0, 0, 0, 0.06f));
    auto& toggle = toggleObject.AddComponent<Runtime::Button>();
    toggle.SetTargetGraphic(&toggleImage);
    popup.moreInfoButtonText =
        FittedLabel(Child(toggleObject, "Caption", {-24, 0}, {440, 76}), UiPalette::LabelSize + 2, 26, true,
                    UiPalette::TextMuted);
    auto& arrow = Child(toggleObject, "Arrow", {230, 0}, {56, 56});
    Label(arrow, 34, true, UiPalette::TextMuted).SetText("\u25BC");
    popup.moreDetailsArrow = arrow;

    // 48 is the clear space under the button, with half its height added to reach the centre.
    auto& ctaObject = BottomChild(footer, "CallToAction", 0, 48 + ButtonTemplates::Height / 2,
                                  {CtaWidth, ButtonTemplates::Height});
    auto& cta = StandardButton(ctaObject, true, CtaWidth);
    popup.ctaButton = ctaObject;
    popup.ctaButtonComponent = cta.Button;
    popup.callbackButtonText = cta.Title;

    auto& toast = ToastTemplates::CreateToast(root);
    toast.GetGameObject().GetTransform().SetAnchoredPosition({0, ToastY});
    toast.SetBodyText(LocalizationManager::Localize("roundOver_toast"));
    popup.roundOverToastController = toast;

    // Left until now because it reads the cells, value texts, tickers, footer and call to action
    // set above.
    BuildPointDoubler(root, body, popup);

    // The handlers hold this plain pointer, so they must not outlive the popup.
    RoundOverPopup* screen = &popup;
    toggle.OnClick().Subscribe(popup, [screen] {
        screen->ToggleMoreInfo();
        // Read after the toggle, so the event names the form the panel is changing to.
        screen->FireUI_ChangeEvent(screen->IsPopupExpanded() ? "expanded" : "contracted");
    });
    cta.Button->OnClick().Subscribe(popup, [screen] { screen->ClosePopup(); });
    return popup;
}

// --- Game over ---

GameOverPopup& ResultPopupTemplates::BuildGameOverPopup(Runtime::GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<GameOverPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);

    auto& body = Child(root, "Panel", {0, 0}, {GameOverWidth, GameOverHeight});
    Rounded(body, UiPalette::PanelRadius, UiPalette::PanelLight);
    popup.headerText = FittedLabel(TopChild(body, "Header", 0, 84, {GameOverWidth - 120, 110}),
                                   UiPalette::TitleSize + 8, 44, true, UiPalette::TextDark);

    auto& placing = TopChild(body, "TeamPlacing", 0, 270, {200, 200});
    auto& placingImage = placing.AddComponent<Runtime::Image>();
    placingImage.SetColor(UiPalette::Accent);
    placingImage.SetRaycastTarget(false);
    // Despite their names, both sprites are bare shapes without any writing. The figure is a
    // separate label on top, changed by the two events below.
    popup.firstPlaceText = Runtime::ShapeTextures::Circle(200);
    popup.secondPlaceText = Runtime::ShapeTextures::Circle(200, 22);
    placingImage.SetSprite(popup.firstPlaceText);
    popup.teamPlacingImage = placingImage;
    // The place in figures on the medal: a gold disc for the winners, a gold ring for the runners-up.
    auto& place = Label(Child(placing, "Place", {0, 0}, {200, 200}), UiPalette::BigNumberSize + 16, true,
                        UiPalette::TextDark);
    // The medal and the figure both start as first place and stay so until a result is known.
    place.SetText("1");
    Runtime::Ref<Runtime::Text> placeText(&place);
    // The popup raises these events while it is being shown, just before it sets the medal's
    // sprite, so figure and medal change together.
    popup.onWin.Subscribe(popup, [placeText] {
        if (auto* text = placeText.Get()) text->SetText("1");
    });
    popup.onLose.Subscribe(popup, [placeText] {
        if (auto* text = placeText.Get()) text->SetText("2");
    });

    popup.finalScoreText = FittedLabel(TopChild(body, "FinalScore", 0, 430, {GameOverWidth - 160, 64}),
                                       UiPalette::BodySize, 30, true, UiPalette::TextMuted);

    // Made before the loop below, which uses the winning faces as the panels' first pictures.
    popup.blueWinScoreSprite = Face(BlueWinTop, Darker(UiPalette::TeamBlue));
    popup.blueLoseScoreSprite = Face(BlueLoseTop, BlueLoseBottom);
    popup.redWinScoreSprite = Face(RedWinTop, Darker(UiPalette::TeamRed));
    popup.redLoseScoreSprite = Face(RedLoseTop, RedLoseBottom);

    // With panels 410 wide the inner edges lie at 225 - 205 = 20 on either side of the middle, a
    // gap of 40.
    constexpr float PanelX = 225;
    // The panels' centre; at a height of 250 they reach from 505 to 755.
    constexpr float PanelFromTop = 630;
    for (bool left : {true, false}) {
        const float x = left ? -PanelX : PanelX;
        auto& panel = TopChild(body, left ? "LeftScore" : "RightScore", x, PanelFromTop, {410, 250});
        auto& background = panel.AddComponent<Runtime::Image>();
        // Both sides start with a winning face. The popup sets both again once it knows the
        // result.
        background.SetSprite(left ? popup.blueWinScoreSprite : popup.redWinScoreSprite);
        background.SetRaycastTarget(false);
        auto& team = FittedLabel(Child(panel, "Team", {0, 78}, {380, 56}), UiPalette::LabelSize, 24, true,
                                 UiPalette::TextLight);
        team.SetText(LocalizationManager::Localize(left ? "results_playerTeam" : "results_opponentTeam"));
        auto& score = FittedLabel(Child(panel, "Score", {0, -26}, {390, 120}), UiPalette::BigNumberSize, 44, true,
                                  UiPalette::TextLight);
        (left ? popup.leftScoreBackground : popup.rightScoreBackground) = background;
        (left ? popup.leftScoreText : popup.rightScoreText) = score;
        // The same label that the popup refers to directly, so a score set through either one
        // shows in the same place.
        panel.AddComponent<GameOverScore>().scoreText = score;
        // An empty holder of the banner's size. Its centre at 810 puts the top at 767, 12 below
        // the score panel.
        auto& winners = TopChild(body, left ? "LeftWinnersParent" : "RightWinnersParent", x, PanelFromTop + 180,
                                 {410, 86});
        (left ? popup.leftWinnersParent : popup.rightWinnersParent) = winners;
        // The mark sits on the panel's top right corner, standing out by 23 to the side and 43
        // above.
        auto& checkmark = TopChild(body, left ? "LeftCheckmarkParent" : "RightCheckmarkParent", x + 180,
                                   PanelFromTop - 120, {96, 96});
        (left ? popup.leftCheckmarkParent : popup.rightCheckmarkParent) = checkmark;
    }

    // Each team's picture stands over its own score panel, either side of the placing medal, drawn as the
    // table draws the seats' default pictures.
    auto& avatars = body.AddComponent<GameOverAvatars>();
    for (bool left : {true, false}) {
        const float x = left ? -PanelX : PanelX;
        auto& frame = TopChild(body, left ? "LeftAvatar" : "RightAvatar", x, AvatarFromTop, {AvatarSize, AvatarSize});
        auto& ring = frame.AddComponent<Runtime::Image>();
        ring.SetSprite(Runtime::ShapeTextures::Circle(AvatarSize));
        ring.SetColor(left ? UiPalette::TeamBlue : UiPalette::TeamRed);
        ring.SetRaycastTarget(false);
        // 16 smaller than the ring's disc, which leaves a team-coloured edge 8 wide.
        auto& picture = Child(frame, "Avatar", {0, 0}, {AvatarSize - 16, AvatarSize - 16});
        auto& image = picture.AddComponent<Runtime::Image>();
        image.SetSprite(Runtime::ShapeTextures::Circle(AvatarSize - 16));
        image.SetColor(left ? AvatarBlueFace : AvatarRedFace);
        image.SetRaycastTarget(false);
        Label(Child(picture, "Glyph", {0, 0}, {AvatarSize - 16, AvatarSize - 16}), 76, true, UiPalette::TextLight)
            .SetText(left ? "\u2660" : "\u2665");
        (left ? avatars.leftAvatarImage : avatars.rightAvatarImage) = image;
    }
    // Centred at 260 + 75 + 30 = 365, so the name's upper edge lies 6 below the picture. No text
    // is set here.
    avatars.leftNameText = FittedLabel(TopChild(body, "LeftName", -PanelX, AvatarFromTop + AvatarSize / 2 + 30,
                                                {360, 48}),
                                       UiPalette::LabelSize, UiPalette::LabelSize, true, UiPalette::TextDark);

    // The holder for the win-streak banner, reaching from 235 to 345 above the panel's bottom
    // edge.
    popup.widgetContainer = BottomChild(body, "WidgetContainer", 0, 290, {600, 110});
    auto& ctaObject = BottomChild(body, "NextGameButton", 0, 56 + ButtonTemplates::Height / 2,
                                  {CtaWidth, ButtonTemplates::Height});
    auto& cta = StandardButton(ctaObject, true, CtaWidth);
    popup.callbackButtonText = cta.Title;

    auto& toast = ToastTemplates::CreateToast(root);
    // The toast hangs from the root and not from the panel, so its height is measured from the
    // middle of the screen.
    toast.GetGameObject().GetTransform().SetAnchoredPosition({0, ToastY});
    toast.SetBodyText(LocalizationManager::Localize("gameOver_toast"));
    popup.gameOverToastPopupController = toast;

    GameOverPopup* screen = &popup;
    cta.Button->OnClick().Subscribe(popup, [screen] { screen->ClosePopup(); });
    return popup;
}

// The size is that of the holders under the score panels, and both have to change together.
void ResultPopupTemplates::BuildBanner(Runtime::GameObject& root, const char* captionKey, bool winners, bool blue) {
    root.GetTransform().SetSizeDelta({410, 86});
    // The blue flag matters only to the losers; the winners' banner looks the same on either side.
    const Runtime::Color color = winners ? UiPalette::Accent : (blue ? BlueLoseBottom : RedLoseBottom);
    Rounded(root, UiPalette::ButtonRadius, color).SetRaycastTarget(false);
    auto& caption = FittedLabel(Child(root, "Caption", {0, 0}, {380, 80}), UiPalette::BodySize, 28, true,
                                winners ? UiPalette::TextDark : UiPalette::TextLight);
    caption.SetText(LocalizationManager::Localize(captionKey));
}

void ResultPopupTemplates::BuildCheckmark(Runtime::GameObject& root) {
    // As large as the checkmark holders in BuildGameOverPopup.
    root.GetTransform().SetSizeDelta({96, 96});
    auto& disc = root.AddComponent<Runtime::Image>();
    disc.SetSprite(Runtime::ShapeTextures::Circle(96));
    disc.SetColor(UiPalette::Success);
    disc.SetRaycastTarget(false);
    Label(Child(root, "Tick", {0, 0}, {96, 96}), 60, true, UiPalette::TextLight).SetText("\u2713");
}

// --- Team-score explanations ---

TeamScoreContextualPopup& ResultPopupTemplates::BuildTeamScoreContextualPopup(Runtime::GameObject& root) {
    // The body starts at 430, below the miniature, which is centred at 285 and 230 high and so
    // ends at 400.
    ExplanationPanel made = BuildExplanationPanel(root, 430, 600);
    auto& popup = root.AddComponent<TeamScoreContextualPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(made.transitions);
    // Title and body are handed over without text, for the popup to fill in.
    popup.headerText = *made.title;
    popup.helpText = *made.body;
    popup.playerTeamColor = UiPalette::TeamBlue;
    popup.opponentTeamColor = UiPalette::TeamRed;
    // Only handed to the popup here; nothing in this tree draws it at first.
    popup.greenOverlay = Face(UiPalette::Success, SuccessDark);

    // The miniature of the tapped widget: the predicted score over the tricks against the bid.
    auto& widget = TopChild(*made.panel, "Widget", 0, 285, {500, 230});
    // Blue is only the starting colour; the popup has both teams' colours and the background to
    // apply them to.
    auto& background = Rounded(widget, UiPalette::PanelRadius, UiPalette::TeamBlue);
    background.SetRaycastTarget(false);
    popup.widgetBackground = background;
    popup.bidPenaltyText =
        FittedLabel(Child(widget, "BidPenalty", {0, 42}, {460, 100}), 72, 40, true, UiPalette::TextLight);
    popup.tricksBidText =
        FittedLabel(Child(widget, "TricksBid", {0, -60}, {460, 80}), 44, 28, false, UiPalette::TextLight);
    // These repeat the font sizes of the two labels above, and a change to one needs the same
    // change to the other.
    popup.bidMetPenaltySize = 72;
    popup.trickBidSize = 44;

    TeamScoreContextualPopup* screen = &popup;
    // A further tap while the popup is closing must not start another close.
    made.close->OnClick().Subscribe(popup, [screen] {
        if (!screen->IsClosing()) screen->CloseAsVoid();
    });
    return popup;
}

TeamScoreContextualPopupV2& ResultPopupTemplates::BuildTeamScoreContextualPopupV2(Runtime::GameObject& root) {
    // The strip, centred at 270 and 180 high, ends at 360, which leaves 40 before the body at 400.
    ExplanationPanel made = BuildExplanationPanel(root, 400, 620);
    auto& popup = root.AddComponent<TeamScoreContextualPopupV2>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(made.transitions);
    popup.playerTeamColor = UiPalette::TeamBlue;
    popup.opponentTeamColor = UiPalette::TeamRed;
    // The texts do not depend on the score, so they are set once here and the popup gets no
    // reference to them. It receives only the strip's background and the team colours.
    made.title->SetText(LocalizationManager::Localize("teamScoreV2_title"));
    made.body->SetText(LocalizationManager::Localize("teamScoreV2_body"));

    auto& strip = TopChild(*made.panel, "Widget", 0, 270, {500, 180});
    auto& background = Rounded(strip, UiPalette::PanelRadius, UiPalette::TeamBlue);
    background.SetRaycastTarget(false);
    popup.widgetBackground = background;
    FittedLabel(Child(strip, "Caption", {0, 0}, {460, 120}), 52, 32, true, UiPalette::TextLight)
        .SetText(LocalizationManager::Localize("teamScoreV2_caption"));

    TeamScoreContextualPopupV2* screen = &popup;
    made.close->OnClick().Subscribe(popup, [screen] {
        if (!screen->IsClosing()) screen->CloseAsVoid();
    });
    return popup;
}

TerminologyPopup& ResultPopupTemplates::BuildTerminologyPopup(Runtime::GameObject& root) {
    // With no miniature on this panel, the body can start at 170, soon after the header ends at
    // 125. It still ends at 1020, as in the second explanation popup.
    ExplanationPanel made = BuildExplanationPanel(root, 170, 850);
    auto& popup = root.AddComponent<TerminologyPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(made.transitions);
    made.title->SetText(LocalizationManager::Localize("terminology_title"));
    made.body->SetText(LocalizationManager::Localize("terminology_body"));
    made.body->SetAlignment(Runtime::TextAlignment::Left);
    TerminologyPopup* screen = &popup;
    // Goes through the popup's own ClosePopup, where the other two explanation popups test for a
    // running close in the handler.
    made.close->OnClick().Subscribe(popup, [screen] { screen->ClosePopup(); });
    return popup;
}

}  // namespace Tarnwick::Spades
