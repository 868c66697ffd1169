#pragma once

#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "runtime/ui/LayoutElement.h"

namespace LayoutTest {

// What a layout element on a test child says; -1 is no opinion.
struct Sizes {
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    float minHeight = -1, preferredHeight = -1, flexibleHeight = -1;
};

// A stage with one root canvas (1080 x 1920 canvas units) to build layouts on.
struct Stage : UiTest::Stage {
    Stage() : canvas(MakeCanvas()) {}

    // A centred object of `size` under `parent` (the canvas by default).
    Runtime::GameObject& Panel(const std::string& name, Runtime::Vector2 size, Runtime::GameObject* parent = nullptr) {
        auto& object = Runtime::GameObject::Create(name, parent ? parent : &canvas.GetGameObject());
        object.GetTransform().SetSizeDelta(size);
        return object;
    }

    static Runtime::LayoutElement& Element(Runtime::GameObject& object, const Sizes& s) {
        auto& e = object.AddComponent<Runtime::LayoutElement>();
        e.SetMinWidth(s.minWidth);
        e.SetPreferredWidth(s.preferredWidth);
        e.SetFlexibleWidth(s.flexibleWidth);
        e.SetMinHeight(s.minHeight);
        e.SetPreferredHeight(s.preferredHeight);
        e.SetFlexibleHeight(s.flexibleHeight);
        return e;
    }

    Runtime::Canvas& canvas;
};

// Where a child is drawn inside its parent, as layout groups measure it: from the parent's top-left
// corner, x rightwards and y downwards, its scale included.
inline Runtime::Rect Placed(const Runtime::RectTransform& child) {
    const Runtime::RectTransform& parent = *child.Parent();
    const auto corners = child.WorldCorners();
    const Runtime::Vector3 lo = parent.InverseTransformPoint(corners[0]);
    const Runtime::Vector3 hi = parent.InverseTransformPoint(corners[2]);
    const Runtime::Rect p = parent.GetRect();
    return {lo.x - p.x, p.YMax() - hi.y, hi.x - lo.x, hi.y - lo.y};
}

inline void ExpectRect(const Runtime::Rect& actual, const Runtime::Rect& expected, const std::string& what = {}) {
    SCOPED_TRACE(what);
    constexpr float tolerance = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace LayoutTest
