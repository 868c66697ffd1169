/*
 * Two small test components: one fills a dropdown with announcements and makes a button play the
 * selected one, the other opens the cosmetics picker from a button. In the first, Start lists the
 * entries and calls the selection handler itself, and that handler rewires the play button for
 * each selection. In the second, Awake connects the button to a coroutine that lasts until the
 * picker has closed.
 */
#include "devtools/overlays/SmallDebugTools.h"

#include <string>

#include "foundation/core/Context.h"
#include "hud/announcements/AnnouncementTimeline.h"
#include "meta/cosmetics/picker/GameCosmeticsType.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

// --- AnnouncementsDebug ---

Runtime::Task<> AnnouncementsDebug::Start() {
    Runtime::Dropdown* dropdown = debugDropdown.Get();
    if (!dropdown) co_return;
    dropdown->ClearOptions();
    std::vector<std::string> names;
    // An empty entry still gets a line, so an option's position in the dropdown equals its index
    // in the list.
    for (const auto& entry : announcementsList) names.push_back(entry ? entry->Name() : std::string("(missing)"));
    dropdown->AddOptions(names);
    if (announcementsList.empty()) co_return;
    if (firstSelectedIndex < 0 || firstSelectedIndex >= static_cast<std::int32_t>(announcementsList.size())) {
        Runtime::PlatformLog::Warning("AnnouncementsDebug: the first selection " + std::to_string(firstSelectedIndex) +
                                      " is not in the list of " + std::to_string(announcementsList.size()) +
                                      "; the first entry is selected");
        firstSelectedIndex = 0;
    }
    // The value is set without raising the dropdown's change event, so the handler is called
    // directly to wire the play button for the first selection.
    dropdown->SetValueWithoutNotify(firstSelectedIndex);
    OnDropdownValueChanged(firstSelectedIndex);
}

void AnnouncementsDebug::OnDropdownValueChanged(int index) {
    Runtime::Button* play = playButton.Get();
    if (!play) return;
    // Clearing comes before the checks, so an index out of range, an empty entry or an object
    // without a player leaves the button with no action, not with the previous announcement's. It
    // removes every click handler on the button, including those added elsewhere.
    play->OnClick().Clear();
    if (index < 0 || index >= static_cast<int>(announcementsList.size())) {
        Runtime::PlatformLog::Warning("AnnouncementsDebug: no announcement at " + std::to_string(index));
        return;
    }
    Runtime::GameObject* object = announcementsList[static_cast<std::size_t>(index)].Get();
    if (!object) return;
    Runtime::EffectSequence* feedbacks = nullptr;
    Runtime::EffectSequence* timeline = nullptr;
    // Keeps the first player of each kind. The cast tells them apart, as an AnnouncementTimeline
    // is itself an EffectSequence, and a plain sequence is preferred over a timeline whatever
    // their order on the object.
    for (auto* player : object->GetComponents<Runtime::EffectSequence>()) {
        if (dynamic_cast<AnnouncementTimeline*>(player))
            timeline = timeline ? timeline : player;
        else
            feedbacks = feedbacks ? feedbacks : player;
    }
    Runtime::Ref<Runtime::EffectSequence> chosen(feedbacks ? feedbacks : timeline);
    if (!chosen) {
        Runtime::PlatformLog::Warning("AnnouncementsDebug: " + object->Name() +
                                      " has neither feedbacks nor a timeline");
        return;
    }
    // Whichever it is, the player plays its authored steps from the start.
    play->OnClick().Subscribe(*this, [chosen] {
        // The reference is resolved again on each click, and a click does nothing if it yields no
        // player.
        if (Runtime::EffectSequence* player = chosen.Get()) player->Play();
    });
}

// --- CosmeticsUnlockTester ---

void CosmeticsUnlockTester::Awake() {
    // The click handler does not wait for the test: Test runs up to its first suspension and
    // finishes later.
    if (Runtime::Button* pressed = button.Get()) pressed->OnClick().Subscribe(*this, [this] { Test().Forget(); });
}

// Without a popup manager this logs a warning and ends before the flag is raised. Otherwise
// `_testing` stays true from before the request until the wait is over.
Runtime::Task<> CosmeticsUnlockTester::Test() {
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Warning("CosmeticsUnlockTester: no popup manager to show the picker");
        co_return;
    }
    _testing = true;
    // The picker receives its settings through the context by key; the enum value is passed as a
    // 32-bit integer.
    auto context = MakeContext({{"cosmeticsType", static_cast<std::int32_t>(GameCosmetics::GameCosmeticsType::Avatar)},
                                {"playerSeat", LeftOpponentSeat}});
    // The manager's show-and-wait ends with the close, and also when the picker cannot be shown at all
    // (no canvas, no template, a request dropped unshown), so a failed show never holds the test.
    auto closed = popups->ShowPopupAndWaitForClose(PopupType::PriorityPopup, std::string(PickerPopupId), context);
    co_await closed;
    _testing = false;
}

}  // namespace Tarnwick::Spades
