/*
 * Lists the saves of a store as rows and lets the user save, load, delete or export through a
 * typed label or a row's own buttons. DisplayAllItems rebuilds the list from the store by
 * position, reusing row objects, so a row's identity is its place and not its save; the save name
 * is read back from the row's text. SetLabel copies a clicked row's name into the input field,
 * which Save and Load then read. Load does not start the game itself: it forfeits the running one
 * and leaves the chosen save under the recovery key once that game has ended.
 */
#include "devtools/console/pages/DebugConsoleSaveLoadTab.h"

#include <exception>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "table/GameController.h"
#include "ui/style/UiPalette.h"
#include "table/players/HumanPlayer.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericButtonsPopup.h"

namespace Tarnwick::Spades {

namespace {

// Load adds and removes its observer under this one name, and it must match the posted
// notification's text exactly or the pending load never runs.
constexpr const char* PostGameOver = "PostGameOver";

// Plays a saved game once the forfeited one is over: the table resumes its recovery save after a
// forfeit, so the loaded game put there is the one it goes on with. It outlives the console's page.
struct PendingLoad {
    SavedGame game;
    // Shared ownership keeps the store alive until the save has been written, even if the page
    // that started the load is gone by then.
    std::shared_ptr<SpadesVisualizedSaveLoad> store;
};

}  // namespace

void DebugConsoleSaveLoadTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) {
    DebugConsolePage::Inject(std::move(gameSystems), popup);
}

void DebugConsoleSaveLoadTab::Awake() {
    if (Runtime::InputField* input = labelInput.Get()) input->SetTextWithoutNotify("");
}

void DebugConsoleSaveLoadTab::OnEnable() { DisplayAllItems(); }

// Fetches the shared store on first use and keeps it in saveLoad. Null means there is no store or
// it is not initialized yet, so callers have to check the result before using it.
SpadesVisualizedSaveLoad* DebugConsoleSaveLoadTab::Store() {
    if (!saveLoad) saveLoad = GameController::saveLoad();
    if (!saveLoad || !saveLoad->IsInitialized()) return nullptr;
    return saveLoad.get();
}

std::string DebugConsoleSaveLoadTab::RowName(GenericDisplayable& row) const {
    Runtime::Text* name = row.displayName.Get();
    return name ? name->GetText() : std::string();
}

void DebugConsoleSaveLoadTab::ShowRowButtons(GenericDisplayable& row, bool shown) const {
    // Buttons are found by object name, the same strings AddRow creates them with. Changing
    // deleteButtonName or exportButtonName after rows exist would leave the old buttons
    // unreachable here.
    for (Runtime::GameObject* child : row.GetGameObject().Children())
        if (child->Name() == deleteButtonName || child->Name() == exportButtonName) child->SetActive(shown);
}

std::string DebugConsoleSaveLoadTab::DescribeSeats(const SavedGame& savedGame) {
    std::string text;
    for (const auto& seat : savedGame.savedFrame.playerFrames) {
        if (!text.empty()) text += '\n';
        // A bid of zero or less reads "none". Seat 1 with bid 3, 2 tricks and score 40 gives
        // "Seat[1] Bid: 3, Tricks Won: 2, Score: 40".
        text += "Seat[" + std::to_string(seat.seat) + "] Bid: " + (seat.bid <= 0 ? std::string("none") : std::to_string(seat.bid)) +
                ", Tricks Won: " + std::to_string(seat.tricksWon) + ", Score: " + std::to_string(seat.score);
    }
    return text;
}

void DebugConsoleSaveLoadTab::ShowMessage(const std::string& message, const std::string& button) {
    PopupManager* manager = PopupManager::Resolve();
    // Without a popup manager the message still reaches the log, and the button caption is
    // dropped.
    if (manager == nullptr) {
        Runtime::PlatformLog::Warning(message);
        return;
    }
    auto context = MakeContext({{GenericButtonsPopup::keyDescription, message},
                                {GenericButtonsPopup::keyButtons,
                                 std::vector<GenericButtonsPopup::ButtonInfo>{{button, [] {}}}}});
    manager->ShowPopup(PopupType::PriorityPopup, GenericButtonsPopup::PopupName, context, {}, 1.0f).Forget();
}

