/*
 * Builds the remote console pages in code and registers a builder for each template id. A builder
 * receives an empty root object, adds the panel and the page component, stacks rows by distance
 * from the top or bottom edge, and hands the created controls to the page through Ref fields. The
 * anonymous helpers do the placing, and ButtonRow returns its buttons in the order given, which
 * the builders rely on when they index the result. Components that read their fields in Awake need
 * those fields assigned before Awake runs.
 */
#include "devtools/console/remote/RemoteConsoleTemplates.h"

#include <string>
#include <utility>
#include <vector>

#include "devtools/console/ConsoleControls.h"
#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/remote/DebugConsoleExperimentsTab.h"
#include "devtools/console/remote/DebugConsoleOrrenvaleTournamentsAPI.h"
#include "devtools/console/remote/OverrideDropdowns.h"
#include "devtools/console/remote/RemoteConsoleParts.h"
#include "devtools/console/remote/RemoteVariablePages.h"
#include "foundation/core/GameSystems.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "ui/themes/ThemeService.h"

namespace Tarnwick::Spades::DebugConsole {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using namespace RemoteParts;

// Side margin of the pages, used by Fill and BottomBand and passed to Band.
constexpr float Inset = 24;
// AfterCaption starts its control at this distance from the band's left edge, and Caption ends 16
// before it. Both use this constant, so changing it moves them together.
constexpr float CaptionWidth = 340;
constexpr Color RowFace = Color::FromRgba8(0xEC, 0xEF, 0xF1);

// A child stretched over the parent's width, from `fromTop` below its top down to `fromBottom` above its
// bottom.
GameObject& Fill(GameObject& parent, const std::string& name, float fromTop, float fromBottom) {
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 0}, {1, 1});
    // The offsets are relative to opposite corners: the lower left one is raised by `fromBottom`,
    // the upper right one lowered by `fromTop`. The height therefore follows the root's, which
    // suits the scrolling lists.
    transform.SetOffsetMin({Inset, fromBottom});
    transform.SetOffsetMax({-Inset, -fromTop});
    return object;
}

// A band hung from the parent's bottom edge.
GameObject& BottomBand(GameObject& parent, const std::string& name, float fromBottom, float height) {
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 0}, {1, 0});
    transform.SetPivot({0.5f, 0});
    // Offsets count upwards from the bottom edge here, so both are positive: `fromBottom` 104 and
    // `height` 72 cover 104 to 176.
    transform.SetOffsetMin({Inset, fromBottom});
    transform.SetOffsetMax({-Inset, fromBottom + height});
    return object;
}

// The right part of a band, after its caption.
GameObject& AfterCaption(GameObject& band, const std::string& name, float rightInset = 0) {
    auto& object = GameObject::Create(name, &band);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 0}, {1, 1});
    // The 4 at top and bottom keeps the control slightly lower than its band. `rightInset` leaves
    // space for something else at the right end, such as the "Set date" button.
    transform.SetOffsetMin({CaptionWidth, 4});
    transform.SetOffsetMax({-rightInset, -4});
    return object;
}

GameObject& Caption(GameObject& band, const std::string& text) {
    auto& object = GameObject::Create("Caption", &band);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 0}, {0, 1});
    transform.SetPivot({0, 0.5f});
    transform.SetOffsetMin({0, 0});
    // With both horizontal anchors on the left edge, this offset is the caption's width: 340 - 16
    // = 324.
    transform.SetOffsetMax({CaptionWidth - 16, 0});
    LineLabel(object, TextSize, true).SetText(text);
    return object;
}

// One entry of a ButtonRow. The constructor lets callers write a braced list and leave out the
// colour for an ordinary action button.
struct RowButton {
    RowButton(std::string objectName, std::string text, Color face = ConsoleControls::ActionColor)
        : name(std::move(objectName)), caption(std::move(text)), color(face) {}
    std::string name;
    std::string caption;
    Color color;
};

