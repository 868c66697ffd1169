/*
 * Drives the profile page: it fills the account view with name, avatar and league place, shows the
 * buttons that remote configuration allows, and opens the cosmetics picker. Awake wires the
 * clicks; Start fetches the services, begins listening for name changes and then fills the page.
 * After that a name notification updates the name alone, and the two league toggles choose which
 * league panel is shown. Missing services and failed reads are tolerated, with the affected part
 * left as it was, emptied or hidden.
 */
#include "meta/profile/ProfilePageController.h"

#include <exception>

#include "content/actions/league/IPlayerProfileName.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/profile/PlayerProfileAccountView.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;
using Widgets = VorlundVariables::PlayerProfileWidgets;

// The picker's kinds, as its context names them.
constexpr std::int32_t AvatarPicker = 0;
// These numbers travel in the picker's context as "cosmeticsType", so changing one here alone
// would open the wrong kind.
constexpr std::int32_t TablePicker = 1;
constexpr std::int32_t CardBackPicker = 2;

bool Has(std::int32_t flags, Widgets flag) { return (flags & static_cast<std::int32_t>(flag)) != 0; }

// Switches the button's parent object, so whatever else sits under that parent appears and
// disappears with the button. A button without a parent is left as it is.
void ShowParent(Runtime::Button* button, bool shown) {
    if (!button) return;
    Runtime::GameObject& object = button->GetGameObject();
    if (Runtime::GameObject* parent = object.Parent()) parent->SetActive(shown);
}

}  // namespace

// The lambda captures the method pointer by value because the parameter is gone by the time a
// click arrives. The avatar icon and the avatar button open the same picker.
void ProfilePageController::Awake() {
    auto wire = [this](const Runtime::Ref<Runtime::Button>& button, void (ProfilePageController::*show)()) {
        if (auto* target = button.Get()) target->OnClick().Subscribe(*this, [this, show] { (this->*show)(); });
    };
    wire(_avatarIconButton, &ProfilePageController::ShowAvatarSelectorPopup);
    wire(_avatarButton, &ProfilePageController::ShowAvatarSelectorPopup);
    wire(_cardBacksButton, &ProfilePageController::ShowCardBackSelectorPopup);
    wire(_tablesButton, &ProfilePageController::ShowTableBackgroundSelectorPopup);
}

// The services must be fetched before the two fill steps below, which read the league, game data
// and configuration members. It is a plain function returning a task, not a coroutine, so all of
// it runs during the call.
Runtime::Task<> ProfilePageController::Start() {
    _configService = GameSystems::TryGet<RemoteConfigService>();
    _debug = GameSystems::TryGet<IDebug>();
    _league = GameSystems::TryGet<IOfflineLeague>();
    _gameData = GameSystems::TryGet<IGameData>();
    NotificationManager::AddObserver(std::string(UsernameChangedNotification), *this,
                                     [this](const NotificationPtr& notification) { OnUsernameChanged(notification); });
    _observing = true;
    UpdateAccountView();
    SetWidgets();
    return {};
}

void ProfilePageController::OnDestroy() {
    // The flag is set once Start has registered the observer, so a page destroyed before that
    // skips the removal.
    if (_observing) NotificationManager::RemoveObserver(this);
}

// Uses the platform log when there is no debug service, which includes calls made before Start has
// fetched it.
void ProfilePageController::LogError(const std::string& text) const {
    if (_debug)
        _debug->LogError(text, LogCategory);
    else
        Runtime::PlatformLog::Error(std::string(LogCategory) + ": " + text);
}

// A negative change earns the positive mark, because a smaller rank number is a better place:
// going from 5 to 3 is -2. Rank 3 then reads "#3", two spaces and _positiveString; no change gives
// the neutral mark.
std::string ProfilePageController::PositionText(std::int32_t rank, std::int32_t change) const {
    const std::string& mark = change < 0 ? _positiveString : change > 0 ? _negativeString : _neutralString;
    return "#" + std::to_string(rank) + "  " + mark;
}

void ProfilePageController::UpdateAccountView() {
    auto names = GameSystems::TryGet<Actions::IPlayerProfileName>();
    const std::optional<std::string> name = names ? names->PlayerName() : std::nullopt;
    // With no name service or no name yet, the label is cleared instead of keeping the template's
    // text.
    UpdateUsernameView(name.value_or(""));

    if (auto avatars = GameSystems::TryGet<IAvatarManager>())
        if (auto avatar = avatars->GetAvatar(IAvatarManager::AvatarType::Player))
            if (auto* view = _accountView.Get()) {
                view->UpdateAvatarView(avatar->icon);
                if (auto* image = _avatarButtonImage.Get(); image && avatar->icon) image->SetSprite(avatar->icon);
            }

    // The name and avatar are already written by now, so an inactive or missing league leaves just
    // the league part untouched.
    if (!_league || !_league->IsActive()) return;
    OfflineLeagueTier tier;
    std::int32_t rank = 0, change = 0;
    // All three values are read before anything is shown, so a failure midway cannot leave a new
    // rank beside an old title.
    try {
        rank = _league->GetCurrentPlayerState().rank;
        tier = _league->GetCurrentLeagueTier();
        change = _league->GetRankChangeForToday();
    } catch (const std::exception& error) {
        LogError(std::string("the league could not tell the player's place: ") + error.what());
        return;
    }
    const std::string position = PositionText(rank, change);
    // The tier's name is the key of its display row. A missing row and a row whose object is of
    // another type both leave display null and end in the same log entry, with the league view
    // unchanged.
    std::shared_ptr<const EngineDisplayData> row;
    std::shared_ptr<const OfflineLeagueTierDisplayData> display;
    if (_gameData && _gameData->TryGetData<EngineDisplayData>(tier.name, row) && row)
        display = row->scriptableObject.As<OfflineLeagueTierDisplayData>();
    if (!display) {
        LogError("unable to find 'EngineDisplayData' for league: " + tier.name + ". Could not update their league view");
        return;
    }
    // A row without a localized name still names its tier.
    const std::string title = display->displayNameLocKey.empty()
                                  ? display->displayName
                                  : LocalizationManager::Localize(display->displayNameLocKey);
    if (auto* view = _accountView.Get()) view->UpdateLeaguesView(display->icon, title, position);
}

