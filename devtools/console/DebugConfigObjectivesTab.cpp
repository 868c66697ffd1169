/*
 * Shows which events the registered objectives wait for, registers test objectives and posts a
 * chosen game notification with a context typed in by hand. Inject fetches the systems, fills the
 * dropdowns and registers the page as an objective provider; the provider callbacks then do
 * nothing but log. Each context row is a component of its own that filters its input while it is
 * typed, and TriggerGameEvent has BuildEventContext parse the rows before anything is posted. The
 * actions that change objectives refresh the summary afterwards.
 */
#include "devtools/console/DebugConfigObjectivesTab.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "devtools/console/DebugConsoleParse.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/IGameSystemsContainer.h"
#include "foundation/core/NotificationManager.h"
#include "rules/data/ConditionData.h"
#include "rules/data/IGameData.h"
#include "rules/data/TriggerData.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

namespace Tarnwick::Spades {

// --- EventContextParameter ---------------------------------------------------------------------------------

std::string EventContextParameter::TypeCaption() const {
    // A missing dropdown and an index out of range, negative ones included, both count as
    // "string", so callers get a type they can handle even from a row without widgets.
    const Runtime::Dropdown* dropdown = typeDropdown.Get();
    if (!dropdown) return "string";
    const int index = dropdown->Value();
    if (index < 0 || index >= static_cast<int>(dropdown->Options().size())) return "string";
    return dropdown->Options()[static_cast<std::size_t>(index)].text;
}

Runtime::Task<> EventContextParameter::Start() {
    if (Runtime::Button* button = deleteButton.Get())
        button->OnClick().Subscribe(*this, [this] { Runtime::Destroy(GetGameObject()); });
    if (Runtime::Dropdown* dropdown = typeDropdown.Get())
        dropdown->OnValueChanged().Subscribe(*this, [this](int) { OnTypeChanged(); });
    // This runs on each edit. FilterValue writes its correction back without notifying, so it does
    // not set itself off again.
    if (Runtime::InputField* value = valueInputField.Get())
        value->OnValueChanged().Subscribe(*this, [this](const std::string&) { FilterValue(); });
    return {};
}

void EventContextParameter::OnDestroy() {
    if (Runtime::Button* button = deleteButton.Get()) button->OnClick().Clear();
    if (Runtime::Dropdown* dropdown = typeDropdown.Get()) dropdown->OnValueChanged().Clear();
}

void EventContextParameter::OnTypeChanged() {
    Runtime::InputField* value = valueInputField.Get();
    Runtime::Toggle* toggle = boolToggle.Get();
    const bool isBool = TypeCaption() == "bool";
    if (value) {
        // A bool is entered with the toggle and the other types with the field, so just one of the
        // two is active at a time.
        value->GetGameObject().SetActive(!isBool);
        // Text typed for the old type may not suit the new one: "abc" entered as a string must not
        // remain once the row is an int.
        value->SetTextWithoutNotify("");
    }
    if (toggle) toggle->GetGameObject().SetActive(isBool);
}

// The value field takes what its type accepts: whole numbers for "int", decimals for "float", letters
// and digits otherwise.
void EventContextParameter::FilterValue() {
    Runtime::InputField* value = valueInputField.Get();
    if (!value) return;
    const std::string type = TypeCaption();
    const std::string& text = value->GetText();
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char may hold
        // for bytes from 0x80 up. Those bytes are kept for strings so that multi-byte UTF-8
        // characters are not cut apart.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A sign counts as leading when nothing has been kept before it, whatever was typed: for
        // an int, "a-5" becomes "-5" while "5-3" becomes "53".
        const bool sign = (c == '-' || c == '+') && kept.empty();
        // This judges single characters and not the number as a whole. For a float, "1.2.3" gets
        // through here, and it is left to the parse in BuildEventContext to accept or refuse it.
        bool ok;
        if (type == "int")
            ok = std::isdigit(c) || sign;
        else if (type == "float")
            ok = std::isdigit(c) || sign || ((c == '.' || c == 'e' || c == 'E') && !kept.empty());
        else
            ok = std::isalnum(c) || c >= 0x80;
        if (ok) kept += static_cast<char>(c);
    }
    if (kept != text) value->SetTextWithoutNotify(kept);
}

// --- DebugConfigObjectivesTab ------------------------------------------------------------------------------