// Buttons side by side across a band, equal widths, 16 apart.
std::vector<Runtime::Button*> ButtonRow(GameObject& band, const std::vector<RowButton>& buttons) {
    std::vector<Runtime::Button*> made;
    // A float, so the anchor fractions below are not cut to whole numbers. An empty list skips the
    // loop, and nothing is divided by zero.
    const float count = static_cast<float>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto& object = GameObject::Create(buttons[i].name, &band);
        auto& transform = object.GetTransform();
        transform.SetAnchors({static_cast<float>(i) / count, 0}, {static_cast<float>(i + 1) / count, 1});
        // Inner edges give up 8 each and make the gap of 16, while the outer edges stay flush with
        // the band. In a band 600 wide, two buttons cover 0 to 292 and 308 to 600.
        transform.SetOffsetMin({i == 0 ? 0.0f : 8.0f, 0});
        transform.SetOffsetMax({i + 1 == buttons.size() ? 0.0f : -8.0f, 0});
        made.push_back(&ConsoleControls::Button(object, buttons[i].caption, buttons[i].color));
    }
    return made;
}

}  // namespace

// Stacks the identifier lines and the copy button from the top and gives the remaining height to
// the variables list.
DebugConsoleVariablesViewTab& RemoteConsoleTemplates::BuildVariablesView(GameObject& root) {
    ConsoleControls::Panel(root);
    auto& page = root.AddComponent<DebugConsoleVariablesViewTab>();

    // The installation's and the build's identifiers, one a line.
    constexpr IdentifierLabel::IdentifierType identifiers[] = {
        IdentifierLabel::IdentifierType::InstallationId, IdentifierLabel::IdentifierType::UserId,
        IdentifierLabel::IdentifierType::AdvertisingId,  IdentifierLabel::IdentifierType::VendorId,
        IdentifierLabel::IdentifierType::BundleVersion,  IdentifierLabel::IdentifierType::TarnwickProjectId,
        IdentifierLabel::IdentifierType::SocialId,       IdentifierLabel::IdentifierType::AttributionDevKey,
        IdentifierLabel::IdentifierType::AppleAppId,     IdentifierLabel::IdentifierType::GooglePublicKey,
    };
    constexpr float lineHeight = 42;
    // Moves down by one line per identifier, so the rest of the page follows the length of the
    // array. Ten lines of 42 take it from 16 to 436.
    float top = 16;
    for (const auto identifier : identifiers) {
        auto& line = Band(root, "Identifier", top, lineHeight, Inset);
        LineLabel(line, SmallTextSize, false);
        line.AddComponent<IdentifierLabel>().identifier = identifier;
        top += lineHeight;
    }

    auto& copyBand = Band(root, "CopyRow", top + 16, RowHeight, Inset);
    auto& copyObject = Box(copyBand, "CopyButton", 0, 0, 460, RowHeight);
    page.copyClipboardButton = Runtime::Ref<Runtime::Button>(&ConsoleControls::Button(copyObject, "Copy to clipboard"));

    // Starts 16 below the copy row: with `top` at 436 the row covers 452 to 524 and the list
    // begins at 540.
    auto& list = Fill(root, "VariablesList", top + 16 + RowHeight + 16, 16);
    auto& content = ConsoleControls::ScrollList(list, 0);
    auto& text = ConsoleControls::ScrollText(content, "VariablesText", SmallTextSize);
    // The page gets both the scroll content and the text inside it, so it can reach the container
    // as well as the label.
    page.variableTextParent = Runtime::Ref<GameObject>(&content);
    page.variablesText = Runtime::Ref<Runtime::Text>(&text);
    return page;
}

// Builds a single list row, not a page: the root itself becomes the button. It is registered under
// DebugConfigTab's own template id, so rows can be made separately from the config page.
void RemoteConsoleTemplates::BuildConfigVariableButton(GameObject& root) {
    // The row sets no size or position of its own; it states a preferred height for a parent
    // layout to use.
    root.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(64);
    auto& face = root.AddComponent<Runtime::Image>();
    face.SetSprite(Runtime::ShapeTextures::RoundedRect(10));
    // Slicing stretches the middle of the sprite and leaves the rounded corners undistorted,
    // whatever the row's width.
    face.SetType(Runtime::Image::Type::Sliced);
    face.SetColor(RowFace);
    auto& button = root.AddComponent<Runtime::Button>();
    // The button tints its target graphic to show its state, so the face has to be handed over
    // explicitly.
    button.SetTargetGraphic(&face);
    auto& label = GameObject::Create("Text", &root);
    label.GetTransform().SetAnchors({0, 0}, {1, 1});
    label.GetTransform().SetOffsetMin({16, 2});
    label.GetTransform().SetOffsetMax({-16, -2});
    // The label starts empty; a row has no variable to name when the template is built.
    LineLabel(label, SmallTextSize, false);
    root.AddComponent<DebugConfigVariableButton>();
}

