/*
 * Holds the logs page's widgets and its two sources of log lines, the catcher and the logger.
 * Inject supplies the sources, SetCategories turns the logger's categories into options, and
 * DisplayLatestLogs shows what GetLatestLogs returns for the chosen one.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Subscription.h"
#include "runtime/scene/Ref.h"
#include "ui/tabs/panels/TabPanel.h"

namespace Runtime {
class Button;
class Dropdown;
class Text;
class Toggle;
}  // namespace Runtime

namespace Tarnwick {
class DebugEngine;
class IGameSystemsContainer;
namespace Dovrekant::DebugTools {
class DebugLogCatcher;
}
}  // namespace Tarnwick

namespace Tarnwick::Spades {

class PopupBase;

// The console's logs page: the engine's recent log lines, or the last entries of one logger category;
// a copy to the clipboard; the advanced logging switch.
class DebugConfigLogsTab : public TabPanel {
public:
    // Serves both as the dropdown's first option and as the value that sends GetLatestLogs to the
    // catcher; SetCategories drops a logger category of the same name so that it cannot appear
    // twice.
    static constexpr std::string_view AllCategory = "All";
    static constexpr std::string_view AdvancedLoggingKey = "AdvancedDebugLoggerEnabled";
    static constexpr std::size_t CategoryLinesShown = 15;

    struct State {
        static constexpr std::string_view Name = "DebugConfigLogsTab";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        std::int32_t lastCategoryChosen = 0;
    };
    // Returns a reference, so assigning to the call's result writes the process-wide value, which
    // is not tied to one page object.
    static std::int32_t& lastCategoryChosen() { return ProcessState::Of<State>().lastCategoryChosen; }

    Runtime::Ref<Runtime::Text> logText;
    Runtime::Ref<Runtime::Dropdown> categoryDropdown;
    Runtime::Ref<Runtime::Toggle> advancedLoggingToggle;
    Runtime::Ref<Runtime::Button> copyBtn;
    std::shared_ptr<Dovrekant::DebugTools::DebugLogCatcher> debugLogCatcher;
    std::shared_ptr<DebugEngine> debug;

    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) override;

    void DisplayLatestLogs();
    std::string GetLatestLogs();
    void SetCategories();
    void ToggleAdvancedLogging(bool enable);
    void Copy();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Holds the one click subscription; assigning a new one in OnEnable replaces the last.
    Runtime::Subscription _copy;
};

}  // namespace Tarnwick::Spades
