/*
 * Shows a frame rate averaged over an interval and lets a button switch that display on and off.
 * The stored setting is what the parts share: the controller applies it at start and flips it on
 * each toggle notification, while the button posts that notification and reads the setting back
 * for its caption. When debug is off, the controller hides the widget and does not listen for
 * toggles.
 */
#include "devtools/overlays/FpsWidgets.h"

#include <fmt/format.h>

#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

// --- DisplayFPSWidget ---

Runtime::Task<> DisplayFPSWidget::Start() {
    timeLeft = updateInterval;
    co_return;
}

void DisplayFPSWidget::Update() {
    auto& time = Runtime::Time::Current();
    const float frameSeconds = time.DeltaTime();
    // A frame without scaled time (the game paused by a time scale of 0) has no rate to add.
    if (frameSeconds <= 0) return;
    timeLeft -= frameSeconds;
    // Dividing the time scale by the scaled frame time gives the real rate: at scale 2, a frame of
    // 0.04 scaled seconds took 0.02 real ones and adds 50.
    totalFrameTime += time.TimeScale() / frameSeconds;
    ++frameCount;
    if (timeLeft <= 0) {
        if (Runtime::Text* text = displayText.Get())
            text->SetText(fmt::format("{:.2f}", totalFrameTime / static_cast<double>(frameCount)));
        totalFrameTime = 0;
        frameCount = 0;
        timeLeft = updateInterval;
    }
}

// --- DebugFPSWidgetController ---

bool DebugFPSWidgetController::IsDisplaying() { return Runtime::KeyValueStore::Shared().GetInt(DisplayingKey, 0) == 1; }

void DebugFPSWidgetController::SetShown(bool shown) {
    if (DisplayFPSWidget* widget = displayFPSWidget.Get()) widget->GetGameObject().SetActive(shown);
}

Runtime::Task<> DebugFPSWidgetController::Start() {
    if (!DebugManager::IsDebug()) {
        SetShown(false);
        co_return;
    }
    SetShown(IsDisplaying());
    NotificationManager::AddObserver(std::string(ToggleNotification), *this,
                                     [this](const NotificationPtr&) { OnToggle(); });
    observing = true;
    co_return;
}

void DebugFPSWidgetController::OnDestroy() {
    if (observing) NotificationManager::RemoveObserver(ObserverIdentity(this), ToggleNotification);
}

void DebugFPSWidgetController::OnToggle() {
    const bool shown = !IsDisplaying();
    SetShown(shown);
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(DisplayingKey, shown ? 1 : 0);
    store.Save();
}

// --- DebugFPSButtonToggle ---

Runtime::Task<> DebugFPSButtonToggle::Start() {
    // The original caption is kept so that each refresh builds on it; appending to the current
    // text would pile up "(On) (Off)".
    if (Runtime::Text* text = buttonText.Get()) defaultText = text->GetText();
    RefreshCaption();
    co_return;
}

void DebugFPSButtonToggle::ToggleFPS() {
    NotificationManager::Post(nullptr, std::string(DebugFPSWidgetController::ToggleNotification));
    // This must follow the post, since the caption is read from the setting that the controller's
    // observer changes.
    RefreshCaption();
}

void DebugFPSButtonToggle::RefreshCaption() {
    if (Runtime::Text* text = buttonText.Get())
        text->SetText(defaultText + " (" + (DebugFPSWidgetController::IsDisplaying() ? "On" : "Off") + ")");
}

}  // namespace Tarnwick::Spades