// Title and toggle hang from the top, the editing controls from the bottom, and the variable list
// stretches between them.
DebugConfigTab& RemoteConsoleTemplates::BuildConfig(GameObject& root) {
    ConsoleControls::Panel(root);
    auto& page = root.AddComponent<DebugConfigTab>();

    auto& title = Band(root, "Title", 16, 72, Inset);
    page.activePanelText = Runtime::Ref<Runtime::Text>(&LineLabel(title, 44, true));
    auto& toggleBand = Band(root, "OverridesOnly", 96, RowHeight, Inset);
    page.overridesOnlyToggle = Runtime::Ref<Runtime::Toggle>(&ConsoleControls::CheckBox(toggleBand, "Only overridden variables"));

    // Adds up the bottom controls with their gaps: the actions cover 16 to 88, the value field 104
    // to 176 and the selected variable 192 to 248, and a last gap of 16 makes 264. The BottomBand
    // calls below repeat parts of this sum, so change them together.
    constexpr float bottomBlock = 16 + RowHeight + 16 + RowHeight + 16 + 56 + 16;
    auto& list = Fill(root, "VariableList", 96 + RowHeight + 16, bottomBlock);
    page.variableScrollContent = Runtime::Ref<GameObject>(&ConsoleControls::ScrollList(list, 8));

    auto& selected = BottomBand(root, "SelectedVariable", 16 + RowHeight + 16 + RowHeight + 16, 56);
    auto& selectedText = LineLabel(selected, SmallTextSize, true);
    // Placeholder shown until the page writes a selection here.
    selectedText.SetText("Selected Variable: none");
    page.selectedVariableText = Runtime::Ref<Runtime::Text>(&selectedText);
    auto& field = BottomBand(root, "Value", 16 + RowHeight + 16, RowHeight);
    page.setVariableValueInputField = Runtime::Ref<Runtime::InputField>(&ConsoleControls::Field(field, "Value to override with"));

    auto& actions = BottomBand(root, "Actions", 16, RowHeight);
    auto buttons = ButtonRow(actions, {{"AddOverride", "Add override"},
                                       {"RemoveOverride", "Remove override", ConsoleControls::NeutralColor},
                                       {"ClearOverrides", "Clear all overrides", ConsoleControls::DangerColor}});
    // The handlers capture this pointer by value, so they do not refer to locals of this function.
    // They do need the page component to be alive when a click arrives.
    DebugConfigTab* tab = &page;
    buttons[0]->OnClick().Subscribe(page, [tab] { tab->AddOverrideValue(); });
    buttons[1]->OnClick().Subscribe(page, [tab] { tab->RemoveOverrideValue(); });
    buttons[2]->OnClick().Subscribe(page, [tab] { tab->ClearAllOverrides(); });
    return page;
}

