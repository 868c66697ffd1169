/*
 * Turns requests for local notifications into localised ones, hands them to the local-notification
 * service and reports tapped ones on the bus. Awake claims the process-wide instance slot and
 * loads the text table; Start initialises the service before the first launch check, and each
 * resume starts another check. Checks run as detached coroutines, told apart by a generation
 * counter in state they share with their frame poll. The scheduler at the end forwards batches to
 * whichever helper is live.
 */
#include "services/notifications/PushNotificationsHelper.h"

#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/Notification.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/core/Awaitables.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "services/notifications/LocalNotificationService.h"
#include "ui/localization/LocalizationFormat.h"
#include "ui/localization/LocalizationSettings.h"

namespace Tarnwick::Spades::Managers {

using LocalNotifications::LocalNotification;
using LocalNotifications::LocalNotificationService;

// The instance slot decides which helper survives. The duplicate flag makes Start and
// OnApplicationPause do nothing on an object already marked for destruction, so it never
// initialises the service or reports a tap.
void PushNotificationsHelper::Awake() {
    _debug = GameSystems::TryGet<IDebug>();
    if (auto* existing = InstanceSlot().Get(); existing != nullptr && existing != this) {
        Log("Helper instance already exists. Exiting early");
        _isDuplicate = true;
        Runtime::Destroy(GetGameObject());
        return;
    }
    auto& object = GetGameObject();
    if (object.Parent() == nullptr) Runtime::DontDestroyOnLoad(object);
    InstanceSlot() = this;
    // Notifications built after the player picks another language are in that language; those
    // already kept keep their texts.
    _localeSubscription = LocalizationSettings::Current().SelectedLocaleChanged().Subscribe(
        [this](const Locale&) { LoadLocalizationTable(); });
    LoadLocalizationTable();
}

Runtime::Task<> PushNotificationsHelper::Start() {
    if (_isDuplicate) co_return;
    Runtime::Task<> initializing = LocalNotificationService::Shared().Initialize();
    co_await initializing;
    RestartLaunchCheck();
}

// Bumping the generation makes the wait of a check still polling come true at its next poll, so it
// does not go on waiting for the analytics rows.
void PushNotificationsHelper::OnDestroy() {
    _localeSubscription = {};
    ++_launchCheck->generation;
}

void PushNotificationsHelper::OnApplicationPause(bool paused) {
    if (!paused && !_isDuplicate) RestartLaunchCheck();
}

// A failed lookup returns before the assignment, so a table loaded earlier stays in use and new
// notifications keep its language. The table is held by the helper itself and replaced whole.
void PushNotificationsHelper::LoadLocalizationTable() {
    auto& settings = LocalizationSettings::Current();
    const auto* database = settings.GetStringDatabase();
    const auto& locale = settings.SelectedLocale();
    const StringTable* table =
        database && locale ? database->FindTable(localizationStringTableName, locale->TableCode()) : nullptr;
    if (!table) {
        LogWarning("No localization table " + localizationStringTableName + " for the selected language");
        return;
    }
    _localizationTable = *table;
}

// Looks up two keys per request: data id "reward" reads "reward.title" and "reward.message". The
// pointers point into _localizationTable, so it must not be reloaded before both texts are
// formatted.
std::optional<LocalNotification> PushNotificationsHelper::BuildNotification(const LocalNotificationRequest& request) {
    const std::string* title = nullptr;
    const std::string* message = nullptr;
    if (_localizationTable) {
        title = _localizationTable->Find(request.notificationDataId + ".title");
        message = _localizationTable->Find(request.notificationDataId + ".message");
    }
    // Only a request with neither key is dropped, which is also what happens to every request
    // while no table is loaded. With one key found, the other text is an empty string.
    if (!title && !message) {
        LogWarning("Local notification can not have both title and message empty: " + request.notificationDataId);
        return std::nullopt;
    }
    const std::string numbers = LocalizationSettings::Current().NumberLocaleCode();
    std::string titleText = title ? LocalizationFormat::Format(*title, request.localizationArguments, numbers) : "";
    std::string messageText =
        message ? LocalizationFormat::Format(*message, request.localizationArguments, numbers) : "";
    return LocalNotification(request.NotificationId(), std::move(titleText), std::move(messageText), request.time);
}

void PushNotificationsHelper::ScheduleNotifications(const std::vector<LocalNotificationRequest>& requests) {
    std::vector<LocalNotification> notifications;
    for (const auto& request : requests)
        if (auto notification = BuildNotification(request)) notifications.push_back(std::move(*notification));
    if (notifications.empty()) return;

    Log("Scheduling " + std::to_string(notifications.size()) + " notifications");
    auto& service = LocalNotificationService::Shared();
    // Kept notifications with these ids are removed before the batch goes out, so a repeated
    // request replaces its predecessor. The bus messages are posted in the same pass, ahead of the
    // hand-over to the service.
    for (const auto& notification : notifications) {
        service.RemoveLocalNotification(notification);
        NotificationManager::Post(this, "NotificationScheduled",
                                  Notification::Parameters("notificationName", notification.Title(), "notificationId",
                                                           notification.NotificationID(), "impressionTime",
                                                           notification.ScheduledTime()));
    }
    service.ScheduleNotificationsInBatch(notifications);
}

// The new check carries the raised number: if one with generation 3 is waiting, the counter goes
// to 4 and the old check gives up.
void PushNotificationsHelper::RestartLaunchCheck() {
    ++_launchCheck->generation;
    LaunchCheck(_launchCheck->generation).Forget();
}

Runtime::Task<> PushNotificationsHelper::LaunchCheck(unsigned generation) {
    // The poll captures the shared state instead of the component. It ends when a newer check took
    // over, when no readiness callback is set, or when the callback answers true; the callback is
    // read anew at each poll.
    auto registered = Runtime::WaitUntil([state = _launchCheck, generation] {
        return generation != state->generation || !state->analyticsRowsReady || state->analyticsRowsReady();
    });
    co_await registered;
    // The wait also ends for a superseded check, which must leave the reporting to its successor.
    if (generation != _launchCheck->generation) co_return;
    auto* service = LocalNotificationService::TryShared();
    if (!service) co_return;
    std::optional<LocalNotification> responded = service->LastRespondedNotification();
    if (!responded || responded == _reportedResponse) co_return;
    // Stored before the post, so a check started by a listener already finds this tap reported.
    _reportedResponse = responded;
    const std::string& id = responded->NotificationID();
    Log("Launched through notification: " + id);
    NotificationManager::Post(this, "LocalNotificationOpen", Notification::Parameters("localNotificationId", id));
}

void PushNotificationsHelper::Log(std::string_view text) const {
    if (_debug)
        _debug->Log(text, DebugCategory);
    else
        LoggerFallback::Log(text, DebugCategory);
}

void PushNotificationsHelper::LogWarning(std::string_view text) const {
    if (_debug)
        _debug->LogWarning(text, DebugCategory);
    else
        LoggerFallback::LogWarning(text, DebugCategory);
}

// With no live helper, nothing is queued for later; the log gets only the number of requests lost.
void SharedPushNotificationsScheduler::ScheduleNotifications(const std::vector<LocalNotificationRequest>& requests) {
    if (auto* helper = PushNotificationsHelper::Instance()) {
        helper->ScheduleNotifications(requests);
        return;
    }
    LoggerFallback::LogError("No PushNotificationsHelper to schedule " + std::to_string(requests.size()) +
                                 " notifications with",
                             PushNotificationsHelper::DebugCategory);
}

}  // namespace Tarnwick::Spades::Managers