const std::vector<DebugGameEvent>& DebugConfigObjectivesTab::GameEvents() {
    // The game's notification names, each under the name the game's code knows it by; where the two
    // differ the page shows the first and posts the second.
    static const std::vector<DebugGameEvent> events{
        {"SessionStart", "SessionStart"},
        {"RoundStart", "RoundStart"},
        {"BiddingStart", "BiddingStart"},
        {"BidMade", "BidMade"},
        {"CardDealt", "CardDealt"},
        {"CardPlayed", "CardPlayed"},
        {"CardPlayedAnimationTrigger", "CardPlayerAnimationTrigger"},
        {"TrickWon", "TrickWon"},
        {"Scored", "Scored"},
        {"RoundOver", "RoundOver"},
        {"PreAnnouncementRoundOver", "PreAnnoucementRoundOver"},
        {"PostAnnouncementRoundOver", "PostAnnoucementRoundOver"},
        {"GameOver", "GameOver"},
        {"PostAnnouncementGameOver", "PostAnnoucementGameOver"},
        {"PostGameOver", "PostGameOver"},
        {"SpadesGameResults", "SpadesGameResults"},
        {"ScoreRollBack", "ScoreRollback"},
        {"PlayerCardDraggingChange", "playerCardDraggingChange"},
        {"PlayerCardDraggingEnd", "playerCardDraggingEnd"},
        {"TutorialOverlayIsActive", "TutorialOverlayIsEnabled"},
        {"PlayerRequestChangedBid", "PlayerRequestChangedBid"},
        {"RvRewardRequest", "RvRewardRequest"},
        {"RewardedVideoCompleted", "RewardedVideoCompleted"},
        {"AdRvViewed", "AdRewardedView"},
        {"InterstitialAdCompleted", "InterstitialAdCompleted"},
        {"InterstitialUndesiredEvent", "interstitialUndesiredEvent"},
        {"BannerAdShown", "bannerShown"},
        {"BannerAdHidden", "bannerHidden"},
        {"OfflineLeagueStarted", "OfflineLeagueStarted"},
        {"OfflineLeagueClosed", "OfflineLeagueClosed"},
        {"OfflineLeaguePlayerRankUp", "OfflineLeaguePlayerRankUp"},
        {"OfflineLeaguePlayerRankDown", "OfflineLeaguePlayerRankDown"},
        {"DebugChangeScore", "DebugChangeScore"},
    };
    // The order of this table is also the dropdown's order, and TriggerGameEvent uses the
    // dropdown's index directly on it: index 6 shows "CardPlayedAnimationTrigger" and posts
    // "CardPlayerAnimationTrigger". An entry must therefore not be sorted or left out in one place
    // alone.
    return events;
}

void DebugConfigObjectivesTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) {
    TabPanel::Inject(gameSystems, popup);
    if (gameSystems) {
        std::shared_ptr<IDebug> logger;
        gameSystems->TryGet(logger);
        // Any other kind of logger leaves `debug` null, and Log and LogError then write to the
        // platform log.
        debug = std::dynamic_pointer_cast<DebugEngine>(logger);
        gameSystems->TryGet(gameData);
        gameSystems->TryGet(objectiveSystem);
    }
    Setup();
}

void DebugConfigObjectivesTab::Setup() {
    PrepareDropdowns();
    DisplayTrackedObjectives();
    // The dropdowns and the summary are filled even without an objective system; only the
    // registration needs one.
    if (!objectiveSystem) return;
    // The page is its object's: the system holds it without owning it and forgets it when it goes.
    objectiveSystem->RegisterProvider(std::shared_ptr<IObjectiveProvider>(std::shared_ptr<void>(), this), {});
    // The pointer passed above is built on an empty owner, so releasing it never deletes the page,
    // but it does not keep the page alive either. The flag makes OnDestroy withdraw the page from
    // the system before that pointer would dangle.
    _registered = true;
}

void DebugConfigObjectivesTab::OnDestroy() {
    if (_registered && objectiveSystem) objectiveSystem->UnregisterProvider(providerId);
}

