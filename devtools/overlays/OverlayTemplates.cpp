/*
 * Builds the object trees of the debug overlays, their two buttons and the statistics list in
 * code, and wires their components together. Each builder works under an object it is handed,
 * creates the children first, then points the components' references at them and returns what it
 * wired. Register files four of the builders under template ids, while
 * InstallPerformanceOverlayIfDebug runs the overlay's builder directly and keeps the result in
 * process state. The row builder serves the statistics list twice: at once for the header, and
 * later through the factory given to the container.
 */
#include "devtools/overlays/OverlayTemplates.h"

#include <string_view>

#include "devtools/console/ConsoleControls.h"
#include "devtools/overlays/DebugResetButton.h"
#include "devtools/overlays/DebugStatisticsDisplay.h"
#include "devtools/overlays/FpsWidgets.h"
#include "devtools/overlays/PerformanceDisplay.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Glow.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/SortingLayers.h"
#include "runtime/ui/Text.h"
#include "ui/screen/ScreenFit.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades::OverlayTemplates {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using Runtime::Vector2;

// Just under the loading overlay's canvas on the topmost layer: the readouts stay readable over every
// popup, and the loading overlay still covers them.
constexpr int OverlaySortingOrder = 900;
constexpr float OverlayMargin = 16;
constexpr Color ReadoutBackdrop = Color(0, 0, 0, 0.65f);
constexpr Color BarTrack = Color::FromRgba8(0x37, 0x47, 0x4F);
constexpr Color FieldFace = Color::FromRgba8(0xEC, 0xEF, 0xF1);

// A row's parts are laid out from these numbers, from the right edge inward: padding, "+" button,
// gap, input, gap, then the label and bar. BuildStatisticRow adds them up, so a change to one of
// the widths moves the label and the bar along with it.
constexpr float RowHeight = 120;
constexpr float RowPadding = 24;
constexpr float AddButtonSize = 88;
constexpr float InputWidth = 300;

// An object hung from a corner of its parent (anchor and pivot at `corner`), `offset` inward.
GameObject& Cornered(GameObject& parent, const std::string& name, Vector2 corner, Vector2 offset, Vector2 size) {
    // With anchor and pivot at the same corner, the offset is measured from the parent's corner to
    // the object's own. Its sign therefore depends on the corner: inward from the top-left {0, 1}
    // is +x and -y, and from the top-right {1, 1} it is negative on both axes.
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors(corner, corner);
    transform.SetPivot(corner);
    transform.SetAnchoredPosition(offset);
    transform.SetSizeDelta(size);
    return object;
}

// A readout: white text on a dark backdrop that lets touches through.
Runtime::Text& Readout(GameObject& object, Runtime::TextAlignment alignment) {
    object.AddComponent<Runtime::Image>().SetColor(ReadoutBackdrop);
    auto& textObject = GameObject::Create("Text", &object);
    // The label fills the backdrop less 14 units at each side and 8 at top and bottom, so in the
    // 200 by 70 frame-rate box the text has 172 by 54.
    textObject.GetTransform().StretchToParent();
    textObject.GetTransform().SetOffsetMin({14, 8});
    textObject.GetTransform().SetOffsetMax({-14, -8});
    auto& text = TemplateParts::Label(textObject, UiPalette::LabelSize, true, UiPalette::TextLight);
    text.SetAlignment(alignment);
    text.SetWordWrapping(false);
    return text;
}

// A label of a row, from its left edge, leaving `right` free at the right.
Runtime::Text& RowLabel(GameObject& row, float right) {
    auto& object = GameObject::Create("Text", &row);
    auto& transform = object.GetTransform();
    // The label stretches with the row. Its bottom edge stops 34 units up because the progress bar
    // takes the band from 14 to 30 at the row's foot, which leaves 4 units between them; in a row
    // of 120 the label is 120 - 34 - 8 = 78 high.
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetOffsetMin({RowPadding, 34});
    transform.SetOffsetMax({-right, -8});
    auto& text = TemplateParts::Label(object, UiPalette::BodySize, false, UiPalette::TextLight);
    text.SetAlignment(Runtime::TextAlignment::Left);
    text.SetWordWrapping(false);
    // A long caption is cut with an ellipsis, since wrapping is off and the input and the button
    // stand to its right.
    text.SetOverflow(Runtime::TextOverflow::Ellipsis);
    return text;
}

}  // namespace

