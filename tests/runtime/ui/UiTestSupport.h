#pragma once

#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"

namespace UiTest {

// A headless loop with one scene and a screen of a known size (restored afterwards).
struct Stage {
    explicit Stage(int width = 540, int height = 960) {
        Runtime::Screen::SetSize(width, height);
        loop.Scenes().CreateScene("Test");
    }
    ~Stage() { Runtime::Screen::ResetForTests(); }

    // A root canvas scaled from the 1080 x 1920 reference.
    Runtime::Canvas& MakeCanvas(const std::string& name = "Canvas", const std::string& layer = "Default", int order = 0) {
        auto& object = Runtime::GameObject::Create(name);
        auto& canvas = object.AddComponent<Runtime::Canvas>();
        object.AddComponent<Runtime::CanvasScaler>();
        canvas.SetSortingLayerName(layer);
        canvas.SetSortingOrder(order);
        return canvas;
    }

    // A coloured image of `size` centred at `position` (canvas units, from the parent's centre).
    static Runtime::Image& MakeImage(Runtime::GameObject& parent, const std::string& name, Runtime::Vector2 position,
                                     Runtime::Vector2 size, Runtime::Color color = Runtime::Color::White()) {
        auto& object = Runtime::GameObject::Create(name, &parent);
        object.GetTransform().SetAnchoredPosition(position);
        object.GetTransform().SetSizeDelta(size);
        auto& image = object.AddComponent<Runtime::Image>();
        image.SetColor(color);
        return image;
    }

    Runtime::FrameLoop loop;
};

}  // namespace UiTest
