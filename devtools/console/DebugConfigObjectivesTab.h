#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "rules/objectives/IObjectiveProvider.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "ui/tabs/panels/TabPanel.h"

namespace Runtime {
class Button;
class Dropdown;
class GameObject;
class InputField;
class RectTransform;
class Text;
class Toggle;
}  // namespace Runtime

namespace Tarnwick {
class DebugEngine;
class IGameData;
class IGameSystemsContainer;
class IObjectiveSystem;
}  // namespace Tarnwick

namespace Tarnwick::Spades {

class PopupBase;

// One key and value of the event context that the objectives page posts.
class EventContextParameter : public Runtime::Component {
public:
    static constexpr const char* TypeCaptions[] = {"string", "bool", "int", "float"};

    Runtime::Ref<Runtime::InputField> keyInputField;
    Runtime::Ref<Runtime::InputField> valueInputField;
    Runtime::Ref<Runtime::Toggle> boolToggle;
    Runtime::Ref<Runtime::Dropdown> typeDropdown;
    Runtime::Ref<Runtime::Button> deleteButton;

    // The caption of the chosen type.
    std::string TypeCaption() const;
    void OnTypeChanged();

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void FilterValue();
};

// The game events the page can post: the name it shows and the notification the game posts under it.
struct DebugGameEvent {
    std::string_view member;
    std::string_view notification;
};

// The console's objectives page: which events the registered objectives listen to, test objectives on
// any trigger row under the provider "DebugTab" (their progress and completion are logged), and any
// game event posted with a hand-built context.
class DebugConfigObjectivesTab : public TabPanel, public IObjectiveProvider {
public:
    static constexpr std::string_view providerId = "DebugTab";
    static constexpr std::string_view debugCategory = "DebugObjectives";
    static const std::vector<DebugGameEvent>& GameEvents();

    Runtime::Ref<Runtime::Dropdown> eventNameDropdown;
    Runtime::Ref<Runtime::Dropdown> conditionNameDropdown;
    Runtime::Ref<Runtime::Dropdown> triggerDataDropdown;
    Runtime::Ref<Runtime::Text> objectiveDisplayText;
    Runtime::TemplateRegistry::Builder eventContextParameterTemplate;
    Runtime::Ref<Runtime::GameObject> EventContextContainer;
    std::shared_ptr<DebugEngine> debug;
    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<IObjectiveSystem> objectiveSystem;

    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) override;
    void Setup();
    void PrepareDropdowns();
    // The summary shown and logged: "Tracked Events:" and a line per event name with its count.
    std::string DisplayTrackedObjectives();
    void AddObjective();
    void ClearObjectives();
    void ClearTimesTriggered();
    // Posts the chosen event with the context of the rows; false (and an error logged) when a row does
    // not parse or a key repeats.
    bool TriggerGameEvent();
    EventContextParameter& AddContextParameter();
    void DeleteAllContextParameters();
    // The context of the rows, in their order; none when a row does not parse or a key repeats.
    std::optional<ContextPtr> BuildEventContext() const;

    std::string_view id() const override { return providerId; }
    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) override;
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance, ContextPtr context) override;
    void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>& instance, std::int32_t previousValue,
                           const ContextPtr& context) override;

protected:
    void OnDestroy() override;

private:
    void Log(const std::string& text) const;
    void LogError(const std::string& text) const;
    bool _registered = false;
};

// An objective instance as the page's log lines show it.
std::string DescribeObjective(const ObjectiveInstance& instance);

}  // namespace Tarnwick::Spades
