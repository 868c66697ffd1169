/*
 * Shows the player's inventory as a list of rows and changes it by an item type picked in a
 * dropdown and a typed amount. Services are looked up at each use instead of being kept, so a page
 * whose services are absent does nothing until they can be found. The dropdown is filled once per
 * injection from the names of the display data rows, and those names are the same keys that the
 * inventory calls take. Both editing actions pass through one reading step that checks the choice
 * before the inventory is touched.
 */
#include "devtools/console/pages/DebugConsoleInventoryTab.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "foundation/core/IDebug.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "rules/values/IInventory.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* LogCategory = "DebugConsoleInventoryTab";

// Strips spaces and tabs only. The result points into the caller's characters and must not outlive
// them.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

void DebugConsoleInventoryTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) {
    DebugConsolePage::Inject(std::move(gameSystems), popup);
    // A new container may bring other game data, so the dropdown has to be filled again. The rows
    // are redrawn here only on an active page; otherwise OnEnable draws them.
    _filled = false;
    FillItemTypes();
    if (IsActiveAndEnabled()) DisplayAllItems();
}

void DebugConsoleInventoryTab::Awake() {
    // Gives ReadChoice a usable amount before anything is typed.
    if (Runtime::InputField* input = amountInput.Get()) input->SetTextWithoutNotify("1");
    FillItemTypes();
}

void DebugConsoleInventoryTab::OnEnable() {
    FillItemTypes();
    DisplayAllItems();
}

void DebugConsoleInventoryTab::FillItemTypes() {
    Runtime::Dropdown* dropdown = definedItemsDropdown.Get();
    // The flag is set only after a successful fill, so a call that finds no dropdown or no game
    // data leaves the work to the next one.
    if (_filled || dropdown == nullptr) return;
    auto gameData = Service<IGameData>();
    if (!gameData) return;
    std::vector<std::string> names;
    // The row's name becomes the option's text, which ReadChoice hands back as the item type.
    // Decorating it here would break the inventory calls.
    for (const auto& row : gameData->GetAllOfType<EngineDisplayData>()) names.push_back(row->name);
    // Old options must go first, since a refill after Inject would otherwise list the types twice.
    dropdown->ClearOptions();
    dropdown->AddOptions(names);
    _filled = true;
}

GenericDisplayable& DebugConsoleInventoryTab::BuildItemRow(Runtime::GameObject& parent) {
    auto& object = Runtime::GameObject::Create("Item", &parent);
    auto& row = GenericDisplayable::Build(object);
    // The amount stands at the right; the two lines stop short of it.
    for (Runtime::Text* line : {row.displayName.Get(), row.description.Get()})
        line->GetGameObject().GetTransform().SetOffsetMax({-220, 0});
    // DisplayAllItems finds this child by its name when it writes the amount, so the name must
    // stay the shared constant.
    auto& amount = Runtime::GameObject::Create(AmountChildName, &object);
    amount.GetTransform().SetAnchors({1, 0}, {1, 1});
    amount.GetTransform().SetPivot({1, 0.5f});
    // The column is 200 wide and ends 16 from the right edge, so it takes 216 of the 220 units the
    // text lines leave free.
    amount.GetTransform().SetSizeDelta({200, 0});
    amount.GetTransform().SetAnchoredPosition({-16, 0});
    auto& text = TemplateParts::FittedLabel(amount, UiPalette::TitleSize, 30, true, UiPalette::TextDark);
    text.SetAlignment(Runtime::TextAlignment::Right);
    return row;
}

