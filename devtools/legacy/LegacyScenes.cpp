/*
 * Builds two developer scenes entirely in code: an older four-seat card table and a lab for trying
 * out a fanned hand. Small helpers create an object at a fixed place and size, add its components
 * and hand back the part the caller needs; the two builders then store those parts as references
 * in the scene's driver component. Positions are relative to the parent, so where an object hangs
 * matters as much as its numbers. Two of the helpers are also passed on as factories, so that more
 * bid buttons and result rows can be made while the scene runs.
 */
#include "devtools/legacy/LegacyScenes.h"

#include <array>
#include <string>

#include "devtools/legacy/CardFanController.h"
#include "devtools/legacy/DeprecatedHumanPlayer.h"
#include "devtools/legacy/PlayerCardLab.h"
#include "devtools/legacy/SeatWidgets.h"
#include "devtools/legacy/SpadesVisualizedController.h"
#include "devtools/samples/SampleScreen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/GridLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Shadow.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "table/CardSelectController.h"
#include "table/hand/SpadesCardFanController.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

namespace Palette = UiPalette;
using Runtime::Color;
using Runtime::GameObject;
using Runtime::Vector2;

const Color Felt = Color::FromRgba8(0x1B, 0x5E, 0x3B);
// Black at 45 percent opacity, so what lies behind a seat plate or the progress track shows
// through.
const Color Chip = Color(0, 0, 0, 0.45f);

// The entries stand in team order, each a team colour with its text colour. Four of them are
// enough even if each of the four seats plays for itself.
TeamAestheticDefinitions TeamColours() {
    TeamAestheticDefinitions teams;
    teams.aestheticByTeam = {{Palette::TeamBlue, Palette::TextLight},
                             {Palette::TeamRed, Palette::TextLight},
                             {Color::FromRgba8(0x43, 0xA0, 0x47), Palette::TextLight},
                             {Color::FromRgba8(0x8E, 0x24, 0xAA), Palette::TextLight}};
    return teams;
}

// Sets only size and offset from the parent. Callers that want to fill the parent pass zeros and
// call `StretchToParent` afterwards.
GameObject& Place(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    auto& object = GameObject::Create(name, &parent);
    object.GetTransform().SetSizeDelta(size);
    object.GetTransform().SetAnchoredPosition(at);
    return object;
}

// Returns the text, not its object; callers reach the object through `GetGameObject()` when they
// add a shadow or hang further labels under it.
Runtime::Text& Caption(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, float fontSize,
                       const std::string& text, Color color = Palette::TextLight, bool bold = true) {
    auto& object = Place(parent, name, at, size);
    auto& label = TemplateParts::FittedLabel(object, fontSize, 24, bold, color);
    label.SetText(text);
    return label;
}

// The row computes its cells in the coordinates of `table`, so the card views must hang under
// something that shares them. `fit` is off unless asked for, and of the rows built here only seat
// 0's hand asks.
CardFanController& Row(GameObject& table, const std::string& name, Vector2 at, Vector2 size, CardAlignment alignment,
                       float spacing, float scale, bool fit = false) {
    auto& row = Place(table, name, at, size).AddComponent<CardFanController>();
    row.alignment = alignment;
    row.spacing = spacing;
    row.cardScale = scale;
    row.adjustInBounds = fit;
    // Read after `Place` has set the position. The field's own default is the zero vector, which
    // is not where these rows stand.
    row.lastPosition = row.GetTransform().LocalPosition();
    return row;
}