GenericDisplayable& DebugConsoleSaveLoadTab::AddRow(Runtime::GameObject& parent) {
    using namespace ConsolePageParts;
    constexpr float height = 290;
    auto& object = Runtime::GameObject::Create("Save", &parent);
    auto& row = GenericDisplayable::Build(object, false, height);
    // The name on top, the seats under it, both stopping short of the row's buttons.
    auto& nameRect = row.displayName->GetGameObject().GetTransform();
    nameRect.SetAnchors({0, 1}, {1, 1});
    nameRect.SetPivot({0.5f, 1});
    // The size is relative to the stretched parent, and the shifted centre makes the margins
    // uneven. In a row 1000 wide the name is 676 wide around x = 362, so it runs from 24 to 700.
    nameRect.SetSizeDelta({-24 - 300, 64});
    nameRect.SetAnchoredPosition({-138, -12});
    auto& seatsRect = row.description->GetGameObject().GetTransform();
    seatsRect.SetAnchors({0, 0}, {1, 1});
    seatsRect.SetOffsetMin({24, 12});
    // The top inset of 84 clears the name, which ends at 12 + 64 = 76. With a height of 290 and 12
    // left at the bottom, the seats get 194.
    seatsRect.SetOffsetMax({-300, -84});
    row.description->SetAlignment(Runtime::TextAlignment::TopLeft);
    // One seat a line: a long line shrinks rather than wraps.
    row.description->SetWordWrapping(false);
    row.description->SetColor(UiPalette::TextDark);
    row.background->SetColor(unselectedColor);
    row.background->SetRaycastTarget(true);

    // The click handlers hold this reference instead of a bare pointer, because DisplayAllItems
    // may destroy the row; they do nothing when it no longer resolves.
    Runtime::Ref<GenericDisplayable> handle(&row);
    auto& select = object.AddComponent<Runtime::Button>();
    select.SetTargetGraphic(row.background.Get());
    select.OnClick().Subscribe(*this, [this, handle] {
        if (GenericDisplayable* chosen = handle.Get()) SetLabel(*chosen);
    });
    // Builds one button in the row's right margin: 260 wide plus 16 from the edge takes 276 of the
    // 300 the texts leave free. The member function passed as action receives the row that was
    // clicked.
    const auto rowButton = [&](const std::string& name, const char* caption, Runtime::Color color, float fromTop,
                               void (DebugConsoleSaveLoadTab::*action)(GenericDisplayable&)) {
        auto& button = Runtime::GameObject::Create(name, &object);
        auto& rect = button.GetTransform();
        rect.SetAnchors({1, 1}, {1, 1});
        rect.SetPivot({1, 1});
        rect.SetSizeDelta({260, 110});
        rect.SetAnchoredPosition({-16, -fromTop});
        Button(button, caption, color, *this, [this, handle, action] {
            if (GenericDisplayable* chosen = handle.Get()) (this->*action)(*chosen);
        });
        // New buttons start hidden; SetLabel or DisplayAllItems shows them once the row is
        // selected and holds a local save.
        button.SetActive(false);
    };
    // Both offsets count from the row's top: Delete covers 30 to 140 and Export 170 to 280, inside
    // the height of 290. A taller button or another one needs a larger height.
    rowButton(deleteButtonName, "Delete", DangerColor, 30, &DebugConsoleSaveLoadTab::Delete);
    rowButton(exportButtonName, "Export", ActionColor, 170, &DebugConsoleSaveLoadTab::ExportToShared);
    return row;
}

void DebugConsoleSaveLoadTab::DisplayAllItems() {
    Runtime::GameObject* group = layoutGroup.Get();
    SpadesVisualizedSaveLoad* store = Store();
    if (group == nullptr || store == nullptr) return;
    const std::vector<std::string> names = store->GetAllSavedNames();
    std::vector<Runtime::GameObject*> children = group->Children();
    // Name i goes into child i, so existing rows are refilled in place and AddRow runs only where
    // no usable row stands.
    for (std::size_t i = 0; i < names.size(); ++i) {
        SavedGame savedGame;
        if (!store->TryLoad(names[i], savedGame)) {
            Runtime::PlatformLog::Error("if this ever shows up something really wild has gone wrong, please investigate");
            continue;
        }
        GenericDisplayable* row = i < children.size() ? children[i]->GetComponent<GenericDisplayable>() : nullptr;
        if (row == nullptr) {
            row = &AddRow(*group);
            // AddRow has attached a new child, so the list is read again; the indexing above and
            // the cleanup below both depend on it.
            children = group->Children();
        }
        row->GetGameObject().SetActive(true);
        row->Set(names[i], DescribeSeats(savedGame));
        // Delete and export act on the selected local save only.
        ShowRowButtons(*row, store->IsLocalSave(names[i]) && currentlySelected.Get() == row);
    }
    // Removes surplus rows from the back. With 5 children and 3 names it handles indexes 4 and 3,
    // then stops. Index 0 is reached only when there are no names, and that row is hidden rather
    // than destroyed, ready to be shown again by a later refresh.
    for (std::size_t i = children.size(); i-- > names.size();) {
        if (i == 0)
            children[i]->SetActive(false);
        else
            Runtime::Destroy(*children[i]);
    }
}

