/*
 * Simulates a full-screen advert with a timed close button. Awake builds the hidden panel, Present
 * stores the callback and the duration, and Update counts down until closing is allowed. Close and
 * Skip both end in Finish, which reports whether the advert was watched to the end. A stored
 * callback is what marks an advert as showing, so each one is reported once.
 */
#include "services/ads/PlaceholderAdScreen.h"

#include <cmath>
#include <utility>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/math/Color.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/screen/ScreenFit.h"

namespace Tarnwick::Ads {

namespace {

Runtime::GameObject& Child(Runtime::GameObject& parent, const std::string& name) {
    return Runtime::GameObject::Create(name, &parent);
}

// Both anchors sit on the same point, so sizeDelta is the label's actual size. Raycasts are off so
// that a caption does not take the touch meant for its button.
Runtime::Text& Label(Runtime::GameObject& object, float size, Runtime::Vector2 anchor, Runtime::Vector2 sizeDelta) {
    auto& t = object.GetTransform();
    t.SetAnchorMin(anchor);
    t.SetAnchorMax(anchor);
    t.SetSizeDelta(sizeDelta);
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetColor(Runtime::Color(1.0f, 1.0f, 1.0f, 1.0f));
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetWordWrapping(true);
    text.SetRaycastTarget(false);
    return text;
}

Runtime::Button& MakeButton(Runtime::GameObject& object, const std::string& caption, Runtime::Vector2 anchor) {
    auto& t = object.GetTransform();
    t.SetAnchorMin(anchor);
    t.SetAnchorMax(anchor);
    t.SetSizeDelta({260.0f, 96.0f});
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetColor(Runtime::Color(0.25f, 0.25f, 0.3f, 1.0f));
    auto& button = object.AddComponent<Runtime::Button>();
    auto& text = Label(Child(object, "Caption"), 40.0f, {0.5f, 0.5f}, {260.0f, 96.0f});
    text.SetText(caption);
    return button;
}

}  // namespace

void PlaceholderAdScreen::Awake() {
    auto& canvas = GetGameObject().GetOrAddComponent<Runtime::Canvas>();
    // An advert covers the whole game, popups and all: the topmost layer.
    canvas.SetSortingLayerName("HandPointer");
    canvas.SetSortingOrder(SortingOrder);
    // Laid out on the game's portrait reference, like every other screen.
    Spades::ScreenFit::AddScaler(GetGameObject());

    auto& panel = Child(GetGameObject(), "PlaceholderAdvert");
    panel.GetTransform().StretchToParent();
    auto& backdrop = panel.AddComponent<Runtime::Image>();
    backdrop.SetColor(Runtime::Color(0.08f, 0.08f, 0.1f, 0.97f));  // also swallows touches meant for the game
    _panel = Runtime::Ref(&panel);

    _title = Runtime::Ref(&Label(Child(panel, "Title"), 64.0f, {0.5f, 0.62f}, {900.0f, 320.0f}));
    _countdown = Runtime::Ref(&Label(Child(panel, "Countdown"), 44.0f, {0.5f, 0.45f}, {900.0f, 80.0f}));

    auto& close = MakeButton(Child(panel, "Close"), "Close", {0.85f, 0.92f});
    close.OnClick().Subscribe(*this, [this] { Close(); });
    _closeButton = Runtime::Ref(&close);
    auto& skip = MakeButton(Child(panel, "Skip"), "Skip", {0.15f, 0.92f});
    skip.OnClick().Subscribe(*this, [this] { Skip(); });
    panel.SetActive(false);
}

// Needs Awake to have run, as it writes to the widgets built there. The duration must be above
// zero, because Update reveals the close button only when the countdown passes zero.
void PlaceholderAdScreen::Present(const std::string& format, float durationSeconds, std::function<void(bool)> closed) {
    if (_closed) Finish(false);  // a second advert replaces the first, which counts as skipped
    _closed = std::move(closed);
    _remaining = durationSeconds;
    const char* kind = format == "REWARDED" ? "rewarded video" : (format == "INTER" ? "interstitial" : "advert");
    _title->SetText(std::string("PLACEHOLDER ADVERT\n(") + kind + ")\nNo advert network in this build");
    _countdown->SetText("");
    _closeButton->GetGameObject().SetActive(false);
    _panel->SetActive(true);
}

void PlaceholderAdScreen::Update() {
    // Also stops once the countdown has reached zero, so the final text and the button are set a
    // single time.
    if (!_closed || _remaining <= 0.0f) return;
    auto* loop = Runtime::FrameLoop::TryCurrent();
    // Real time: a paused or slowed game does not stretch an advert.
    _remaining -= loop ? loop->GetTime().UnscaledDeltaTime() : 0.0f;
    if (_remaining <= 0.0f) {
        _remaining = 0.0f;
        _countdown->SetText("You may close it now");
        _closeButton->GetGameObject().SetActive(true);
    } else {
        // Rounded up, so 4.2 s left reads as 5 and the text never shows 0 while time remains.
        _countdown->SetText("Closable in " + std::to_string(static_cast<int>(std::ceil(_remaining))) + " s");
    }
}

// Checks the time itself, since it can be called without the button.
void PlaceholderAdScreen::Close() {
    if (_closed && _remaining <= 0.0f) Finish(true);
}

void PlaceholderAdScreen::Skip() {
    if (_closed) Finish(false);
}

void PlaceholderAdScreen::Finish(bool watchedToEnd) {
    // The callback is taken out and the panel hidden before it is called, so it may present
    // another advert straight away: that Present sees no old callback, and its panel stays
    // visible. The explicit reset is needed because a moved-from std::function is not guaranteed
    // to be empty.
    auto closed = std::move(_closed);
    _closed = nullptr;
    _panel->SetActive(false);
    if (closed) closed(watchedToEnd);
}

}  // namespace Tarnwick::Ads
