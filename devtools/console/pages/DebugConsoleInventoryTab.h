#pragma once

#include <optional>
#include <string>

#include "devtools/console/pages/ConsolePageParts.h"
#include "devtools/samples/display/GenericDisplayable.h"

namespace Runtime {
class Dropdown;
class GameObject;
class InputField;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Console page: the player's inventory, one row per item with its display data and amount, and a
// picker to add or remove an amount of any item type the game data defines.
class DebugConsoleInventoryTab : public DebugConsolePage {
public:
    static constexpr const char* FallbackDisplayName = "missingAsset";
    static constexpr const char* AmountChildName = "amount";

    Runtime::Ref<Runtime::GameObject> layoutGroup;
    // The first row of the layout group: only ever hidden, never destroyed.
    Runtime::Ref<GenericDisplayable> displayableTemplate;
    Runtime::Ref<Runtime::Dropdown> definedItemsDropdown;
    Runtime::Ref<Runtime::InputField> amountInput;

    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) override;
    void Awake() override;
    void OnEnable() override;

    void DisplayAllItems();
    void AddCurrentToInventory();
    void Remove();

    // An item row under `parent`: a display row with the amount on its right.
    static GenericDisplayable& BuildItemRow(Runtime::GameObject& parent);

private:
    void FillItemTypes();
    // The selected item type and the typed amount; nothing (and the reason logged) when either is unusable.
    bool ReadChoice(std::string& itemType, std::int64_t& amount);

    bool _filled = false;
};

}  // namespace Tarnwick::Spades