void DebugConsoleSaveLoadTab::SetLabel(GenericDisplayable& row) {
    const std::string name = RowName(row);
    if (Runtime::InputField* input = labelInput.Get()) input->SetTextWithoutNotify(name);
    // The old selection is reset before the new one is marked. Clicking the selected row again
    // makes both the same object, and the reverse order would leave it unmarked.
    if (GenericDisplayable* previous = currentlySelected.Get()) {
        if (previous->background) previous->background->SetColor(unselectedColor);
        ShowRowButtons(*previous, false);
    }
    currentlySelected = Runtime::Ref<GenericDisplayable>(&row);
    if (row.background) row.background->SetColor(selectedColor);
    // Export is offered on the selected local save too: there is no editor to offer it in.
    SpadesVisualizedSaveLoad* store = Store();
    // Saves that are not local can still be selected and loaded, but they get no buttons.
    if (store != nullptr && store->IsLocalSave(name)) ShowRowButtons(row, true);
}

void DebugConsoleSaveLoadTab::Save() {
    const std::string label = labelInput ? labelInput->GetText() : std::string();
    if (label.empty()) {
        ShowMessage("Tried to save a game without setting a label first, you'll have to set a label first!", "oops, okay!");
        return;
    }
    // Without a game in progress there is nothing to save; the list is refreshed all the same.
    if (GameController* controller = GameController::instance()) controller->Save(label);
    DisplayAllItems();
}

void DebugConsoleSaveLoadTab::Load() {
    const std::string label = labelInput ? labelInput->GetText() : std::string();
    SpadesVisualizedSaveLoad* store = Store();
    auto pending = std::make_shared<PendingLoad>();
    // A missing field, an empty label, an absent store and an unknown name all end in the same
    // message, before the console is closed or the current game touched.
    if (label.empty() || store == nullptr || !store->TryLoad(label, pending->game)) {
        ShowMessage("Tried to Load a game that couldn't be found of name: " + label, "oh yeah...");
        return;
    }
    // The Store() call above has already filled saveLoad, so this copy is not empty.
    pending->store = saveLoad;
    if (PopupBase* console = popupBase.Get()) console->CloseAsVoid();
    // The observer holds the load until the forfeited game is over, then lets go of it.
    NotificationManager::AddObserver(PostGameOver, NotificationOwner(pending), [pending](const NotificationPtr&) {
        NotificationManager::RemoveObserver(ObserverIdentity(pending), PostGameOver);
        const SavedGame& game = pending->game;
        // Writes the chosen save over the recovery slot, keeping its own guid, times and AI
        // profile group.
        pending->store->Save(game.savedFrame, game.playerNames, GameController::recoverySaveGameKey, game.guid,
                             game.activeGameTime, game.realGameTime, game.aiProfileGroup);
    });
    // Posted last: the observer must already be in place when the forfeit brings the game to its
    // end.
    NotificationManager::Post(this, HumanPlayer::ForfeitNotification);
}

void DebugConsoleSaveLoadTab::Delete(GenericDisplayable& row) {
    const std::string name = RowName(row);
    SpadesVisualizedSaveLoad* store = Store();
    if (name.empty() || store == nullptr || !store->IsLocalSave(name)) {
        ShowMessage("Tried to Delete a game that wasn't locally saved: " + name, "doh");
        return;
    }
    store->DeleteSave(name);
    // The row object is about to show another save, so its mark and the selection are cleared
    // before the refresh. Deleting B from A, B, C puts C into B's row and removes the last one.
    if (row.background) row.background->SetColor(unselectedColor);
    currentlySelected = nullptr;
    DisplayAllItems();
}

void DebugConsoleSaveLoadTab::ExportToShared(GenericDisplayable& row) {
    const std::string name = RowName(row);
    SpadesVisualizedSaveLoad* store = Store();
    SavedGame savedGame;
    // TryLoad also succeeds for listed saves that are not local, so passing this check does not
    // prove there is a local copy to delete.
    if (name.empty() || store == nullptr || !store->TryLoad(name, savedGame)) {
        ShowMessage("Tried to Export a game that wasn't a local save?: " + name, "Check the label?");
        return;
    }
    // The shared file is written (atomically) first; only a written export lets the local save go.
    try {
        store->ExportToShared(name, savedGame);
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error("[" + std::string(LogCategory) + "] The export of [" + name +
                                    "] could not be written, the local save is kept: " + error.what());
        ShowMessage("Could not export [" + name + "]; the local save is kept: " + error.what(), "okay");
        DisplayAllItems();
        return;
    }
    if (store->IsLocalSave(name)) store->DeleteSave(name);
    DisplayAllItems();
}

}  // namespace Tarnwick::Spades