// Puts both readouts on one canvas and their controlling components on `root`. The returned
// pointers refer to components that belong to the built objects, so they must not be used after
// those are destroyed.
PerformanceOverlay BuildPerformanceOverlay(GameObject& root) {
    // Every part is wired before any of them wakes (as in a template's build).
    Runtime::SceneManager::AwakeDeferral deferral;
    auto& canvasObject = GameObject::Create("Canvas", &root);
    auto& canvas = canvasObject.AddComponent<Runtime::Canvas>();
    canvas.SetSortingLayerName(Runtime::SortingLayers::Names().back());
    canvas.SetSortingOrder(OverlaySortingOrder);
    ScreenFit::AddScaler(canvasObject);

    // The report: three lines at the top-left corner. The overlay shows and hides the label's own
    // object, so its dark backdrop is a glow of the label, over the text's rectangle and a margin round it.
    constexpr float glowMargin = 14;
    // The glow reaches 14 units beyond the label, so the label starts at 16 + 14 = 30 from both
    // screen edges and the backdrop itself keeps the 16-unit margin that the other readout has.
    auto& reportObject = Cornered(canvasObject, "PerformanceDisplay", {0, 1},
                                  {OverlayMargin + glowMargin, -(OverlayMargin + glowMargin)}, {640, 130});
    auto& reportText = TemplateParts::Label(reportObject, UiPalette::LabelSize, true, UiPalette::TextLight);
    reportText.SetAlignment(Runtime::TextAlignment::Left);
    reportText.SetWordWrapping(false);
    auto& backdrop = reportObject.AddComponent<Runtime::Glow>();
    backdrop.SetColor(ReadoutBackdrop);
    backdrop.SetSize(glowMargin);
    backdrop.SetCornerRadius(12);
    // The component sits on the root and not on the label's object, because it is the one that
    // switches that object on and off; hiding the report leaves the component's own object active.
    auto& display = root.AddComponent<PerformanceDisplay>();
    display.displayText = Runtime::Ref<Runtime::Text>(&reportText);
    // The label starts hidden, and PerformanceDisplay sets its real state when it starts. Outside
    // debug mode that step is skipped, so the label stays hidden.
    reportObject.SetActive(false);

    // The plain readout at the top-right corner.
    auto& fpsObject = Cornered(canvasObject, "DisplayFPSWidget", {1, 1}, {-OverlayMargin, -OverlayMargin}, {200, 70});
    auto& fpsText = Readout(fpsObject, Runtime::TextAlignment::Center);
    fpsText.SetText("--");
    auto& widget = fpsObject.AddComponent<DisplayFPSWidget>();
    widget.displayText = Runtime::Ref<Runtime::Text>(&fpsText);
    fpsObject.SetActive(false);

    // The controller is on the root for the same reason as the report's component: the widget's
    // own object is inactive from the start, so something outside it has to switch it on.
    auto& controller = root.AddComponent<DebugFPSWidgetController>();
    controller.displayFPSWidget = Runtime::Ref<DisplayFPSWidget>(&widget);
    return {&display, &controller};
}

// The two buttons sit on the console's general page: they wear its faces.
DebugFPSButtonToggle& BuildFpsToggleButton(GameObject& root) {
    // The button must be built before the caption is looked up, since the search through the
    // root's children finds the text that this call creates.
    auto& button = ConsoleControls::Button(root, FpsToggleCaption, ConsoleControls::NeutralColor);
    auto& toggle = root.AddComponent<DebugFPSButtonToggle>();
    toggle.buttonText = Runtime::Ref<Runtime::Text>(root.GetComponentInChildren<Runtime::Text>());
    // The click handler holds a plain pointer, so it may run only while the toggle exists. The
    // toggle is also the object passed to Subscribe as the subscriber.
    DebugFPSButtonToggle* target = &toggle;
    button.OnClick().Subscribe(toggle, [target] { target->ToggleFPS(); });
    return toggle;
}

