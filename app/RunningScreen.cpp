/*
 * Builds a dark full-window canvas with a status line and a frame rate line below it, then gives
 * the rate line to a component that rewrites it. Build keeps no reference to what it makes. From
 * then on the label's Update does the work, adding up frames and real time and changing the text
 * when enough has gathered.
 */
#include "RunningScreen.h"

#include <cstdio>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/math/Color.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace SpadesApp {

namespace {
Runtime::Text& AddLine(Runtime::GameObject& parent, const char* name, float y, float height, float size,
                       const Runtime::Color& color) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetAnchoredPosition({0, y});
    object.GetTransform().SetSizeDelta({1000, height});
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetColor(color);
    text.SetRaycastTarget(false);
    return text;
}
}  // namespace

void RunningScreen::Build(Runtime::FrameLoop&) {
    auto& root = Runtime::GameObject::Create("EngineScreen");
    root.AddComponent<Runtime::Canvas>();
    auto& scaler = root.AddComponent<Runtime::CanvasScaler>();
    scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});

    auto& background = Runtime::GameObject::Create("Background", &root);
    background.GetTransform().StretchToParent();
    background.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x26, 0x32, 0x38));

    AddLine(root, "Status", 40, 120, 72, Runtime::Color::White()).SetText("Engine running");
    auto& rate = AddLine(root, "FrameRate", -70, 80, 44, Runtime::Color(1, 1, 1, 0.7f));
    rate.SetText("- fps");
    rate.GetGameObject().AddComponent<FrameRateLabel>().SetLabel(&rate);
}

void FrameRateLabel::Update() {
    // Without a label nothing is counted, so the first measurement starts only after SetLabel.
    if (!_label) return;
    _elapsed += Runtime::FrameLoop::Current().GetTime().UnscaledDeltaTime();
    ++_frames;
    // The text is an average over the window: 31 frames in 0.51 s show as "61 fps". Until the
    // first window fills, "- fps" stays.
    if (_elapsed < 0.5) return;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.0f fps", _frames / _elapsed);
    _label->SetText(shown);
    // Both go back to zero together, otherwise the next average would divide frames by another
    // window's time.
    _elapsed = 0;
    _frames = 0;
}

}  // namespace SpadesApp