void ProfilePageController::SetWidgets() {
    // Starts with no flags, so without a configuration service, or after a failed read, all four
    // widgets are hidden.
    std::int32_t flags = 0;
    if (_configService) {
        try {
            flags = static_cast<std::int32_t>(
                _configService->GetEnumVariable<Widgets>(std::string(ActiveWidgetsVariable), Widgets::None));
        } catch (const std::exception& error) {
            LogError(std::string("the profile's buttons could not be read: ") + error.what());
        }
    }
    ShowParent(_avatarButton.Get(), Has(flags, Widgets::Avatar));
    ShowParent(_cardBacksButton.Get(), Has(flags, Widgets::Cards));
    ShowParent(_tablesButton.Get(), Has(flags, Widgets::Table));
    // The username entry is switched directly, whereas the other three go through their parents.
    if (auto* username = _usernameButton.Get()) username->SetActive(Has(flags, Widgets::Username));
}

void ProfilePageController::ToggleLeaguesEnabled(bool conditionResult) {
    areLeaguesEnabled = conditionResult;
    SetLeaguesContainers();
}

void ProfilePageController::ToggleLeaguesUnlocked(bool conditionResult) {
    areLeaguesUnlocked = conditionResult;
    SetLeaguesContainers();
}

// Exactly one of the three states is true, and disabled outranks unlocked: with enabled false and
// unlocked true, the disabled panel shows. Both toggles call this, so they may arrive in either
// order.
void ProfilePageController::SetLeaguesContainers() {
    const bool disabled = !areLeaguesEnabled;
    const bool unlocked = areLeaguesEnabled && areLeaguesUnlocked;
    const bool locked = areLeaguesEnabled && !areLeaguesUnlocked;
    if (auto* panel = disabledLeagues.Get()) panel->SetActive(disabled);
    if (auto* panel = unlockedLeagues.Get()) panel->SetActive(unlocked);
    if (auto* panel = lockedLeagues.Get()) panel->SetActive(locked);
}

void ProfilePageController::OnUsernameChanged(const NotificationPtr& notification) {
    // A null notification, absent data, a missing key and a value of the wrong type are all
    // treated as not found, which logs the data and keeps the name on display.
    const ContextPtr data = notification ? notification->data : nullptr;
    std::string name;
    bool found = false;
    try {
        found = data && data->TryGetAs("username", name);
    } catch (const std::exception&) {
        found = false;
    }
    if (!found) {
        // Stays "null" when there is no data or when the data cannot be written as JSON, so the
        // error is logged either way.
        std::string shown = "null";
        try {
            if (data) shown = JsonExtensions::ToJsonPretty(*data);
        } catch (const std::exception&) {
        }
        LogError("could not find an entry for key: username in: " + shown);
        return;
    }
    UpdateUsernameView(name);
}

void ProfilePageController::UpdateUsernameView(const std::string& currentAccountName) {
    if (auto* view = _accountView.Get()) view->UpdateUsernameView(currentAccountName);
}

// The seat is added to the context for the avatar picker, as seat 0; the card back and table
// pickers open without the key. The task is let go with Forget, so the caller does not wait for
// the popup.
void ProfilePageController::ShowPicker(std::int32_t cosmeticsType, bool withSeat) {
    auto* popups = PopupManager::Resolve();
    if (!popups) {
        LogError("no popup manager to show the cosmetics picker with");
        return;
    }
    ContextPtr context = MakeContext({{"cosmeticsType", cosmeticsType}});
    if (withSeat) context->Set("playerSeat", std::int32_t{0});
    popups->ShowPopup(PopupType::StandardPopup, std::string(PickerPopupId), context, {}, 1.0f).Forget();
}

void ProfilePageController::ShowAvatarSelectorPopup() { ShowPicker(AvatarPicker, true); }
void ProfilePageController::ShowCardBackSelectorPopup() { ShowPicker(CardBackPicker, false); }
void ProfilePageController::ShowTableBackgroundSelectorPopup() { ShowPicker(TablePicker, false); }

}  // namespace Tarnwick::Spades
