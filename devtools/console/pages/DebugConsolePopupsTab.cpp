/*
 * Lets a tester open, close and play the game's popups, announcements, tooltips and loading widget
 * from one page. Start fills the dropdowns from the asset catalogue with the id prefixes cut off,
 * and the actions put the prefix back before they call a manager. A popup choice also refills the
 * context dropdown from the contexts prepared in the constructor, and showing the popup looks the
 * chosen label up again. Work that takes time runs in free coroutines that do not touch the page.
 * Managers are fetched at each use and checked for null, so an absent one makes its part of an
 * action do nothing.
 */
#include "devtools/console/pages/DebugConsolePopupsTab.h"

#include <array>

#include "hud/announcements/AnnouncementManager.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "table/IAnnouncementManager.h"
#include "ui/loading/LoadingWidgetManager.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* PopupPrefix = "Popup.";
constexpr const char* AnnouncementPrefix = "Announcement.";
// SelectedType casts the position of a name here to PopupType, so the order must match the enum:
// "PriorityPopup" at position 2 becomes the enum value 2.
constexpr std::array<const char*, 3> PopupTypeNames{"Window", "StandardPopup", "PriorityPopup"};

// LeagueTier is set only when a tier is given. Unlock("hotHand") carries UnlockableType alone,
// while Unlock("leaguePromotion", "ace") carries both keys.
ContextPtr Unlock(const std::string& unlockableType, const std::string& leagueTier = {}) {
    auto context = MakeContext({{"UnlockableType", unlockableType}});
    if (!leagueTier.empty()) context->Set("LeagueTier", leagueTier);
    return context;
}

// Free of the page: the console (and the page with it) may close while these wait, and the widget
// must still go and the announcement layer still come back to its place.
Runtime::Task<> ShowLoadingWidgetFor(int milliseconds) {
    if (LoadingWidgetManager* widget = LoadingWidgetManager::Instance()) widget->Show();
    co_await Runtime::Delay(milliseconds);
    // The instance is looked up again because the one shown before the wait may be gone by now.
    if (LoadingWidgetManager* widget = LoadingWidgetManager::Instance()) widget->Hide();
}

// The id is taken by value because the caller passes a temporary and does not wait; a reference
// would dangle once the coroutine suspends.
Runtime::Task<> PlayInFront(std::string announcementId) {
    AnnouncementManager* manager = AnnouncementManager::Instance();
    if (manager == nullptr) {
        Runtime::PlatformLog::Warning("No announcement manager to play [" + announcementId + "]");
        co_return;
    }
    manager->BringAnnouncementToFront();
    // The failure is caught and logged here so that the sorting order is still reset below.
    // Otherwise a failed announcement would leave the layer in front.
    try {
        auto play = manager->PlayAnnouncement(announcementId, 0, -1, AnnouncementStyle::DelayNoSkip, nullptr);
        co_await play;
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error("The announcement [" + announcementId + "] failed: " + error.what());
    }
    if (AnnouncementManager* still = AnnouncementManager::Instance()) still->ResetSortingOrder();
}

}  // namespace

// Prepares 17 contexts for the one unlock popup: four features, twelve league tiers and the daily
// deal. Their order is the order in the context dropdown. They are built once, so showing the same
// label twice passes the same context object both times.
DebugConsolePopupsTab::DebugConsolePopupsTab() {
    LabelledContexts unlocks{{"Point Doubler", Unlock("pointDoubler")},
                             {"Hot Hand", Unlock("hotHand")},
                             {"Super Spade", Unlock("superSpade")},
                             {"Leagues Unlock", Unlock("leaguesUnlock")}};
    const std::array<std::pair<const char*, const char*>, 12> tiers{{{"Ace", "ace"},
                                                                      {"Amateur", "amateur"},
                                                                      {"Beginner", "beginner"},
                                                                      {"Elite", "elite"},
                                                                      {"Grand Master", "grandMaster"},
                                                                      {"Legend", "legend"},
                                                                      {"Master", "master"},
                                                                      {"Novice", "novice"},
                                                                      {"Pro", "pro"},
                                                                      {"Semi-Pro", "semiPro"},
                                                                      {"Veteran", "veteran"},
                                                                      {"worldClass", "worldClass"}}};
    // The label is only for display and the second string goes into the context: "League Promotion
    // - Grand Master" carries the tier "grandMaster".
    for (const auto& [label, tier] : tiers)
        unlocks.emplace_back(std::string("League Promotion - ") + label, Unlock("leaguePromotion", tier));
    unlocks.emplace_back("Daily Deal", Unlock("dailyCalendarUnlock"));
    _debugContexts.emplace_back("Popup.UniversalUnlockPopup", std::move(unlocks));
}

