#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "runtime/core/ManualClock.h"
#include "runtime/input/Input.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"

namespace ControlsTest {

// The screen point at the centre of an object on an overlay canvas (its world units are pixels).
inline Runtime::Vector2 CenterOf(const Runtime::GameObject& object) {
    const auto c = object.GetTransform().WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// Player input, one event a frame: each is queued and the frame that applies it is run.
struct Player {
    Runtime::FrameLoop& loop;

    void Send(Runtime::InputEvent event) {
        Runtime::Input::Queue(std::move(event));
        loop.RunFrame();
    }
    void Move(Runtime::Vector2 at) { Send(Runtime::InputEvent::Move(at)); }
    void Down(Runtime::Vector2 at) { Send(Runtime::InputEvent::Down(at)); }
    void Up(Runtime::Vector2 at) { Send(Runtime::InputEvent::Up(at)); }
    void Tap(Runtime::Vector2 at) {
        Down(at);
        Up(at);
    }
    // Pressed at `from`, moved to `to` in `steps` equal moves, one a frame; released there unless told.
    void Drag(Runtime::Vector2 from, Runtime::Vector2 to, int steps, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(Runtime::Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        if (release) Up(to);
    }
    void Wheel(Runtime::Vector2 at, Runtime::Vector2 steps) { Send(Runtime::InputEvent::Wheel(at, steps)); }
    void Key(Runtime::KeyCode key) { Send(Runtime::InputEvent::KeyPress(key)); }
    void Type(std::string utf8) { Send(Runtime::InputEvent::Typed(std::move(utf8))); }
};

// A stage whose frames all last `step` seconds, with a player.
struct ControlStage : UiTest::Stage {
    explicit ControlStage(double step = 1.0 / 60) {
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(static_cast<long long>(step * 1e9)));
        canvas = &MakeCanvas();
    }
    Runtime::GameObject& Root() { return canvas->GetGameObject(); }

    Runtime::Canvas* canvas = nullptr;
    Player player{loop};
};

// A scroll view: a viewport image of `viewSize` at the centre of `parent`, holding the scroll rect,
// and content of `contentSize` hung from the viewport's top-left corner.
struct ScrollView {
    Runtime::ScrollRect* scroll;
    Runtime::GameObject* viewport;
    Runtime::GameObject* content;
    Runtime::Vector2 Position() const { return content->GetTransform().AnchoredPosition(); }
};

inline ScrollView MakeScrollView(Runtime::GameObject& parent, Runtime::Vector2 viewSize, Runtime::Vector2 contentSize) {
    auto& viewport = UiTest::Stage::MakeImage(parent, "Viewport", {0, 0}, viewSize).GetGameObject();
    auto& content = Runtime::GameObject::Create("Content", &viewport);
    auto& t = content.GetTransform();
    t.SetAnchors({0, 1}, {0, 1});
    t.SetPivot({0, 1});
    t.SetAnchoredPosition({0, 0});
    t.SetSizeDelta(contentSize);
    content.AddComponent<Runtime::Image>();
    auto& scroll = viewport.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&t);
    scroll.SetViewport(&viewport.GetTransform());
    return {&scroll, &viewport, &content};
}

inline std::shared_ptr<const Runtime::Sprite> MakeSprite(const std::string& name) {
    return Runtime::Sprite::Create(name, Runtime::Texture::Create(name, 4, 4));
}

}  // namespace ControlsTest
