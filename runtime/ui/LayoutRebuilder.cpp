#include "runtime/ui/LayoutRebuilder.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/core/Diagnostics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/ILayoutElement.h"
#include "runtime/ui/LayoutController.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/LayoutGroup.h"

namespace Runtime {

namespace {

// Per frame loop: the enabled controllers, which the layout phase checks, and the roots marked for it.
struct LayoutRegistry {
    explicit LayoutRegistry(FrameLoop&) {}

    std::vector<LayoutController*> controllers;
    std::vector<Ref<GameObject>> pending;
    std::uint64_t rebuilt = 0;
};

// Numbers the layout passes, so that a group knows whether its children were collected in this one.
std::uint64_t passNumber = 0;

LayoutRegistry* FindRegistry() {
    FrameLoop* loop = FrameLoop::TryCurrent();
    return loop ? loop->FindExtension<LayoutRegistry>() : nullptr;
}

// Searched afresh rather than read from a pass: a component added by layout code during a pass marks too.
template <class T>
bool HasEnabled(const GameObject& object) {
    for (Component* c : object.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c)) return true;
    return false;
}

int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// A layout callback that throws is logged and the rest of the layout goes on.
template <class F>
void Guarded(const Component& component, const char* callback, F&& f) {
    try {
        f();
    } catch (...) {
        PlatformLog::Error(Diagnostics::TypeName(typeid(component)) + "." + callback + " on '" + component.Name() +
                           "' threw: " + Diagnostics::DescribeException(std::current_exception()));
    }
}

bool Usable(const GameObject& object) { return !object.IsDestroyed() && object.ActiveInHierarchy(); }

template <class T>
bool AnyEnabled(const std::vector<T*>& components) {
    return std::any_of(components.begin(), components.end(), [](const T* c) { return c->IsActiveAndEnabled(); });
}

}  // namespace

// What the passes under way have read of each object's components (passes nest when layout code forces
// a rebuild). The objects' memory outlives the frame, so the keys stay unique while a pass runs.
struct LayoutRebuilder::PassCache {
    int depth = 0;
    std::unordered_map<const GameObject*, Parts> parts;
};

LayoutRebuilder::PassCache& LayoutRebuilder::Cache() {
    static PassCache cache;
    return cache;
}