void DebugConfigObjectivesTab::PrepareDropdowns() {
    // The index is set without notifying, so filling a list does not look like a choice made by
    // the user. A page laid out without one of the dropdowns simply skips it.
    const auto fill = [](Runtime::Dropdown* dropdown, const std::vector<std::string>& options) {
        if (!dropdown) return;
        dropdown->ClearOptions();
        dropdown->AddOptions(options);
        dropdown->SetValueWithoutNotify(0);
        dropdown->RefreshShownValue();
    };
    std::vector<std::string> events;
    for (const DebugGameEvent& event : GameEvents()) events.emplace_back(event.member);
    fill(eventNameDropdown.Get(), events);
    std::vector<std::string> conditions;
    std::vector<std::string> triggers;
    // Without game data both lists end up empty. AddObjective then stops at its range check, since
    // index 0 is not below a size of 0.
    if (gameData) {
        for (const auto& row : gameData->GetAllOfType<ConditionData>()) conditions.push_back(row->name);
        for (const auto& row : gameData->GetAllOfType<TriggerData>()) triggers.push_back(row->name);
    }
    fill(conditionNameDropdown.Get(), conditions);
    fill(triggerDataDropdown.Get(), triggers);
}

std::string DebugConfigObjectivesTab::DisplayTrackedObjectives() {
    std::string text = "Tracked Events:\n";
    // A vector of pairs keeps the events in the order they are first met: triggers on TrickWon,
    // Scored and TrickWon give "TrickWon: x2" and then "Scored: x1".
    std::vector<std::pair<std::string, int>> counts;
    if (objectiveSystem) {
        for (const auto& instance : objectiveSystem->GetAllRegistered(nullptr)) {
            std::shared_ptr<const TriggerData> trigger;
            if (gameData && gameData->TryGetData(instance->trigger, trigger) && trigger) {
                auto it = std::find_if(counts.begin(), counts.end(),
                                       [&](const auto& entry) { return entry.first == trigger->eventName; });
                if (it == counts.end())
                    counts.emplace_back(trigger->eventName, 1);
                else
                    ++it->second;
            } else {
                // Instances whose trigger row cannot be found have no event name to count under.
                // They are written straight away and so stand above the counts.
                text += fmt::format(" [name:{}, provider:{}, value:{}, MISSING DATA?!]\n", instance->dataName,
                                    instance->providerId, instance->value);
            }
        }
    }
    for (const auto& [event, count] : counts) text += fmt::format("{}: x{}\n", event, count);
    Log(text);
    if (Runtime::Text* shown = objectiveDisplayText.Get()) shown->SetText(text);
    return text;
}

void DebugConfigObjectivesTab::AddObjective() {
    Runtime::Dropdown* dropdown = triggerDataDropdown.Get();
    if (!objectiveSystem || !dropdown) return;
    const int index = dropdown->Value();
    if (index < 0 || index >= static_cast<int>(dropdown->Options().size())) return;
    // The option's text is the trigger row's name as PrepareDropdowns stored it, so no second
    // table is needed to get from the index back to the row.
    const std::string trigger = dropdown->Options()[static_cast<std::size_t>(index)].text;
    objectiveSystem->RegisterObjective(*this, trigger, trigger);
    DisplayTrackedObjectives();
}

void DebugConfigObjectivesTab::ClearObjectives() {
    // Passing the page as the provider limits the removal to the objectives registered under it.
    if (objectiveSystem)
        for (const auto& instance : objectiveSystem->GetAllRegistered(this)) objectiveSystem->UnregisterObjective(instance);
    DisplayTrackedObjectives();
}

void DebugConfigObjectivesTab::ClearTimesTriggered() {
    // The counters are cleared through the concrete ObjectiveSystem. With another implementation,
    // or none, nothing is cleared, but the summary is still refreshed.
    if (auto system = std::dynamic_pointer_cast<ObjectiveSystem>(objectiveSystem)) system->ClearTimesTriggered();
    DisplayTrackedObjectives();
}

