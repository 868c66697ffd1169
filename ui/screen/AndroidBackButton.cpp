/*
 * Looks up the button once in Start, then polls the back key every frame in Update.
 */
#include "ui/screen/AndroidBackButton.h"

#include "runtime/input/Input.h"
#include "runtime/input/KeyCode.h"
#include "runtime/platform/PlatformLog.h"

Runtime::Task<> AndroidBackButton::Start() {
    button = GetComponent<Runtime::Button>();
    if (!button) Runtime::PlatformLog::Error("Back button on '" + Name() + "': no button on the object");
    return {};
}

void AndroidBackButton::Update() {
    Runtime::Button* own = button.Get();
    // A missing or non-interactable button ends the frame's work before the key is read.
    if (!own || !own->Interactable()) return;
    if (Runtime::Input::GetKeyDown(Runtime::KeyCode::Escape)) own->OnClick().Invoke();
}