// Places one captioned row per override widget and attaches the component that drives it. Some
// components find their control on their own object; others are given a reference here.
DebugConsoleOverridesTab& RemoteConsoleTemplates::BuildOverrides(GameObject& root) {
    ConsoleControls::Panel(root);
    auto& page = root.AddComponent<DebugConsoleOverridesTab>();
    constexpr float rowStep = RowHeight + 20;
    float top = 24;
    // Captures `top` by reference and advances it, so the order of the calls is the order on
    // screen. Rows are 92 apart, starting at 24, 116, 208 and so on.
    auto row = [&](const std::string& name, const std::string& caption) -> GameObject& {
        auto& band = Band(root, name, top, RowHeight, Inset);
        Caption(band, caption);
        top += rowStep;
        return band;
    };

    auto& deck = AfterCaption(row("CustomDeck", "Next game's deck"), "Dropdown");
    // The dropdown is added before the override component, which looks for it with GetComponent on
    // this same object in OnEnable.
    ConsoleControls::Dropdown(deck);
    deck.AddComponent<DebugCustomDeckOverrideDropdown>();

    auto& dateBand = row("FirstLaunchDate", "First launch date");
    // The 220 on the right leaves room for the button, which is 200 wide, and a gap of 20.
    auto& dateField = AfterCaption(dateBand, "DateField", 220);
    auto& dateInput = ConsoleControls::Field(dateField, "M/D/YYYY H:MM");
    auto& setObject = GameObject::Create("SetButton", &dateBand);
    setObject.GetTransform().SetAnchors({1, 0}, {1, 1});
    setObject.GetTransform().SetOffsetMin({-200, 4});
    setObject.GetTransform().SetOffsetMax({0, -4});
    ConsoleControls::Button(setObject, "Set date");
    // Attached to the button's object because its Awake looks for the Button there. The input
    // field is on another object and has to be passed in.
    setObject.AddComponent<DebugFirstLaunchDateOverrideButton>()._dateInput =
        Runtime::Ref<Runtime::InputField>(&dateInput);

    auto& language = AfterCaption(row("Language", "Language"), "Dropdown");
    ConsoleControls::Dropdown(language);
    language.AddComponent<DebugLocalizationOverrideDropdown>();

    auto& sortStyle = AfterCaption(row("CardSortStyle", "Card sort style"), "Dropdown");
    auto& sortDropdown = ConsoleControls::Dropdown(sortStyle);
    // This component does not search for its dropdown. If the reference were missing, its Awake
    // would return without filling anything.
    sortStyle.AddComponent<DebugPlayerCardSortStyleDropdown>()._dropdown =
        Runtime::Ref<Runtime::Dropdown>(&sortDropdown);

    auto& theme = AfterCaption(row("Theme", "Theme"), "Dropdown");
    auto& themeDropdown = ConsoleControls::Dropdown(theme);
    auto& themeChoice = theme.AddComponent<DebugThemeDropdown>();
    themeChoice.dropdown = Runtime::Ref<Runtime::Dropdown>(&themeDropdown);
    // With no theme service the theme system stays unassigned, and DebugThemeDropdown::Awake then
    // logs an error and disables the dropdown. The system is picked at build time, so a later
    // change of the current one does not reach this row.
    if (auto service = GameSystems::TryGet<ThemeSystem::ThemeService>())
        themeChoice.themeSystem = service->CurrentThemeSystem();

    auto& backend = AfterCaption(row("BackendEnvironment", "Back end"), "Dropdown");
    auto& backendDropdown = ConsoleControls::Dropdown(backend);
    backend.AddComponent<DebugBackendEnvironmentOverrideDropdown>().dropdown =
        Runtime::Ref<Runtime::Dropdown>(&backendDropdown);
    // `top` already points at the row that would come next, 20 below the last one. Going back 12
    // puts the note 8 under the back end row, so it reads as part of it.
    auto& note = Band(root, "BackendNote", top - 12, 48, Inset);
    LineLabel(note, SmallTextSize, false)
        .SetText("Changing the back end stores it and quits; it applies at the next launch.");
    // LineLabel put the Text on the note object itself, so it can be fetched again here to
    // recolour it.
    note.GetComponent<Runtime::Text>()->SetColor(ConsoleControls::HintColor);
    return page;
}

// Two captioned dropdowns, a button row and a status area, at fixed distances of 92: the rows
// start at 24, 116 and 208, and the status fills the page from 300 down.
DebugConsoleExperimentsTab& RemoteConsoleTemplates::BuildExperiments(GameObject& root) {
    ConsoleControls::Panel(root);
    auto& page = root.AddComponent<DebugConsoleExperimentsTab>();
    auto& experimentBand = Band(root, "Experiment", 24, RowHeight, Inset);
    Caption(experimentBand, "Experiment");
    auto& experiments = AfterCaption(experimentBand, "Dropdown");
    page._experimentsDropdown = Runtime::Ref<Runtime::Dropdown>(&ConsoleControls::Dropdown(experiments));
    auto& cohortBand = Band(root, "Cohort", 24 + RowHeight + 20, RowHeight, Inset);
    Caption(cohortBand, "Cohort");
    auto& cohorts = AfterCaption(cohortBand, "Dropdown");
    page._cohortsDropdown = Runtime::Ref<Runtime::Dropdown>(&ConsoleControls::Dropdown(cohorts));
    auto& actions = Band(root, "Actions", 24 + 2 * (RowHeight + 20), RowHeight, Inset);
    auto buttons = ButtonRow(actions, {{"RefreshButton", "Refresh", ConsoleControls::NeutralColor}, {"ApplyButton", "Apply cohort"}});
    // The buttons are handed over without click handlers, unlike on the config page. The indices
    // follow the braced list above, so reordering that list means changing them too.
    page._refreshButton = Runtime::Ref<Runtime::Button>(buttons[0]);
    page._applyButton = Runtime::Ref<Runtime::Button>(buttons[1]);
    auto& log = Fill(root, "Status", 24 + 3 * (RowHeight + 20), 16);
    auto& text = ConsoleControls::ScrollText(ConsoleControls::ScrollList(log, 0), "StatusText", SmallTextSize);
    page._statusLabel = Runtime::Ref<Runtime::Text>(&text);
    return page;
}