// Brings the rows in line with the inventory by reusing row i for item i, building rows that are
// lacking and then dropping the surplus. If the group or a service is absent, the rows stay as
// they were.
void DebugConsoleInventoryTab::DisplayAllItems() {
    Runtime::GameObject* group = layoutGroup.Get();
    auto inventory = Service<IInventory>();
    auto gameData = Service<IGameData>();
    if (group == nullptr || !inventory || !gameData) return;

    const std::vector<InventoryItem> items = inventory->GetAll();
    // Stays null when the game data has no fallback row. An item without display data then shows
    // its bracketed type, no description and no icon.
    std::shared_ptr<const GenericDisplayData> fallback;
    if (std::shared_ptr<const EngineDisplayData> missing; gameData->TryGetData(FallbackDisplayName, missing))
        fallback = missing->scriptableObject.As<GenericDisplayData>();

    std::vector<Runtime::GameObject*> children = group->Children();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const InventoryItem& item = items[i];
        std::shared_ptr<const GenericDisplayData> display;
        if (std::shared_ptr<const EngineDisplayData> row; gameData->TryGetData(item.type, row))
            display = row->scriptableObject.As<GenericDisplayData>();
        // A row of another display class reads as a missing one.
        if (!display) display = fallback;

        GenericDisplayable* row = nullptr;
        if (i < children.size()) row = children[i]->GetComponent<GenericDisplayable>();
        if (row == nullptr) {
            row = &BuildItemRow(*group);
            // The child list was taken before the new row existed. It is read again so that the
            // later surplus pass counts from the real number of rows.
            children = group->Children();
        }
        // The first row may have been hidden by an earlier pass over an empty inventory.
        row->GetGameObject().SetActive(true);
        const std::string name = "[" + item.type + "] " + (display ? display->displayName : std::string());
        row->Set(name, display ? display->description : std::string(), display ? display->icon : nullptr);
        for (Runtime::GameObject* child : row->GetGameObject().Children())
            if (child->Name() == AmountChildName)
                if (auto* text = child->GetComponent<Runtime::Text>()) text->SetText(std::to_string(item.amount));
    }
    // Surplus rows: the first is the template, only hidden; the others go.
    for (std::size_t i = children.size(); i-- > items.size();) {
        // The index runs from the last child down to the item count. With 5 rows and 3 items it
        // takes 4 and 3, and both are destroyed; with no items it reaches 0, which is only hidden.
        if (i == 0)
            children[i]->SetActive(false);
        else
            Runtime::Destroy(*children[i]);
    }
}

// The outputs count only when this returns true: the item type is already written when the amount
// is still to be checked, so a failed read can leave it changed.
bool DebugConsoleInventoryTab::ReadChoice(std::string& itemType, std::int64_t& amount) {
    Runtime::Dropdown* dropdown = definedItemsDropdown.Get();
    Runtime::InputField* input = amountInput.Get();
    auto debug = Service<IDebug>();
    const auto error = [&](const std::string& text) {
        if (debug)
            debug->LogError(text, LogCategory);
        else
            Runtime::PlatformLog::Error(text);
    };
    if (dropdown == nullptr || input == nullptr) return false;
    const auto& options = dropdown->Options();
    const int index = dropdown->Value();
    // This also catches an empty dropdown, where index 0 is not below a size of 0.
    if (index < 0 || static_cast<std::size_t>(index) >= options.size()) {
        error("No item type is selected");
        return false;
    }
    itemType = options[static_cast<std::size_t>(index)].text;
    const std::string_view text = Trimmed(input->GetText());
    // The whole text has to be consumed: "12" passes, while "12a" stops at the letter and is
    // refused. A leading plus sign and a number beyond 64 bits are refused too.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
        error("The amount [" + input->GetText() + "] is not a whole number");
        return false;
    }
    // The inventory takes no negative amounts: adding or removing one would be a programming error.
    if (amount < 0) {
        error("The amount [" + input->GetText() + "] is negative: add or remove a positive amount");
        return false;
    }
    // Zero gets this far and counts as a valid amount.
    return true;
}

void DebugConsoleInventoryTab::AddCurrentToInventory() {
    auto inventory = Service<IInventory>();
    std::string itemType;
    std::int64_t amount = 0;
    // The inventory is tested first, so without one the choice is not read and no input error is
    // logged.
    if (!inventory || !ReadChoice(itemType, amount)) return;
    inventory->Add(itemType, amount);
    DisplayAllItems();
}

void DebugConsoleInventoryTab::Remove() {
    auto inventory = Service<IInventory>();
    std::string itemType;
    std::int64_t amount = 0;
    if (!inventory || !ReadChoice(itemType, amount)) return;
    auto debug = Service<IDebug>();
    const auto log = [&](const std::string& text) {
        if (debug)
            debug->Log(text, LogCategory);
        else
            Runtime::PlatformLog::Info(text);
    };
    // The inventory is asked before the removal, and when it refuses, nothing is removed and the
    // log gives the wanted and the current amount.
    const bool canAfford = inventory->CanAfford(itemType, amount);
    log(std::string("Can afford? :") + (canAfford ? "True" : "False"));
    if (canAfford) {
        inventory->Remove(itemType, amount);
    } else {
        log("can't afford: " + std::to_string(amount) + " of item: " + itemType +
            ". Current val: " + std::to_string(inventory->GetCurrentAmount(itemType)));
    }
}

}  // namespace Tarnwick::Spades
