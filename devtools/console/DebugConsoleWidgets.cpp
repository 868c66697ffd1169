/*
 * Connects three small console controls to game state: typed seconds go into the running table's
 * card delays, a dropdown sets a seat's avatar, and a toggle mirrors a stored integer. Widgets and
 * services are looked up at each use, and a missing one ends the operation quietly. Initial values
 * are shown without notifying, so filling a control is not taken for a user's choice.
 */
#include "devtools/console/DebugConsoleWidgets.h"

#include <vector>

#include "devtools/console/DebugConsoleParse.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "table/GameController.h"
#include "table/choreography/TableCardChoreographer.h"

namespace Tarnwick::Spades {

// --- DebugConsoleSpeedVariables --------------------------------------------------------------------------

Runtime::Task<> DebugConsoleSpeedVariables::Start() {
    if (Runtime::Button* button = _setValueButton.Get()) button->OnClick().Subscribe(*this, [this] { SetValue(); });
    return {};
}

// Can run many times, so the options are cleared before they are added and the choice returns to
// the first. The change handler is subscribed only once, guarded by _bound; a second subscription
// would run UpdateHint twice per change.
void DebugConsoleSpeedVariables::OnEnable() {
    Runtime::Dropdown* dropdown = _dropdown.Get();
    if (!dropdown) return;
    dropdown->ClearOptions();
    std::vector<std::string> options;
    for (const Timing& timing : Timings) options.emplace_back(timing.option);
    dropdown->AddOptions(options);
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();
    if (!_bound) {
        dropdown->OnValueChanged().Subscribe(*this, [this](int index) { UpdateHint(index); });
        _bound = true;
    }
}

void DebugConsoleSpeedVariables::UpdateHint(int index) {
    Runtime::Dropdown* dropdown = _dropdown.Get();
    Runtime::Text* hint = _defaultText.Get();
    if (!dropdown || !hint || index < 0 || index >= static_cast<int>(dropdown->Options().size())) return;
    // The hint is found by the option's text, not its position, so Timings and the dropdown need
    // not share an order. A text without a match leaves the hint as it was.
    const std::string& option = dropdown->Options()[static_cast<std::size_t>(index)].text;
    for (const Timing& timing : Timings)
        if (timing.option == option) hint->SetText(std::string(timing.hint));
}

// All inputs are checked before anything is written, so a false result leaves the table unchanged.
// The text " 0.5 " gives 0.5, while "0,5" stops at the comma and is refused.
bool DebugConsoleSpeedVariables::SetValue() {
    Runtime::Dropdown* dropdown = _dropdown.Get();
    Runtime::InputField* input = _inputField.Get();
    if (!dropdown || !input) return false;
    const auto seconds = DebugConsoleParse::Real(input->GetText());
    GameController* controller = GameController::instance();
    TableCardChoreographer* table = controller ? controller->choreographer.Get() : nullptr;
    const int index = dropdown->Value();
    if (!seconds || !table || index < 0 || index >= static_cast<int>(dropdown->Options().size())) return false;
    const std::string& option = dropdown->Options()[static_cast<std::size_t>(index)].text;
    const float value = static_cast<float>(*seconds);
    // Option names and table fields do not pair up by name: the option "cardPlayedDelay" writes
    // cardPlayedFinishedDelay, while the field cardPlayedDelay belongs to
    // "cardPlayAnimationSpeed". Each string must equal an entry of Timings, or that option falls
    // through to false.
    if (option == "cardPlayAnimationSpeed")
        table->cardPlayedDelay = value;
    else if (option == "cardPlayedDelay")
        table->cardPlayedFinishedDelay = value;
    else if (option == "trickWinCollection")
        table->trickWinCollection = value;
    else if (option == "trickPileMove")
        table->trickWinMove = value;
    else if (option == "beforeCardStackDelay")
        table->beforeCardStackDelay = value;
    else
        return false;
    return true;
}

// --- DebugConsoleSetAvatarDropdown -------------------------------------------------------------------------

Runtime::Task<> DebugConsoleSetAvatarDropdown::Start() {
    Fill();
    return {};
}

void DebugConsoleSetAvatarDropdown::Fill() {
    Runtime::Dropdown* dropdown = _dropdown.Get();
    auto avatars = GameSystems::TryGet<IAvatarManager>();
    if (!dropdown || !avatars) return;
    dropdown->ClearOptions();
    std::vector<std::string> names;
    // A null avatar still adds an empty name, so every avatar keeps its own position in the list.
    for (const auto& avatar : avatars->GetAllAvatars()) names.push_back(avatar ? avatar->name : std::string());
    dropdown->AddOptions(names);
    const auto current = avatars->GetAvatar(_avatarType);
    // The first entry is shown when the seat has no avatar or its name is not listed. If several
    // avatars share the name, the last of them is shown.
    int chosen = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (current && names[i] == current->name) chosen = static_cast<int>(i);
    dropdown->SetValueWithoutNotify(chosen);
    dropdown->RefreshShownValue();
    // The manager is fetched again at each change instead of being captured, so the handler does
    // not hold on to the service. The avatar is passed on by name.
    dropdown->OnValueChanged().Subscribe(*this, [this](int index) {
        Runtime::Dropdown* choice = _dropdown.Get();
        auto manager = GameSystems::TryGet<IAvatarManager>();
        if (!choice || !manager || index < 0 || index >= static_cast<int>(choice->Options().size())) return;
        manager->SetAvatar(_avatarType, choice->Options()[static_cast<std::size_t>(index)].text);
    });
}

// --- DebugInterstatialAds ----------------------------------------------------------------------------------

Runtime::Task<> DebugInterstatialAds::Start() {
    if (!Runtime::KeyValueStore::HasShared()) return {};
    auto& store = Runtime::KeyValueStore::Shared();
    // An absent key counts as on, and that default is saved at once so that later reads find a
    // real value.
    if (!store.HasKey(interstatialAdsEnabledKey)) {
        store.SetInt(interstatialAdsEnabledKey, 1);
        store.Save();
    }
    toggleValue = store.GetInt(interstatialAdsEnabledKey, 1);
    // Only 1 shows as on; any other stored number shows as off. Setting it without notifying keeps
    // this read from being written straight back.
    if (Runtime::Toggle* toggle = interstatialAdsToggle.Get()) toggle->SetIsOnWithoutNotify(toggleValue == 1);
    return {};
}

// The number is stored as given, with no range check, and saved immediately. Start reads it back
// the next time it runs.
void DebugInterstatialAds::ToggleInterstatialAds(std::int32_t value) {
    if (!Runtime::KeyValueStore::HasShared()) return;
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(interstatialAdsEnabledKey, value);
    store.Save();
}

}  // namespace Tarnwick::Spades
