#pragma once

#include <memory>
#include <string>

#include "devtools/console/pages/ConsolePageParts.h"
#include "devtools/samples/display/GenericDisplayable.h"
#include "engine/savedgames/SavedGame.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "runtime/math/Color.h"

namespace Runtime {
class GameObject;
class InputField;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Console page: the saved games of the saved-game store with each seat's bid, tricks and score; saves
// the running game under a typed label, plays a saved game, deletes a local save and exports the
// selected local save to the shared saves file.
class DebugConsoleSaveLoadTab : public DebugConsolePage {
public:
    static constexpr const char* LogCategory = "DebugConsoleSaveLoadTab";

    Runtime::Ref<Runtime::GameObject> layoutGroup;
    Runtime::Ref<GenericDisplayable> displayableTemplate;
    Runtime::Ref<Runtime::InputField> labelInput;
    Runtime::Color selectedColor = Runtime::Color(0, 1, 0, 1);
    Runtime::Color unselectedColor = Runtime::Color(1, 1, 1, 1);
    Runtime::Ref<GenericDisplayable> currentlySelected;
    std::string deleteButtonName = "deleteButton";
    std::string exportButtonName = "exportButton";
    // The store the page lists; the process-wide one unless a test hands another.
    std::shared_ptr<SpadesVisualizedSaveLoad> saveLoad;

    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) override;
    void Awake() override;
    void OnEnable() override;

    void DisplayAllItems();
    void SetLabel(GenericDisplayable& row);
    void Save();
    void Load();
    void Delete(GenericDisplayable& row);
    void ExportToShared(GenericDisplayable& row);

    // "Seat[0] Bid: none, Tricks Won: 2, Score: 40", one line per seat.
    static std::string DescribeSeats(const SavedGame& savedGame);
    // The message popup of the page's mistakes: the message and one button that only closes it.
    static void ShowMessage(const std::string& message, const std::string& button);

private:
    SpadesVisualizedSaveLoad* Store();
    std::string RowName(GenericDisplayable& row) const;
    void ShowRowButtons(GenericDisplayable& row, bool shown) const;
    GenericDisplayable& AddRow(Runtime::GameObject& parent);
};

}  // namespace Tarnwick::Spades