SpadesPlayerGameWidget& SeatWidget(GameObject& table, int seat, Vector2 at) {
    auto& object = Place(table, "SeatWidget" + std::to_string(seat), at, {300, 130});
    // The plate takes no raycasts, so it does not catch a tap meant for something beneath it.
    TemplateParts::Rounded(object, Palette::ButtonRadius, Chip).SetRaycastTarget(false);
    auto& widget = object.AddComponent<SpadesPlayerGameWidget>();
    widget.teamAesthetics = TeamColours();
    // The avatar disc hangs centred inside the border disc, so the border shows as a ring: (104 -
    // 88) / 2 leaves 8 units all round.
    auto& border = Place(object, "AvatarBorder", {-95, 0}, {104, 104});
    widget.avatarBorder = Runtime::Ref<Runtime::Image>(TemplateParts::Disc(border, 104, Palette::TextLight));
    auto& avatar = Place(border, "Avatar", {0, 0}, {88, 88});
    widget.avatarImage = Runtime::Ref<Runtime::Image>(TemplateParts::Disc(avatar, 88, Palette::PanelDark));
    auto& name = Caption(object, "Name", {55, 30}, {190, 50}, 36, "Player Seat " + std::to_string(seat));
    widget.nameText = Runtime::Ref<Runtime::Text>(name);
    widget.nameOutline = Runtime::Ref<Runtime::Shadow>(name.GetGameObject().AddComponent<Runtime::Shadow>());
    // The fixed words "Bid" and "Won" are separate labels the widget gets no reference to, so
    // updating a number can't overwrite them.
    Caption(object, "BidLabel", {5, -28}, {60, 44}, 28, "Bid", Palette::Accent);
    widget.bidText = Runtime::Ref<Runtime::Text>(Caption(object, "Bid", {50, -28}, {40, 44}, 36, "0"));
    Caption(object, "TrickLabel", {100, -28}, {70, 44}, 28, "Won", Palette::Accent);
    widget.trickText = Runtime::Ref<Runtime::Text>(Caption(object, "Tricks", {148, -28}, {40, 44}, 36, "0"));
    // The centre lies on the plate's right edge (300 / 2 = 150) near the top, so the badge
    // overhangs the corner. The count is its child and disappears with it when the badge is
    // hidden.
    auto& bags = Place(object, "Bags", {150, 58}, {64, 64});
    TemplateParts::Disc(bags, 64, Palette::Accent);
    widget.bagWidget = Runtime::Ref<GameObject>(bags);
    widget.bagText =
        Runtime::Ref<Runtime::Text>(Caption(bags, "BagCount", {0, 0}, {64, 64}, 34, "0", Palette::TextDark));
    return widget;
}

// Has the signature of `makeCopy` and builds a fresh button each time, so a copy does not inherit
// the caption, colour or callback the template has at that moment. No position is set, because the
// grid assigns it.
BidChoiceButton* MakeBidButton(GameObject& parent) {
    auto& object = GameObject::Create("BidChoiceButton", &parent);
    object.GetTransform().SetSizeDelta({130, 110});
    // The background goes on the same object as the `Button`, which is where `BidChoiceButton`
    // looks for the image it greys and restores.
    TemplateParts::Rounded(object, Palette::ButtonRadius, Palette::Accent);
    auto& control = object.AddComponent<Runtime::Button>();
    auto& label = GameObject::Create("Text", &object);
    label.GetTransform().StretchToParent();
    // Two words (the blind-nil question's captions) break onto two lines rather than shrink.
    auto& text = TemplateParts::FittedLabel(label, Palette::ButtonSize, 28, true, Palette::TextDark, true);
    text.SetText("0");
    auto& button = object.AddComponent<BidChoiceButton>();
    button.button = Runtime::Ref<Runtime::Button>(control);
    button.displayText = Runtime::Ref<Runtime::Text>(text);
    // Each button carries its own factory, so whichever one `ShowButtons` finds first in the row
    // can serve as the template.
    button.makeCopy = MakeBidButton;
    return &button;
}

// The bid panel: a title and a grid of number buttons, with one authored button for the others to copy.
GameObject& BidPanel(GameObject& table) {
    auto& panel = Place(table, "BidChoiceWidget", {0, -330}, {1020, 360});
    TemplateParts::Rounded(panel, Palette::PanelRadius, Palette::PanelDark);
    Caption(panel, "Title", {0, 135}, {900, 70}, 48, "Your bid");
    // `BuildOlderTable` finds this object by its name and dereferences the result unchecked, so
    // the two strings must change together.
    auto& group = Place(panel, "BidLayoutGroup", {0, -35}, {980, 240});
    auto& grid = group.AddComponent<Runtime::GridLayoutGroup>();
    // Seven cells fit across the 980 units: 7 * 130 + 6 * 8 = 958, while an eighth would need
    // 1096. Two rows take 2 * 110 + 12 = 232 of the 240 in height, which gives room for the 14
    // bids from 0 to 13.
    grid.SetCellSize({130, 110});
    grid.SetSpacing({8, 12});
    // The row must start with one button: `ShowButtons` looks for its template among the existing
    // children, and without one the seat would bid the minimum unasked.
    MakeBidButton(group);
    return panel;
}