class LayoutRebuilder::PassScope {
public:
    PassScope() { ++Cache().depth; }
    ~PassScope() {
        if (--Cache().depth == 0) Cache().parts.clear();
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
};

const LayoutRebuilder::Parts* LayoutRebuilder::PassParts(const GameObject& object) {
    PassCache& cache = Cache();
    if (cache.depth == 0) return nullptr;
    auto [it, inserted] = cache.parts.try_emplace(&object);
    if (inserted) {
        Parts& parts = it->second;
        for (Component* c : object.Components()) {
            if (auto* element = dynamic_cast<ILayoutElement*>(c)) {
                parts.elements.emplace_back(c, element);
                if (auto* layoutElement = dynamic_cast<LayoutElement*>(c))
                    parts.layoutElements.push_back(layoutElement);
            }
            if (auto* controller = dynamic_cast<LayoutController*>(c)) {
                parts.controllers.push_back(controller);
                if (auto* group = dynamic_cast<LayoutGroup*>(c)) parts.groups.push_back(group);
            }
        }
    }
    return &it->second;
}

void LayoutRebuilder::Register(LayoutController& controller) {
    FrameLoop::Current().Extension<LayoutRegistry>().controllers.push_back(&controller);
}

void LayoutRebuilder::Unregister(LayoutController& controller) {
    if (LayoutRegistry* registry = FindRegistry()) std::erase(registry->controllers, &controller);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    LayoutRegistry* registry = FindRegistry();
    if (!registry || rect.GetGameObject().IsDestroyed()) return;
    RectTransform* root = &rect;
    for (RectTransform* parent = rect.Parent(); parent && HasEnabled<LayoutGroup>(parent->GetGameObject());
         parent = parent->Parent())
        root = parent;
    if (root == &rect && !HasEnabled<LayoutController>(rect.GetGameObject())) return;
    GameObject* object = &root->GetGameObject();
    for (const Ref<GameObject>& marked : registry->pending)
        if (marked.Get() == object) return;
    registry->pending.emplace_back(object);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    if (!Usable(rect.GetGameObject())) return;
    RebuildRoot(rect);
}

bool LayoutRebuilder::RebuildPending() {
    LayoutRegistry* registry = FindRegistry();
    if (!registry) return false;
    const PassScope scope;
    // By index: a subclass's check is game code and may enable or disable controllers.
    for (std::size_t i = 0; i < registry->controllers.size(); ++i) {
        LayoutController& controller = *registry->controllers[i];
        bool changed = false;
        Guarded(controller, "InputsChanged", [&] { changed = controller.InputsChanged(); });
        if (changed) MarkLayoutForRebuild(controller.GetTransform());
    }
    if (registry->pending.empty()) return false;

    std::vector<std::pair<int, Ref<GameObject>>> roots;
    for (Ref<GameObject>& marked : registry->pending)
        if (GameObject* object = marked.Get(); object && Usable(*object)) roots.emplace_back(Depth(*object), object);
    registry->pending.clear();
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool rebuilt = false;
    for (const auto& [depth, root] : roots) {
        // An earlier root's layout code may have destroyed, deactivated or disabled this one.
        GameObject* object = root.Get();
        if (!object || !Usable(*object) || !AnyEnabled(PassParts(*object)->controllers)) continue;
        RebuildRoot(object->GetTransform());
        rebuilt = true;
    }
    return rebuilt;
}

bool LayoutRebuilder::HasPending() {
    const LayoutRegistry* registry = FindRegistry();
    return registry && !registry->pending.empty();
}

std::uint64_t LayoutRebuilder::RebuildCount() {
    const LayoutRegistry* registry = FindRegistry();
    return registry ? registry->rebuilt : 0;
}

void LayoutRebuilder::RebuildRoot(RectTransform& root) {
    const PassScope scope;
    ++passNumber;
    if (LayoutRegistry* registry = FindRegistry()) ++registry->rebuilt;
    CalculateInputs(root, Axis::Horizontal);
    SetLayouts(root, Axis::Horizontal);
    CalculateInputs(root, Axis::Vertical);
    SetLayouts(root, Axis::Vertical);
}

void LayoutRebuilder::CalculateInputs(RectTransform& rect, Axis axis) {
    GameObject& object = rect.GetGameObject();
    if (!Usable(object)) return;
    const Parts& parts = *PassParts(object);
    if (parts.elements.empty()) return;
    // A group reads its children's inputs, so they come first; below anything else nobody reads them.
    if (AnyEnabled(parts.groups))
        for (GameObject* child : object.Children()) CalculateInputs(child->GetTransform(), axis);
    for (const auto& entry : parts.elements) {
        // Named, not bound: clang 14 cannot capture a structured binding in the lambdas below.
        Component* component = entry.first;
        ILayoutElement* element = entry.second;
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<LayoutGroup*>(component);
            g && (axis == Axis::Horizontal || g->_collectedPass != passNumber)) {
            g->CollectChildren();
            g->_collectedPass = passNumber;
        }
        if (axis == Axis::Horizontal)
            Guarded(*component, "CalculateLayoutInputHorizontal", [&] { element->CalculateLayoutInputHorizontal(); });
        else
            Guarded(*component, "CalculateLayoutInputVertical", [&] { element->CalculateLayoutInputVertical(); });
    }
}

void LayoutRebuilder::SetLayouts(RectTransform& rect, Axis axis) {
    GameObject& object = rect.GetGameObject();
    if (!Usable(object)) return;
    const Parts& parts = *PassParts(object);
    if (!AnyEnabled(parts.controllers)) return;
    const bool group = AnyEnabled(parts.groups);
    // Those that size their own rectangle first, so that a group on the same object lays out in it.
    for (const bool ownRect : {true, false}) {
        for (LayoutController* controller : parts.controllers) {
            if (!controller->IsActiveAndEnabled() || controller->DrivesOwnRect() != ownRect) continue;
            // Enabled since the inputs were calculated: its list of children is still from another pass.
            if (auto* g = dynamic_cast<LayoutGroup*>(controller); g && g->_collectedPass != passNumber) {
                g->CollectChildren();
                g->_collectedPass = passNumber;
            }
            if (axis == Axis::Horizontal)
                Guarded(*controller, "SetLayoutHorizontal", [&] { controller->SetLayoutHorizontal(); });
            else
                Guarded(*controller, "SetLayoutVertical", [&] { controller->SetLayoutVertical(); });
        }
    }
    for (LayoutController* controller : parts.controllers)
        if (controller->IsActiveAndEnabled())
            Guarded(*controller, "RecordLayout", [&] { controller->RecordLayout(axis); });
    if (group)
        for (GameObject* child : object.Children()) SetLayouts(child->GetTransform(), axis);
}

}  // namespace Runtime
