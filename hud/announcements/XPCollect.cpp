/*
 * Moves the particles' attraction target onto the tray's star, writes the amount, and ties the
 * context's callback to the first burst. The subscription lives in _starLanded until OnDestroy
 * clears it, so the callback does not outlast the component.
 */
#include "hud/announcements/XPCollect.h"

#include "foundation/core/Value.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

void XPCollect::PullTargetToTrayStar() {
    // The stars fly from the announcement towards the tray's star: the attraction target is moved onto it.
    auto* markers = PositionMarkers::Instance();
    Runtime::RectTransform* target = particlesAttractionTarget.Get();
    Runtime::RectTransform* star = markers ? markers->xpTrayStarTarget.Get() : nullptr;
    if (!target || !star) return;
    // The gap is measured in world space and flattened, then converted before it is added to the
    // anchored position.
    Runtime::Vector3 offset = star->Position() - target->Position();
    offset.z = 0;
    const Runtime::Vector3 local = target->InverseTransformVector(offset);
    target->SetAnchoredPosition(target->AnchoredPosition() + Runtime::Vector2(local.x, local.y));
}

Runtime::Task<> XPCollect::Start() {
    // Once the object stands where the manager put it.
    PullTargetToTrayStar();
    const ContextPtr context = contextSetter ? contextSetter->context : nullptr;
    if (!context) return {};
    if (const Value* amount = context->Find("xpAmount"); amount && xpAmountText)
        xpAmountText->SetText("+" + amount->ToString() + " XP");
    std::shared_ptr<std::function<void()>> action;
    try {
        context->TryGetAs("starParticleAction", action);
    } catch (const ConversionError&) {
        action.reset();
    }
    // The inner test matters because calling an empty std::function throws. The lambda holds the
    // shared pointer, which keeps the function alive as long as the subscription.
    if (action && *action && sparkburst1)
        _starLanded.push_back(sparkburst1->OnFirstParticleFinished().Subscribe([action] { (*action)(); }));
    return {};
}

void XPCollect::OnDestroy() { _starLanded.clear(); }

}  // namespace Tarnwick::Spades