Runtime::Text& HeaderCaption(GameObject& panel, int column) {
    // Uses the same 40 + 124 * column as the cells in `MakeResultsRow`, giving 40, 164, 288 and
    // 412. Panel, row group and rows are all centred on the same x, so a change to one formula
    // must be made in the other.
    auto& object =
        Place(panel, "Header" + std::to_string(column), {40 + 124 * static_cast<float>(column), 420}, {120, 90});
    return TemplateParts::FittedLabel(object, 28, 18, true, Palette::Accent, true);
}

// Serves both for the first row and as the popup's factory for more. It sets a size but no
// position, since the vertical layout stacks the rows.
SpadesResultsPopupRow* MakeResultsRow(GameObject& group) {
    auto& object = GameObject::Create("ResultsRow", &group);
    object.GetTransform().SetSizeDelta({920, 140});
    auto& row = object.AddComponent<SpadesResultsPopupRow>();
    row.teamAesthetics = TeamColours();
    auto& border = Place(object, "AvatarBorder", {-400, 0}, {110, 110});
    row.avatarBorder = Runtime::Ref<Runtime::Image>(TemplateParts::Disc(border, 110, Palette::TextLight));
    auto& avatar = Place(border, "Avatar", {0, 0}, {94, 94});
    row.avatarImage = Runtime::Ref<Runtime::Image>(TemplateParts::Disc(avatar, 94, Palette::PanelDark));
    // Disc and letter form one object, so the winner's mark can be shown or hidden in one go.
    auto& crown = Place(object, "Winner", {-350, 45}, {50, 50});
    TemplateParts::Disc(crown, 50, Palette::Accent);
    Caption(crown, "Mark", {0, 0}, {50, 50}, 30, "W", Palette::TextDark);
    row.winnerWidget = Runtime::Ref<GameObject>(crown);
    auto& name = Caption(object, "Name", {-200, 0}, {260, 60}, 40, "Player Seat");
    row.playerNameText = Runtime::Ref<Runtime::Text>(name);
    row.playerNameOutline = Runtime::Ref<Runtime::Shadow>(name.GetGameObject().AddComponent<Runtime::Shadow>());
    for (int i = 0; i < 4; ++i) {
        // Cells are 116 wide at a step of 124, leaving 8 units between neighbours.
        auto& cellObject = Place(object, "Cell" + std::to_string(i), {40 + 124 * static_cast<float>(i), 0}, {116, 110});
        SpadesResultsPopupRow::ResultsCell cell;
        cell.backgroundImage = Runtime::Ref<Runtime::Image>(TemplateParts::Rounded(cellObject, 18, Palette::TeamBlue));
        auto& stat = Caption(cellObject, "Stat", {0, 0}, {110, 100}, 48, "0");
        cell.statText = Runtime::Ref<Runtime::Text>(stat);
        cell.outline = Runtime::Ref<Runtime::Shadow>(stat.GetGameObject().AddComponent<Runtime::Shadow>());
        // Added only once its three references are set: the vector stores a copy, so later changes
        // to the local `cell` would not reach the row.
        row.cells.push_back(cell);
    }
    return &row;
}