void DebugConsolePopupsTab::Awake() { _gameAssetDataHolder = Service<GameAsset::IGameAssetData>(); }

// The returned pointer leads into _debugContexts, so it is valid only until that vector changes;
// the constructor fills it and the methods here only read it.
const DebugConsolePopupsTab::LabelledContexts* DebugConsolePopupsTab::ContextsOf(const std::string& popupId) const {
    for (const auto& [id, contexts] : _debugContexts)
        if (id == popupId) return &contexts;
    return nullptr;
}

// Gives an empty list while the asset service is missing, and skips null references.
// "Popup.UniversalUnlockPopup" with the prefix "Popup." becomes "UniversalUnlockPopup"; an id
// without the prefix is kept whole.
std::vector<std::string> DebugConsolePopupsTab::TemplateNames(GameAsset::GameAssetType type, const std::string& prefix) const {
    std::vector<std::string> names;
    if (!_gameAssetDataHolder) return names;
    for (const auto& reference : _gameAssetDataHolder->GetAllAssetsInType(type)) {
        if (!reference) continue;
        // The catalogue files each template under its prefix and its own name.
        const std::string& id = reference->Reference().Address();
        names.push_back(id.starts_with(prefix) ? id.substr(prefix.size()) : id);
    }
    return names;
}

// An empty string stands for no selection: no dropdown, or an index outside the options. An empty
// dropdown with value 0 falls under this too, since 0 >= 0.
std::string DebugConsolePopupsTab::SelectedText(const Runtime::Dropdown* dropdown) {
    if (dropdown == nullptr) return {};
    const auto& options = dropdown->Options();
    const int index = dropdown->Value();
    if (index < 0 || static_cast<std::size_t>(index) >= options.size()) return {};
    return options[static_cast<std::size_t>(index)].text;
}

// Runs to its end without waiting and returns an empty task. The subscriptions name the page as
// their owner, and each control is optional: a missing one is skipped and the rest still work.
Runtime::Task<> DebugConsolePopupsTab::Start() {
    // Second attempt, for the case that the service could not be found in Awake. It has to come
    // before TemplateNames is called, or the lists would stay empty.
    if (!_gameAssetDataHolder) _gameAssetDataHolder = Service<GameAsset::IGameAssetData>();
    if (Runtime::Button* button = _showPopupButton.Get()) button->OnClick().Subscribe(*this, [this] { ShowSelectedPopup(); });
    if (Runtime::Button* button = _closePopupButton.Get()) button->OnClick().Subscribe(*this, [this] { CloseSelectedPopup(); });
    if (Runtime::Button* button = _showLoadingWidgetButton.Get())
        button->OnClick().Subscribe(*this, [this] { ShowLoadingWidget(); });
    if (Runtime::Button* button = _showAnnouncementButton.Get())
        button->OnClick().Subscribe(*this, [this] { ShowSelectedAnnouncement(); });

    if (Runtime::Dropdown* popups = _dropdown.Get()) {
        popups->OnValueChanged().Subscribe(*this, [this](int index) { OnPopupSelected(index); });
        popups->ClearOptions();
        popups->AddOptions(TemplateNames(GameAsset::GameAssetType::PopupViewAssets, PopupPrefix));
        // Called directly so that the context dropdown fits the first popup without relying on
        // AddOptions to raise a change event.
        OnPopupSelected(popups->Value());
    }
    if (Runtime::Dropdown* types = _typeDropdown.Get()) {
        types->ClearOptions();
        types->AddOptions(std::vector<std::string>(PopupTypeNames.begin(), PopupTypeNames.end()));
    }
    if (Runtime::Dropdown* announcements = _announcementsDropdown.Get()) {
        announcements->OnValueChanged().Subscribe(*this, [this](int index) { OnAnnouncementSelected(index); });
        announcements->ClearOptions();
        const auto names = TemplateNames(GameAsset::GameAssetType::AnnouncementViewAssets, AnnouncementPrefix);
        announcements->AddOptions(names);
        // Preselects the first name so that Play works before the tester has changed the dropdown.
        // With no names the field keeps its value.
        if (!names.empty()) _currentAnnouncement = names.front();
    }
    return {};
}

