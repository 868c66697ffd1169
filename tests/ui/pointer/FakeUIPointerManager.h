#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Canvas.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/screen/ScreenFit.h"
#include "ui/pointer/UIPointerController.h"

namespace Tarnwick::Spades::Testing {

// A pointer manager for the tests of the folders below the onboarding: real hands, made under a holder
// object of its own (or the given parent), counted and announced as the game's manager does, with the dim
// reduced to a flag. Lifting is recorded, not done.
class FakeUIPointerManager final : public IUIPointerManager {
public:
    // The holder is made with the first pointer, in the scene of that moment.
    FakeUIPointerManager() = default;

    int PointersSpawned() const override { return _count; }

    std::unique_ptr<UIPointerController> SpawnPointer(Runtime::Vector3 position, bool overlayEnabled) override {
        ++_count;
        ++spawned;
        if (overlayEnabled) overlayShown = true;
        NotificationManager::Post("TutorialOverlayIsEnabled");
        Runtime::GameObject* holder = _holder.Get();
        if (!holder) {
            // A root canvas over the window, as the game's manager has.
            holder = &Runtime::GameObject::Create("FakePointerHolder");
            holder->AddComponent<Runtime::Canvas>().SetSortingLayerName(UIPointerController::SortingLayer);
            ScreenFit::AddScaler(*holder);
        }
        _holder = Runtime::Ref<Runtime::GameObject>(holder);
        return Make(position, holder->GetTransform(), false);
    }

    std::unique_ptr<UIPointerController> SpawnPointerAnywhere(Runtime::Vector3 position,
                                                              Runtime::RectTransform& parent) override {
        ++spawnedAnywhere;
        NotificationManager::Post("TutorialOverlayIsEnabled");
        return Make(position, parent, true);
    }

    void HighlightObject(Runtime::GameObject* object, int sortingOrder) override {
        if (!object) return;
        lifted.push_back(object->Name());
        if (lift) lift(*object, sortingOrder);
    }
    void DeHighlightObject(Runtime::GameObject* object) override {
        if (!object) return;
        putBack.push_back(object->Name());
        if (restore) restore(*object);
    }
    void StripObject(Runtime::GameObject* object) override {
        if (!object) return;
        stripped.push_back(object->Name());
        if (auto* canvas = object->GetComponent<Runtime::Canvas>()) Runtime::Destroy(*canvas);
    }

    // What a test's folder can do of the lifting itself (the layers manager lives above this one).
    std::function<void(Runtime::GameObject&, int)> lift;
    std::function<void(Runtime::GameObject&)> restore;

    int spawned = 0;
    int spawnedAnywhere = 0;
    bool overlayShown = false;
    std::vector<std::string> lifted, putBack, stripped;

private:
    std::unique_ptr<UIPointerController> Make(Runtime::Vector3 position, Runtime::RectTransform& parent, bool child) {
        std::weak_ptr<int> alive = _alive;
        return std::make_unique<UIPointerController>(
            position, parent,
            [this, alive](UIPointerController& gone) {
                if (alive.expired()) return;
                if (!gone.IsChildPointer() && _count > 0) --_count;
                if (_count > 0) return;
                overlayShown = false;
                NotificationManager::Post("TutorialOverlayIsDisabled");
            },
            child, child ? PointerTemplates::HandPointerAnyLayerId : PointerTemplates::HandPointerId);
    }

    Runtime::Ref<Runtime::GameObject> _holder;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    int _count = 0;
};

}  // namespace Tarnwick::Spades::Testing