// The popup component sits on the full-size overlay, not on the inner panel, so switching that one
// object off removes the dimming and the results together.
SpadesResultsPopup& ResultsPanel(GameObject& content) {
    auto& dim = Place(content, "ResultsPopup", {0, 0}, {0, 0});
    dim.GetTransform().StretchToParent();
    dim.AddComponent<Runtime::Image>().SetColor(Palette::Overlay);
    auto& popup = dim.AddComponent<SpadesResultsPopup>();
    auto& panel = Place(dim, "Panel", {0, 40}, {1000, 1180});
    TemplateParts::Rounded(panel, Palette::PanelRadius, Palette::PanelDark);
    popup.titleText =
        Runtime::Ref<Runtime::Text>(Caption(panel, "Title", {0, 520}, {900, 90}, Palette::TitleSize, "Results"));
    // The order of the headers is the order of the cells in each row, column 0 first.
    for (int i = 0; i < 4; ++i) popup.headerTexts.emplace_back(HeaderCaption(panel, i));
    auto& group = Place(panel, "Rows", {0, 80}, {920, 620});
    auto& layout = group.AddComponent<Runtime::VerticalLayoutGroup>();
    // Four rows of 140 with three gaps of 14 need 602 units and so fit the group's 620.
    layout.SetSpacing(14);
    // With size control and forced expansion off, the layout only places the rows, and each keeps
    // the 920 by 140 it was made with.
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    popup.resultsDisplayGroup = Runtime::Ref<GameObject>(group);
    popup.templateRow = Runtime::Ref<SpadesResultsPopupRow>(*MakeResultsRow(group));
    popup.copyTemplateRow = MakeResultsRow;
    // The labels hang under the numbers, so that hiding the numbers hides them too.
    auto& current = Caption(panel, "CurrentScore", {-60, -290}, {140, 56}, 48, "0");
    Caption(current.GetGameObject(), "BestLabel", {-230, 0}, {300, 56}, 40, "Best total", Palette::TextLight, false);
    popup.currentScoreText = Runtime::Ref<Runtime::Text>(current);
    auto& target = Caption(panel, "TargetScore", {320, -290}, {160, 56}, 48, "0");
    Caption(target.GetGameObject(), "TargetLabel", {-170, 0}, {180, 56}, 40, "of", Palette::TextLight, false);
    popup.targetScoreText = Runtime::Ref<Runtime::Text>(target);
    // The bar's track hangs under the score as well, so that it goes with the bar.
    auto& track = Place(current.GetGameObject(), "ProgressTrack", {60, -80}, {880, 40});
    TemplateParts::Rounded(track, 20, Chip).SetRaycastTarget(false);
    auto& fill = Place(panel, "GameProgressBar", {0, -370}, {880, 40});
    auto& fillImage = fill.AddComponent<Runtime::Image>();
    fillImage.SetColor(Palette::Accent);
    // Progress is drawn by the fill amount, from 0 for empty to 1 for full, so the bar's rectangle
    // keeps the track's size throughout.
    fillImage.SetType(Runtime::Image::Type::Filled);
    fillImage.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    fillImage.SetFillAmount(0);
    fillImage.SetRaycastTarget(false);
    popup.gameProgressBar = Runtime::Ref<Runtime::Image>(fillImage);
    popup.fakeAvatarSprites.assign(4, nullptr);
    auto& close = Sample::SampleParts::Button(panel, "ButtonContinue", "Continue", Palette::Accent, 420, 110);
    close.GetTransform().SetAnchoredPosition({0, -490});
    // The handler keeps a `Ref` and looks the object up at each press, as the popup may be gone by
    // then. It only deactivates the popup, which can therefore be shown again.
    const Runtime::Ref<GameObject> shown(dim);
    close.OnClick().Subscribe(close.DestroyCancellationToken(), [shown] {
        if (auto* object = shown.Get()) object->SetActive(false);
    });
    return popup;
}

}  // namespace