// The root carries two components: the page that is returned and the API panel that receives the
// fields, buttons and output label.
DebugConsoleTournamentsTab& RemoteConsoleTemplates::BuildTournaments(GameObject& root) {
    ConsoleControls::Panel(root);
    auto& page = root.AddComponent<DebugConsoleTournamentsTab>();
    auto& panel = root.AddComponent<DebugConsoleOrrenvaleTournamentsAPI>();
    constexpr float rowStep = RowHeight + 16;
    float top = 24;
    // Creates one captioned input row, moves `top` down by 88 and returns the reference to store.
    // The five calls below use 24 to 376, which leaves `top` at 464 for the first button row.
    auto field = [&](const std::string& name, const std::string& caption, const std::string& hint) {
        auto& band = Band(root, name, top, RowHeight, Inset);
        Caption(band, caption);
        top += rowStep;
        return Runtime::Ref<Runtime::InputField>(&ConsoleControls::Field(AfterCaption(band, "Field"), hint));
    };
    panel._definitionIdInputField = field("DefinitionId", "Definition id", "tournament definition id");
    panel._tournamentIdInputField = field("TournamentId", "Tournament id", "filled by Combined state");
    panel._segmentInputField = field("Segment", "Segment", "segment to join (none when empty)");
    panel._scoreIncrementInputField = field("Score", "Score", "score to join with or add");
    panel._extraInfoInputField = field("ExtraInfo", "Extra info", "JSON, e.g. {\"avatar\":3}");

    auto& firstRow = Band(root, "Calls", top, RowHeight, Inset);
    auto first = ButtonRow(firstRow, {{"GetCombinedState", "Combined state", ConsoleControls::NeutralColor},
                                           {"Join", "Join"},
                                           {"Leave", "Leave", ConsoleControls::DangerColor}});
    // The button rows do not go through `field`, so `top` is advanced by hand. The second row
    // lands at 552 and the output area at 640.
    top += rowStep;
    auto& secondRow = Band(root, "Updates", top, RowHeight, Inset);
    auto second =
        ButtonRow(secondRow, {{"IncrementScore", "Increment score"}, {"UpdateExtraInfo", "Update extra info"}});
    top += rowStep;
    // `first` and `second` hold the buttons in the order they were listed, so each index must
    // match its entry above.
    panel._getCombinedStateBtn = Runtime::Ref<Runtime::Button>(first[0]);
    panel._joinBtn = Runtime::Ref<Runtime::Button>(first[1]);
    panel._leaveBtn = Runtime::Ref<Runtime::Button>(first[2]);
    panel._incrementScoreBtn = Runtime::Ref<Runtime::Button>(second[0]);
    panel._updateExtraInfoBtn = Runtime::Ref<Runtime::Button>(second[1]);

    auto& output = Fill(root, "Output", top, 16);
    auto& text = ConsoleControls::ScrollText(ConsoleControls::ScrollList(output, 0), "OutputText", SmallTextSize);
    // With rich text off, anything in the output that looks like a tag is shown literally and not
    // taken as formatting.
    text.SetRichText(false);
    panel._outputLbl = Runtime::Ref<Runtime::Text>(&text);
    return page;
}

// Ties each builder to the id under which its template is requested. The lambdas drop the page
// reference that most builders return, since the registry only needs the root to be filled.
void RemoteConsoleTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(std::string(DebugConsolePageIds::VariablesView),
                      [](GameObject& root) { BuildVariablesView(root); });
    registry.Register(std::string(DebugConsolePageIds::Config), [](GameObject& root) { BuildConfig(root); });
    // The row template is registered next to its page, because the config list needs it in
    // addition to the page itself.
    registry.Register(std::string(DebugConfigTab::ButtonTemplateId),
                      [](GameObject& root) { BuildConfigVariableButton(root); });
    registry.Register(std::string(DebugConsolePageIds::Overrides), [](GameObject& root) { BuildOverrides(root); });
    registry.Register(std::string(DebugConsolePageIds::Experiments), [](GameObject& root) { BuildExperiments(root); });
    registry.Register(std::string(DebugConsolePageIds::Tournaments), [](GameObject& root) { BuildTournaments(root); });
}

}  // namespace Tarnwick::Spades::DebugConsole
