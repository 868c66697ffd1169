/*
 * Answers how much space an object asks for along an axis by polling its enabled layout elements.
 * ForEachElement supplies the elements, and a Pick for each property keeps the winning offer, or
 * the fallback when there is none. Properties are decided separately, so an object's minimum may
 * come from one component and its preferred size from another.
 */
#include "runtime/ui/LayoutUtility.h"

#include <algorithm>
#include <cmath>

#include "runtime/scene/GameObject.h"
#include "runtime/ui/ILayoutElement.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/LayoutRebuilder.h"

namespace Runtime {

namespace {

// One winner per property: the highest priority with an opinion, and the largest value among equals.
struct Pick {
    float value;
    int priority = 0;
    // Tells a fallback still in place from a real offer, so the first valid offer wins even when
    // it is below the fallback or has a negative priority.
    bool decided = false;
    const ILayoutElement* source = nullptr;

    explicit Pick(float fallback) : value(fallback) {}

    void Offer(float v, int p, const ILayoutElement& e) {
        // An element without an opinion drops out before priorities are compared: a LayoutElement
        // of priority 1 with preferred width -1 leaves the decision to a group of priority 0 that
        // offers 120.
        if (!std::isfinite(v) || v < 0) return;
        if (decided && p < priority) return;
        // Offers of 50 at priority 0, then 30 and 40 at priority 1, end with 40. On a full tie the
        // earlier element stays the source.
        if (!decided || p > priority || v > value) {
            value = v;
            priority = p;
            source = &e;
            decided = true;
        }
    }
};

}  // namespace

// Within a layout pass the rebuilder has each object's components at hand; outside one they are searched.
template <class F>
void LayoutUtility::ForEachElement(const GameObject& object, F&& f) {
    // The lists also hold disabled components, hence the test for each. They are filled once per
    // object, so a component added later in the pass is not polled here.
    if (const LayoutRebuilder::Parts* parts = LayoutRebuilder::PassParts(object)) {
        for (const auto& [component, element] : parts->elements)
            if (component->IsActiveAndEnabled()) f(*element);
        return;
    }
    for (Component* c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* element = dynamic_cast<const ILayoutElement*>(c)) f(*element);
    }
}

namespace {

}  // namespace

float LayoutUtility::GetLayoutProperty(const RectTransform& rect, Property read, float fallback,
                                       const ILayoutElement** source) {
    Pick pick(fallback);
    ForEachElement(rect.GetGameObject(), [&](const ILayoutElement& e) { pick.Offer(read(e), e.LayoutPriority(), e); });
    // Set to null when no element had an opinion and the fallback is returned.
    if (source) *source = pick.source;
    return pick.value;
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, Axis axis) {
    Pick min(0), preferred(0), flexible(0);
    const bool horizontal = axis == Axis::Horizontal;
    ForEachElement(rect.GetGameObject(), [&](const ILayoutElement& e) {
        const int priority = e.LayoutPriority();
        min.Offer(horizontal ? e.MinWidth() : e.MinHeight(), priority, e);
        preferred.Offer(horizontal ? e.PreferredWidth() : e.PreferredHeight(), priority, e);
        flexible.Offer(horizontal ? e.FlexibleWidth() : e.FlexibleHeight(), priority, e);
    });
    // The preferred size is raised to the minimum: 80 and 50 give a preferred size of 80.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
               : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

// Goes through GetSizes so that the minimum counts as well.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) { return GetSizes(rect, axis).preferred; }

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
               : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

// One enabled element that asks to be ignored is enough, whatever its priority.
bool LayoutUtility::IgnoresLayout(const GameObject& object) {
    if (const LayoutRebuilder::Parts* parts = LayoutRebuilder::PassParts(object))
        return std::any_of(parts->layoutElements.begin(), parts->layoutElements.end(),
                           [](const LayoutElement* e) { return e->IsActiveAndEnabled() && e->IgnoreLayout(); });
    for (Component* c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* element = dynamic_cast<const LayoutElement*>(c); element && element->IgnoreLayout()) return true;
    }
    return false;
}

}  // namespace Runtime