// Ignores the index and reads the selection from the dropdown, which lets Start call it as well.
void DebugConsolePopupsTab::OnPopupSelected(int) {
    Runtime::Dropdown* contexts = _contextDropdown.Get();
    if (contexts == nullptr) return;
    std::vector<std::string> labels;
    if (const LabelledContexts* prepared = ContextsOf(PopupPrefix + SelectedText(_dropdown.Get())))
        for (const auto& [label, context] : *prepared) labels.push_back(label);
    if (labels.empty()) labels.emplace_back(NoContexts);
    contexts->ClearOptions();
    contexts->AddOptions(labels);
    // The old position may lie beyond the new list: after entry 16 of the unlock popup, a popup
    // without contexts offers just one entry. Resetting without notification avoids a needless
    // change event.
    contexts->SetValueWithoutNotify(0);
}

// An index outside the options leaves the previous announcement selected.
void DebugConsolePopupsTab::OnAnnouncementSelected(int index) {
    const Runtime::Dropdown* announcements = _announcementsDropdown.Get();
    if (announcements == nullptr || index < 0 || static_cast<std::size_t>(index) >= announcements->Options().size()) return;
    _currentAnnouncement = announcements->Options()[static_cast<std::size_t>(index)].text;
}

PopupType DebugConsolePopupsTab::SelectedType() const {
    const std::string name = SelectedText(_typeDropdown.Get());
    for (std::size_t i = 0; i < PopupTypeNames.size(); ++i)
        if (name == PopupTypeNames[i]) return static_cast<PopupType>(i);
    return PopupType::Window;
}

// The context stays null when the popup has no prepared contexts, so the "no contexts" entry never
// needs special treatment. The labels are unique; among equal ones the last would win, as the loop
// does not stop at a match. The task is not awaited, so the click returns at once.
void DebugConsolePopupsTab::ShowSelectedPopup() {
    PopupManager* manager = PopupManager::Resolve();
    const std::string name = SelectedText(_dropdown.Get());
    if (manager == nullptr || name.empty()) return;
    const std::string popupId = PopupPrefix + name;
    ContextPtr context;
    if (const LabelledContexts* prepared = ContextsOf(popupId)) {
        const std::string label = SelectedText(_contextDropdown.Get());
        for (const auto& [contextLabel, candidate] : *prepared)
            if (contextLabel == label) context = candidate;
    }
    manager->ShowPopup(SelectedType(), popupId, context, {}, 1.0f).Forget();
}

// Closes only the current popup of the selected layer. The console is itself a window popup, so
// with Window selected this can close the console.
void DebugConsolePopupsTab::CloseSelectedPopup() {
    PopupManager* manager = PopupManager::Resolve();
    if (manager == nullptr) return;
    if (PopupBase* current = manager->GetCurrentPopup(SelectedType()).Get()) current->CloseAsVoid();
}

void DebugConsolePopupsTab::ShowLoadingWidget() { ShowLoadingWidgetFor(LoadingWidgetMilliseconds).Forget(); }

void DebugConsolePopupsTab::ShowSelectedAnnouncement() {
    PlayInFront(AnnouncementPrefix + _currentAnnouncement).Forget();
}

namespace {
// Closes the open window popup (the console itself) so that a queued tooltip can be seen.
void CloseCurrentWindow() {
    if (PopupManager* manager = PopupManager::Resolve())
        if (PopupBase* window = manager->GetCurrentPopup(PopupType::Window).Get()) window->CloseAsVoid();
}
}  // namespace

// The tooltip is queued before the console closes, while the page surely still exists; the image
// variant also reads its icon from the page. The window closes even when there is no tooltip
// system.
void DebugConsolePopupsTab::ShowTextTooltip() {
    if (ToolTipSystem* tooltips = ToolTipSystem::Instance()) tooltips->GenerateTextToolTip(TooltipText);
    CloseCurrentWindow();
}

void DebugConsolePopupsTab::ShowTextImageTooltip() {
    if (ToolTipSystem* tooltips = ToolTipSystem::Instance()) tooltips->GenerateTextImageToolTip(TooltipText, tooltipTestIcon);
    CloseCurrentWindow();
}

void DebugConsolePopupsTab::TestFTUESpeechBubble() {
    ToolTipSystem* tooltips = ToolTipSystem::Instance();
    if (tooltips == nullptr) return;
    // Stays null when there is no avatar service or no partner avatar, and the bubble is then
    // requested without a picture. The console is left open here.
    std::shared_ptr<const Runtime::Sprite> avatar;
    if (auto avatars = Service<IAvatarManager>())
        if (auto partner = avatars->GetAvatar(IAvatarManager::AvatarType::Partner)) avatar = partner->icon;
    tooltips->GenerateFTUESpeechToolTip("This is a test speech tooltip", avatar, 537.0f, "HandPointer", 1);
}

}  // namespace Tarnwick::Spades