SpadesVisualizedController& LegacyScenes::BuildOlderTable() {
    // Has to stay ahead of the first object. Components are added below before their references
    // are filled in, and this local spans all of that until the return.
    Runtime::SceneManager::AwakeDeferral deferral;
    const auto screen = Sample::SampleScreen::Build("Older table");
    // The card views' taps reach the human seat through a card selection on the scene's root.
    auto& taps = screen.root->AddComponent<CardSelectController>();
    // Set once and left on here; which cards can be tapped is decided by `PlayCard`, which
    // registers just the playable views.
    taps.isPlayerTurn = true;
    taps.showDebug = false;
    GameObject& content = *screen.content;
    auto& felt = Place(content, "Felt", {0, 0}, {0, 0});
    felt.GetTransform().StretchToParent();
    felt.AddComponent<Runtime::Image>().SetColor(Felt);

    auto& table = Place(content, "Table", {0, 0}, {1080, 1780});
    auto& driver = table.AddComponent<SpadesVisualizedController>();
    // Sits at the table's origin with no offset, so its local coordinates equal the table's. The
    // rows compute their cells in those coordinates, and a shifted holder would shift every card
    // hung under it.
    auto& holder = Place(table, "VisualCardsHolder", {0, 0}, {0, 0});
    driver.visualCardsHolder = Runtime::Ref<GameObject>(holder);

    // A spacing of 0.3, against 76 in the player's hand, lays the cards almost on top of each
    // other, so the row looks like a pile.
    driver.deckCardController =
        Runtime::Ref<CardFanController>(Row(table, "DeckRow", {0, 760}, {150, 210}, CardAlignment::Left, 0.3f, 0.6f));
    // The position in the list is the seat number, here and in the two lists for won tricks and
    // widgets: 0 at the bottom, 1 left, 2 top, 3 right. The side seats use vertical rows, and only
    // seat 0 shows its cards at full scale.
    driver.handControllerBySeat = {
        Runtime::Ref<CardFanController>(
            Row(table, "HandSeat0", {0, -650}, {1040, 230}, CardAlignment::Center, 76, 1, true)),
        Runtime::Ref<CardFanController>(
            Row(table, "HandSeat1", {-455, 60}, {150, 600}, CardAlignment::CenterVertical, 34, 0.6f)),
        Runtime::Ref<CardFanController>(Row(table, "HandSeat2", {0, 600}, {700, 180}, CardAlignment::Center, 44, 0.6f)),
        Runtime::Ref<CardFanController>(
            Row(table, "HandSeat3", {455, 60}, {150, 600}, CardAlignment::CenterVertical, 34, 0.6f))};
    driver.tricksWonControllerBySeat = {
        Runtime::Ref<CardFanController>(Row(table, "WonSeat0", {-420, -420}, {120, 150}, CardAlignment::Left, 3, 0.4f)),
        Runtime::Ref<CardFanController>(Row(table, "WonSeat1", {-455, -360}, {120, 150}, CardAlignment::Left, 3, 0.4f)),
        Runtime::Ref<CardFanController>(Row(table, "WonSeat2", {380, 760}, {120, 150}, CardAlignment::Left, 3, 0.4f)),
        Runtime::Ref<CardFanController>(Row(table, "WonSeat3", {455, -360}, {120, 150}, CardAlignment::Left, 3, 0.4f))};
    driver.trickCardController =
        Runtime::Ref<CardFanController>(Row(table, "TrickRow", {0, 40}, {620, 240}, CardAlignment::Center, 140, 0.8f));
    driver.playerWidgetBySeat = {Runtime::Ref<SpadesPlayerGameWidget>(SeatWidget(table, 0, {340, -420})),
                                 Runtime::Ref<SpadesPlayerGameWidget>(SeatWidget(table, 1, {-380, 440})),
                                 Runtime::Ref<SpadesPlayerGameWidget>(SeatWidget(table, 2, {-340, 760})),
                                 Runtime::Ref<SpadesPlayerGameWidget>(SeatWidget(table, 3, {380, 440}))};
    auto& bidPanel = BidPanel(table);
    driver.bidChoiceWidget = Runtime::Ref<GameObject>(bidPanel);
    driver.bidLayoutGroup = Runtime::Ref<GameObject>(*bidPanel.FindChild("BidLayoutGroup"));
    // Hangs under `content` and not under the table, so its overlay stretches over the whole
    // screen area and not just the table's rectangle.
    driver.resultsWidget = Runtime::Ref<SpadesResultsPopup>(ResultsPanel(content));
    return driver;
}