DebugResetButton& BuildResetButton(GameObject& root) {
    auto& button = ConsoleControls::Button(root, ResetCaption, ConsoleControls::DangerColor);
    auto& reset = root.AddComponent<DebugResetButton>();
    DebugResetButton* target = &reset;
    // DebugReset returns a task, and the click handler does not wait for it: it starts the reset
    // and returns at once.
    button.OnClick().Subscribe(reset, [target] { target->DebugReset().Forget(); });
    return reset;
}

// Creates a new row under `container` and wires its display to the label, bar and input. The
// deferral lasts until the return, so the display has all its references before it wakes.
DebugStatisticDisplay& BuildStatisticRow(GameObject& container) {
    Runtime::SceneManager::AwakeDeferral deferral;
    auto& row = GameObject::Create("Statistic", &container);
    row.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(RowHeight);
    auto& display = row.AddComponent<DebugStatisticDisplay>();

    // The space kept free at the right: 24 + 88 + 16 + 300 + 16 = 444. The label and the bar both
    // end there, 16 units before the input's left edge.
    const float right = RowPadding + AddButtonSize + 16 + InputWidth + 16;
    display.displayText = Runtime::Ref<Runtime::Text>(&RowLabel(row, right));

    // The bar along the row's foot, under the label.
    auto& track = GameObject::Create("Bar", &row);
    // Anchored to the bottom edge only, so the bar follows the row's width but keeps its height:
    // the offsets put it between 14 and 30, which is 16 units high.
    track.GetTransform().SetAnchors({0, 0}, {1, 0});
    track.GetTransform().SetPivot({0.5f, 0});
    track.GetTransform().SetOffsetMin({RowPadding, 14});
    track.GetTransform().SetOffsetMax({-right, 30});
    track.AddComponent<Runtime::Image>().SetColor(BarTrack);
    auto& fillObject = GameObject::Create("Fill", &track);
    fillObject.GetTransform().StretchToParent();
    auto& fill = fillObject.AddComponent<Runtime::Image>();
    fill.SetColor(UiPalette::Accent);
    // As a horizontal fill from the left, the image covers the whole track and the fill amount
    // decides how much of it is drawn. It begins at 0, an empty bar, until the display sets a
    // value.
    fill.SetType(Runtime::Image::Type::Filled);
    fill.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    fill.SetFillOrigin(Runtime::Image::FillOrigin::Left);
    fill.SetFillAmount(0);
    display.progressBar = Runtime::Ref<Runtime::Image>(&fill);

    // The input to add an amount: typed, then Return.
    auto& field = Cornered(row, "Input", {1, 0.5f}, {-(RowPadding + AddButtonSize + 16), 0}, {InputWidth, 88});
    // The field's right edge is 24 + 88 + 16 = 128 units from the row's right, just clear of the
    // "+" button. Its face takes raycasts so that a tap on it reaches the field.
    TemplateParts::Rounded(field, 16, FieldFace).SetRaycastTarget(true);
    auto& input = field.AddComponent<Runtime::InputField>();
    // Typed text and placeholder share one rectangle and one alignment, so the entry appears
    // exactly where the hint stood; they differ only in name and colour.
    const auto fieldText = [&](const char* name, Color color) -> Runtime::Text& {
        auto& object = GameObject::Create(name, &field);
        object.GetTransform().StretchToParent();
        object.GetTransform().SetOffsetMin({18, 4});
        object.GetTransform().SetOffsetMax({-18, -4});
        auto& text = TemplateParts::Label(object, UiPalette::BodySize, false, color);
        text.SetAlignment(Runtime::TextAlignment::Left);
        text.SetWordWrapping(false);
        return text;
    };
    auto& typed = fieldText("Text", UiPalette::TextDark);
    auto& placeholder = fieldText("Placeholder", UiPalette::TextMuted);
    placeholder.SetText("amount");
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&placeholder);
    input.SetCharacterLimit(11);
    input.SetCaretColor(UiPalette::TextDark);
    display.inputWidget = Runtime::Ref<Runtime::InputField>(&input);
    // Both handlers below share this pointer, and both are subscribed with the display as
    // subscriber. The submit handler ignores the string it receives and leaves the work to the
    // display, which holds the input through `inputWidget`.
    DebugStatisticDisplay* target = &display;
    input.OnSubmit().Subscribe(display, [target](const std::string&) { target->AddStatisticFromInput(); });

    // "+" shows and hides the input.
    auto& add = Cornered(row, "AddButton", {1, 0.5f}, {-RowPadding, 0}, {AddButtonSize, AddButtonSize});
    auto& addButton = TemplateParts::RoundButton(add, AddButtonSize, UiPalette::Accent, "+", UiPalette::TextDark);
    addButton.OnClick().Subscribe(display, [target] { target->ToggleInput(); });
    return display;
}

