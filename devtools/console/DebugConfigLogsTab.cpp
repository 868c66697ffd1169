/*
 * Fills one text with either the log catcher's recent lines or the last entries of one logger
 * category, as the dropdown chooses. Inject and OnEnable rebuild the category options before the
 * text, because the text is read for whichever option the dropdown holds at that moment. Either
 * source may be missing, and a fixed sentence then stands in for its lines.
 */
#include "devtools/console/DebugConfigLogsTab.h"

#include <vector>

#include "devtools/DebugLogCatcher.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/IGameSystemsContainer.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

namespace Tarnwick::Spades {

void DebugConfigLogsTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) {
    TabPanel::Inject(gameSystems, popup);
    if (gameSystems) {
        gameSystems->TryGet(debugLogCatcher);
        std::shared_ptr<IDebug> logger;
        gameSystems->TryGet(logger);
        // Categories are read through DebugEngine, so any other logger leaves `debug` null and the
        // dropdown with "All" alone.
        debug = std::dynamic_pointer_cast<DebugEngine>(logger);
    }
    SetCategories();
    DisplayLatestLogs();
}

void DebugConfigLogsTab::OnEnable() {
    if (Runtime::Dropdown* dropdown = categoryDropdown.Get()) {
        // Going back to one option at index 0 makes SetCategories below keep index 0, so a page
        // shown again starts at "All" and not at the earlier choice.
        dropdown->ClearOptions();
        dropdown->AddOptions(std::vector<std::string>{std::string(AllCategory)});
        dropdown->SetValueWithoutNotify(0);
        dropdown->RefreshShownValue();
    }
    // One copy action however often the page is shown.
    if (Runtime::Button* button = copyBtn.Get()) _copy = button->OnClick().Subscribe([this] { Copy(); });
    // Without a catcher, as when the page is enabled before Inject, the text stays as it was.
    if (debugLogCatcher) {
        SetCategories();
        DisplayLatestLogs();
    }
    if (Runtime::Toggle* toggle = advancedLoggingToggle.Get())
        toggle->SetIsOnWithoutNotify(DebugManager::IsAdvancedLoggingEnabled());
}

void DebugConfigLogsTab::OnDestroy() { _copy = {}; }

void DebugConfigLogsTab::SetCategories() {
    Runtime::Dropdown* dropdown = categoryDropdown.Get();
    if (!dropdown) return;
    std::vector<std::string> options{std::string(AllCategory)};
    if (debug)
        for (std::string& category : debug->GetKnownCategories())
            if (category != AllCategory) options.push_back(std::move(category));
    // The choice is read before the options are cleared and is kept by position, not by name:
    // index 3 survives in a list of 4 but falls back to 0 in a list of 3.
    const int chosen = dropdown->Value();
    dropdown->ClearOptions();
    dropdown->AddOptions(options);
    dropdown->SetValueWithoutNotify(chosen < static_cast<int>(options.size()) ? chosen : 0);
    dropdown->RefreshShownValue();
}

std::string DebugConfigLogsTab::GetLatestLogs() {
    std::string category(AllCategory);
    // A list with a single option can only hold "All", so its index is not looked at and the
    // remembered choice is left alone.
    if (Runtime::Dropdown* dropdown = categoryDropdown.Get(); dropdown && dropdown->Options().size() >= 2) {
        const int index = dropdown->Value();
        if (index >= 0 && index < static_cast<int>(dropdown->Options().size())) {
            lastCategoryChosen() = index;
            category = dropdown->Options()[static_cast<std::size_t>(index)].text;
        }
    }
    std::string text;
    if (category == AllCategory) {
        if (!debugLogCatcher) return "No log catcher is running: the engine's log lines are not kept.\n";
        for (const std::string& line : debugLogCatcher->GetRecentLogs()) text += line + "\n";
        return text;
    }
    if (!debug) return "The logger keeps no categories in this run.\n";
    const std::vector<DebugEngine::LogEntry> entries = debug->GetLastKnownLogs(category);
    // With 40 entries this starts at 25 and shows 25 to 39; with fewer than 15 the unsigned
    // subtraction would wrap, hence the test.
    const std::size_t first = entries.size() > CategoryLinesShown ? entries.size() - CategoryLinesShown : 0;
    for (std::size_t i = first; i < entries.size(); ++i) text += entries[i].message + "\n";
    return text;
}

void DebugConfigLogsTab::DisplayLatestLogs() {
    if (Runtime::Text* text = logText.Get()) text->SetText(GetLatestLogs());
}

void DebugConfigLogsTab::ToggleAdvancedLogging(bool enable) {
    DebugManager::SetIsAdvancedLoggingEnabled(enable);
    // The switch has already taken effect for this run; without a shared store only the saving is
    // skipped.
    if (!Runtime::KeyValueStore::HasShared()) return;
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(AdvancedLoggingKey, enable ? 1 : 0);
    store.Save();
}

void DebugConfigLogsTab::Copy() {
    if (Runtime::Text* text = logText.Get()) Runtime::Clipboard::Current()->SetText(text->GetText());
}

}  // namespace Tarnwick::Spades