std::optional<ContextPtr> DebugConfigObjectivesTab::BuildEventContext() const {
    ContextPtr context = MakeContext();
    Runtime::GameObject* container = EventContextContainer.Get();
    // A page without a container yields an empty context, which can still be posted; an empty
    // optional is kept for rows that are in error.
    if (!container) return context;
    for (Runtime::GameObject* child : container->Children()) {
        // A row whose delete button was pressed may still be listed among the children, and its
        // key must no longer count.
        if (child->IsDestroyed()) continue;
        const auto* row = child->GetComponent<EventContextParameter>();
        if (!row) continue;
        const std::string key = row->keyInputField ? row->keyInputField->GetText() : std::string();
        const std::string text = row->valueInputField ? row->valueInputField->GetText() : std::string();
        const std::string type = row->TypeCaption();
        // Tested before the value is read, so a later row never overwrites an earlier one. A blank
        // key is a key like the others, which makes two rows with blank keys a repeat.
        if (context->Contains(key)) {
            LogError("The event context names \"" + key + "\" twice; nothing was posted");
            return std::nullopt;
        }
        if (type == "bool") {
            // A row without a toggle counts as false.
            context->Set(key, row->boolToggle && row->boolToggle->IsOn());
        } else if (type == "int") {
            const auto value = DebugConsoleParse::Int(text);
            if (!value) {
                LogError("The context value of \"" + key + "\" is not a whole number: \"" + text + "\"");
                return std::nullopt;
            }
            context->Set(key, *value);
        } else if (type == "float") {
            const auto value = DebugConsoleParse::Real(text);
            if (!value) {
                LogError("The context value of \"" + key + "\" is not a number: \"" + text + "\"");
                return std::nullopt;
            }
            // The cast makes the stored type match the row's "float" caption.
            context->Set(key, static_cast<float>(*value));
        } else {
            // Other captions, the "string" fallback among them, keep the text as it stands, even
            // when it is empty.
            context->Set(key, text);
        }
    }
    return context;
}

bool DebugConfigObjectivesTab::TriggerGameEvent() {
    Runtime::Dropdown* dropdown = eventNameDropdown.Get();
    if (!dropdown) return false;
    const int index = dropdown->Value();
    // The bound is the table's size and not the dropdown's, because the table is what gets indexed
    // below.
    if (index < 0 || index >= static_cast<int>(GameEvents().size())) return false;
    // The whole context is built first, so one bad row stops the post and listeners never receive
    // half a context.
    const auto context = BuildEventContext();
    if (!context) return false;
    NotificationManager::Post(this, std::string(GameEvents()[static_cast<std::size_t>(index)].notification), *context);
    return true;
}

EventContextParameter& DebugConfigObjectivesTab::AddContextParameter() {
    Runtime::GameObject* container = EventContextContainer.Get();
    // The template fills a row that is already in the container. If there is no template, or it
    // adds no EventContextParameter, a bare one is added so that the returned reference is valid;
    // without widgets, BuildEventContext reads it as a blank key with an empty string.
    auto& row = Runtime::GameObject::Create("EventContextParameter", container);
    if (eventContextParameterTemplate) eventContextParameterTemplate(row);
    if (auto* parameter = row.GetComponent<EventContextParameter>()) return *parameter;
    return row.AddComponent<EventContextParameter>();
}

void DebugConfigObjectivesTab::DeleteAllContextParameters() {
    // This removes whatever the container holds, not just the children that carry an
    // EventContextParameter.
    if (Runtime::GameObject* container = EventContextContainer.Get()) container->DestroyChildren();
}

void DebugConfigObjectivesTab::ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr&) {
    Log("Objective Completed: " + DescribeObjective(*instance));
}

Runtime::Task<> DebugConfigObjectivesTab::AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance,
                                                                     ContextPtr) {
    // Nothing is awaited here: the line is logged before the function returns, so the task has no
    // work left to do.
    Log("Awaitable Objective Completed: " + DescribeObjective(*instance));
    return {};
}

void DebugConfigObjectivesTab::ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>& instance,
                                                 std::int32_t previousValue, const ContextPtr&) {
    // The old value comes first and the description gives the instance's present one: a previous
    // value of 2 with 3 in the instance reads "was 2: [... value:3 ...]".
    Log(fmt::format("Objective Progress, was {}: {}", previousValue, DescribeObjective(*instance)));
}

void DebugConfigObjectivesTab::Log(const std::string& text) const {
    // The fallback keeps the message but loses the category, as the platform log is given the text
    // alone.
    if (debug)
        debug->Log(text, debugCategory);
    else
        Runtime::PlatformLog::Info(text);
}

void DebugConfigObjectivesTab::LogError(const std::string& text) const {
    if (debug)
        debug->LogError(text, debugCategory);
    else
        Runtime::PlatformLog::Error(text);
}

std::string DescribeObjective(const ObjectiveInstance& instance) {
    return fmt::format("[trigger:{}, provider:{}, name:{}, value:{}, timesTriggered:{}, awaitable:{}]", instance.trigger,
                       instance.providerId, instance.dataName, instance.value, instance.timesTriggered,
                       instance.awaitable ? "True" : "False");
}

}  // namespace Tarnwick::Spades
