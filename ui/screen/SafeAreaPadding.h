#pragma once

#include <functional>

#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/VerticalLayoutGroup.h"

namespace Tarnwick::Spades {

// Keeps content out of the display's notches and system bars while it is enabled: either by anchoring a
// rectangle to the safe area's vertical span (worked out once, then reused), or by padding a vertical
// layout group at the top and bottom by the unsafe bands. Disabling it gives the whole screen back.
class SafeAreaPadding : public Runtime::Component {
public:
    enum class SafeAreaPaddingType { RectTransform = 0, VertialLayoutGroupPadding = 1 };
    // Where the safe area comes from: pixels from the bottom-left corner of a screen Screen::Height() high.
    using SafeAreaSource = std::function<Runtime::Rect()>;

    SafeAreaPaddingType safeAreaType = SafeAreaPaddingType::RectTransform;
    bool applyToTop = true;
    bool applyToBottom = true;
    // The layout group padded in layout-group mode.
    Runtime::Ref<Runtime::VerticalLayoutGroup> verticalLayoutGroup;
    // The object whose rectangle is anchored in anchor mode; its own object when none is set.
    Runtime::Ref<Runtime::GameObject> rectTransform;
    // The anchors worked out at the first enable (x is the horizontal anchor, y the vertical).
    Runtime::Vector2 minYAnchors;
    Runtime::Vector2 maxYAnchors;

    // By default the screen's (Screen::SafeArea); set before the component is enabled.
    void SetSafeAreaSource(SafeAreaSource source) { _safeArea = std::move(source); }

    void RefreshSafeArea();
    void TurnOffSafeArea();
    void SetRectTransform();
    void SetVerticalLayoutGroupPadding();

protected:
    void OnEnable() override { RefreshSafeArea(); }
    void OnDisable() override { TurnOffSafeArea(); }

private:
    Runtime::RectTransform* TargetRect() const;
    Runtime::VerticalLayoutGroup* TargetGroup() const;
    Runtime::Rect SafeArea() const;

    SafeAreaSource _safeArea;
};

}  // namespace Tarnwick::Spades