PlayerCardLab& LegacyScenes::BuildCardFanLab() {
    // Needed first here as well: `lab` and `fan` are added before their fields are assigned.
    Runtime::SceneManager::AwakeDeferral deferral;
    const auto screen = Sample::SampleScreen::Build("Card-fan lab");
    GameObject& content = *screen.content;
    auto& felt = Place(content, "Felt", {0, 0}, {0, 0});
    felt.GetTransform().StretchToParent();
    felt.AddComponent<Runtime::Image>().SetColor(Felt);

    auto& lab = content.AddComponent<PlayerCardLab>();
    auto& hand = Place(content, "PlayerHand", {-25, -600}, {1000, 210});
    auto& fan = hand.AddComponent<SpadesCardFanController>();
    fan._isPlayerHand = true;
    fan.legalSpacing = 1.6f;
    lab._playerHandTransform = Runtime::Ref<GameObject>(hand);
    lab._cardFanController = Runtime::Ref<SpadesCardFanController>(fan);
    auto& discard = Place(content, "DiscardPile", {0, 700}, {150, 210});
    lab._discardPile = Runtime::Ref<GameObject>(discard);

    // Puts a label on the left and its field on the right at the same height. It captures
    // `content` by reference, which is fine because it is called only inside this function.
    const auto input = [&content](const std::string& name, const std::string& label, float y) -> Runtime::InputField& {
        Caption(content, name + "Label", {-260, y}, {460, 90}, Palette::BodySize, label);
        auto& object = Place(content, name, {230, y}, {300, 96});
        TemplateParts::Rounded(object, Palette::ButtonRadius, Palette::PanelLight);
        auto& field = object.AddComponent<Runtime::InputField>();
        auto& textObject = GameObject::Create("Text", &object);
        textObject.GetTransform().StretchToParent();
        field.SetTextComponent(&TemplateParts::FittedLabel(textObject, Palette::BodySize, 24, true, Palette::TextDark));
        return field;
    };
    // The three heights are 120 apart and a field is 96 high, so 24 units stay free between them.
    lab._numberOfCardsInput = Runtime::Ref<Runtime::InputField>(input("NumberOfCards", "Cards to deal", 520));
    lab._numberOfCardsToDeleteInput = Runtime::Ref<Runtime::InputField>(input("CardToRemove", "Index to remove", 400));
    lab._setLegalSuitInput = Runtime::Ref<Runtime::InputField>(input("LegalSuit", "Legal suit (0-3)", 280));

    // The button handlers outlive this function and may outlive the lab, so they hold a `Ref` and
    // do nothing once it is empty.
    const Runtime::Ref<PlayerCardLab> labRef(lab);
    struct Action {
        const char* name;
        const char* caption;
        void (*run)(PlayerCardLab&);
    };
    // Lambdas without captures convert to the plain function pointer in `Action`. Its return type
    // is void, so dealing is started with `Forget` and not awaited.
    const std::array<Action, 5> actions{{
        {"ButtonGive", "Give player cards", [](PlayerCardLab& l) { l.GivePlayerCards().Forget(); }},
        {"ButtonRemove", "Remove a card", [](PlayerCardLab& l) { l.RemoveRandomCard(); }},
        {"ButtonLegal", "Set legal cards", [](PlayerCardLab& l) { l.SetLegalCards(); }},
        {"ButtonReset", "Reset spacing", [](PlayerCardLab& l) { l.ResetSpacing(); }},
        {"ButtonDynamic", "Dynamic spacing", [](PlayerCardLab& l) { l.DynamicSpacing(); }},
    }};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto& button =
            Sample::SampleParts::Button(content, actions[i].name, actions[i].caption, Palette::Accent, 480, 110);
        const float column = i % 2 == 0 ? -250.0f : 250.0f;
        // The integer division gives two buttons to a line: 0 and 1 at y 120, 2 and 3 at -20, and
        // the fifth alone on the left at -160. At 480 wide and 500 apart, the columns keep a gap
        // of 20.
        button.GetTransform().SetAnchoredPosition({column, 120 - 140 * static_cast<float>(i / 2)});
        // Copies the pointer out of the local table, so the handler does not refer to `actions`
        // after this function has returned.
        const auto run = actions[i].run;
        button.OnClick().Subscribe(button.DestroyCancellationToken(), [labRef, run] {
            if (auto* l = labRef.Get()) run(*l);
        });
    }
    return lab;
}

// Gives the builder the signature that takes a scene. The argument is unused and the returned
// driver is dropped, because the objects already hang in the tree that `SampleScreen::Build` made.
void LegacyScenes::BuildOlderTableScene(Runtime::Scene&) { BuildOlderTable(); }

void LegacyScenes::BuildCardFanLabScene(Runtime::Scene&) { BuildCardFanLab(); }

}  // namespace Tarnwick::Spades