// Fills `root` with the panel and its scrolling column, then puts the container on the column's
// own object, beside the rows. The header has to exist first because the container refers to it as
// its template.
DebugStatisticsDisplayContainer& BuildStatisticsDisplay(GameObject& root) {
    Runtime::SceneManager::AwakeDeferral deferral;
    root.GetTransform().StretchToParent();
    TemplateParts::Rounded(root, UiPalette::PanelRadius, UiPalette::PanelDark).SetRaycastTarget(true);
    auto& rows = TemplateParts::ScrollColumn(root, "Rows", {12, 12}, 0, {}, Runtime::ScrollRect::MovementType::Elastic,
                                             false);

    // The header is a row like the others, without its input and button.
    auto& header = BuildStatisticRow(rows);
    header.GetGameObject().SetName("Header");
    // With its button inactive, the header offers no "+" to press for the input. The lookup goes
    // by the child name that BuildStatisticRow gives, so the two names must stay equal.
    if (GameObject* button = header.GetGameObject().FindChild("AddButton")) button->SetActive(false);
    if (Runtime::Text* caption = header.displayText.Get()) {
        caption->SetFontStyle(Runtime::FontStyle::Bold);
        caption->SetText(DebugStatisticsDisplayContainer::HeaderCaption);
    }

    auto& container = rows.AddComponent<DebugStatisticsDisplayContainer>();
    container.statisticTemplate = Runtime::Ref<DebugStatisticDisplay>(&header);
    // The container gets rows from the same builder as the header, so their columns line up. The
    // lambda captures nothing and can be called long after this function has returned.
    container.rowFactory = [](GameObject& parent) -> DebugStatisticDisplay& { return BuildStatisticRow(parent); };
    return container;
}

// The registry's builders return nothing, so the references and pointers are dropped here; code
// that needs them calls the builders directly.
void Register(Runtime::TemplateRegistry& registry) {
    registry.Register(PerformanceOverlayId, [](GameObject& root) { BuildPerformanceOverlay(root); });
    registry.Register(FpsToggleButtonId, [](GameObject& root) { BuildFpsToggleButton(root); });
    registry.Register(ResetButtonId, [](GameObject& root) { BuildResetButton(root); });
    registry.Register(StatisticsDisplayId, [](GameObject& root) { BuildStatisticsDisplay(root); });
}

namespace {
// Holds the one installed overlay for the life of the process, so that a later scene build can
// tell that it already exists.
struct InstalledOverlay {
    static constexpr std::string_view Name = "PerformanceOverlayInstalled";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    Runtime::Ref<GameObject> overlay;
};
}  // namespace

// The debug check comes before the state is touched: a call made while debug mode is off records
// nothing, and a later call can still install the overlay.
void InstallPerformanceOverlayIfDebug() {
    if (!DebugManager::IsDebug()) return;
    // Taken by reference, so the assignment at the end writes to the process state and not to a
    // local copy.
    auto& installed = ProcessState::Of<InstalledOverlay>().overlay;
    if (installed) return;
    auto& root = GameObject::Create("DebugPerformanceOverlay");
    BuildPerformanceOverlay(root);
    Runtime::DontDestroyOnLoad(root);
    installed = Runtime::Ref<GameObject>(&root);
}

}  // namespace Tarnwick::Spades::OverlayTemplates
