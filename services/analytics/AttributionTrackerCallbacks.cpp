/*
 * Takes the attribution SDK's answers as text, parses them and makes them available to the game.
 * Conversion data goes to subscribers through a process-wide event and is remembered in the
 * preferences, so that the same text is not announced again. App-open data is not announced at
 * all: it is put in a process-wide slot, where the game reads and clears it. Both outlive the
 * component, so subscribers may register before it is created.
 */
#include "services/analytics/AttributionTrackerCallbacks.h"

#include <fmt/format.h>
#include <variant>

#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/json/JsonError.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

namespace {
void DebugLine(const std::string& text) {
    if (DebugManager::IsDebug()) Runtime::PlatformLog::Info(text);
}
}  // namespace

namespace {
// The conversion data and the deep link arrive once a process, whichever scene is loaded then.
struct CallbacksState {
    static constexpr std::string_view Name = "AttributionTrackerCallbacks";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    Runtime::Event<const TextParameters&> receivedConversionData;
    ContextPtr deepLinkParameters;
};
}  // namespace

Runtime::Event<const TextParameters&>& AttributionTrackerCallbacks::ReceivedConversionData() {
    return ProcessState::Of<CallbacksState>().receivedConversionData;
}

ContextPtr& AttributionTrackerCallbacks::DeepLinkSlot() {
    return ProcessState::Of<CallbacksState>().deepLinkParameters;
}

Runtime::Subscription AttributionTrackerCallbacks::SubscribeReceivedConversionData(
    std::function<void(const TextParameters&)> callback) {
    return ReceivedConversionData().Subscribe(std::move(callback));
}

bool AttributionTrackerCallbacks::HasConversionDataSubscribers() { return ReceivedConversionData().SubscriberCount() > 0; }

// The reference is to the slot itself, so a later deep link or a clear changes what it shows; copy
// the pointer to hold on to one set of parameters. It is null after a clear.
const ContextPtr& AttributionTrackerCallbacks::LastDeepLinkParameters() { return DeepLinkSlot(); }
void AttributionTrackerCallbacks::ClearDeepLinkParameters() { DeepLinkSlot() = nullptr; }

void AttributionTrackerCallbacks::Awake() {
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
}

Runtime::Task<> AttributionTrackerCallbacks::Start() {
    LoggerFallback::Log("AttributionTrackerCallbacks on Start");
    return {};
}

// Compares the whole text with the stored one, so even a change in spacing or key order counts as
// new data. A stored entry that is not a string counts as none.
void AttributionTrackerCallbacks::OnConversionDataSuccess(const std::string& conversionData) {
    std::optional<std::string> stored;
    if (auto entry = Runtime::KeyValueStore::Shared().Find(conversionDataPrefsKey))
        if (const auto* text = std::get_if<std::string>(&*entry)) stored = *text;
    const bool alreadySeen = stored && *stored == conversionData;
    DebugLine(fmt::format("AttributionTrackerCallbacks:: got conversion data (already seen? {}) = {}",
                          alreadySeen ? "True" : "False", conversionData));
    // With no subscriber the text is left unstored as well, so a delivery after someone has
    // subscribed is still passed on.
    if (!HasConversionDataSubscribers() || alreadySeen) return;
    try {
        const TextParameters data =
            Runtime::JsonSerializer::Read<TextParameters>(conversionData, Runtime::JsonProfile::Game);
        ReceivedConversionData().Invoke(data);
        // Stored only after the subscribers were called: an exception before this line leaves the
        // old text in place, and the next delivery is tried again.
        PrefsManager::Save(conversionDataPrefsKey, conversionData);
    } catch (const Runtime::JsonError&) {
        // Not JSON: ignored, and not stored, so the next delivery is looked at again.
    } catch (const std::exception& e) {
        LoggerFallback::LogError(e.what(), "AttributionTrackerCallbacks");
    }
}

void AttributionTrackerCallbacks::OnConversionDataFail(const std::string& error) {
    Runtime::PlatformLog::Info("AttributionTrackerCallbacks:: got conversion data error = " + error);
}

// Flattens the top level of a JSON object into text values: strings are taken as they are,
// anything else as its JSON text. {"a":"x","n":5,"o":{"k":1}} gives "x", "5" and {"k":1}. JSON
// that is not an object gives an empty context.
void AttributionTrackerCallbacks::OnAppOpenAttribution(const std::string& attributionData) {
    DebugLine("AttributionTrackerCallbacks:: got app-open attribution = " + attributionData);
    try {
        const Runtime::OrderedJson parsed = Runtime::JsonSerializer::Parse(attributionData);
        auto parameters = MakeContext();
        if (parsed.is_object())
            for (auto it = parsed.begin(); it != parsed.end(); ++it)
                parameters->Set(it.key(), it->is_string() ? Value(it->get<std::string>()) : Value(it->dump()));
        // The slot is replaced only once the whole text has been converted, so an exception on the
        // way leaves the earlier parameters in place.
        DeepLinkSlot() = parameters;
    } catch (const std::exception& e) {
        LoggerFallback::LogError(e.what(), "AttributionTrackerCallbacks");
    }
}

void AttributionTrackerCallbacks::OnAppOpenAttributionFailure(const std::string& error) {
    Runtime::PlatformLog::Info("AttributionTrackerCallbacks:: app-open attribution error = " + error);
}

}  // namespace Tarnwick
