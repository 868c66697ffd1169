#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "rules/objectives/IObjectiveProvider.h"
#include "rules/objectives/IObjectiveSystem.h"

namespace Tarnwick {

// What a data-driven objective provider shares with the others: it registers itself with the objective
// system, which keeps it, while it holds the system only weakly so that the two do not keep each other
// alive; once stored progress is loaded it takes back its objectives and files one per row of its
// table (`RegisterObjectives`). `Derived` names the provider's "providerId"; `ownerName` opens the
// provider's error texts. Must be owned by a std::shared_ptr.
template <class Derived>
class ObjectiveProviderBase : public IObjectiveProvider, public std::enable_shared_from_this<Derived> {
public:
    // Registers with the objective system; the objectives follow once stored progress is loaded (at
    // once when it already is).
    void Initialize() {
        // The objective system keeps the callback for good; it must not keep this provider alive.
        std::weak_ptr<Derived> weak = this->weak_from_this();
        if (weak.expired()) throw std::logic_error(std::string(_ownerName) + " must be owned by a std::shared_ptr");
        RequireObjectiveSystem()->RegisterProvider(this->shared_from_this(), [weak] {
            if (auto self = weak.lock()) static_cast<ObjectiveProviderBase&>(*self).RegisterObjectives();
        });
    }

    std::string_view id() const override { return Derived::providerId; }
    // Neither provider reports partial progress.
    void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>&, std::int32_t, const ContextPtr&) override {}

protected:
    using RestoredObjectives = std::map<std::string, std::shared_ptr<ObjectiveInstance>, std::less<>>;

    ObjectiveProviderBase(std::string_view ownerName, const std::shared_ptr<IObjectiveSystem>& objectiveSystem)
        : _ownerName(ownerName), _objectiveSystem(objectiveSystem) {}

    // The storage-loaded callback: files this provider's objectives, one for every row that takes part
    // in this session.
    virtual void RegisterObjectives() = 0;

    // The objective system that this provider registers with; it needs to outlive the provider.
    std::shared_ptr<IObjectiveSystem> RequireObjectiveSystem() const {
        auto objectiveSystem = _objectiveSystem.lock();
        if (!objectiveSystem) throw std::logic_error(std::string(_ownerName) + ": the objective system is gone");
        return objectiveSystem;
    }

    // Every objective the system holds for this provider (restored from storage, or filed before),
    // unregistered and by row name, for the provider to file again where it still belongs to its row.
    RestoredObjectives TakeBackObjectives(IObjectiveSystem& objectiveSystem) {
        RestoredObjectives restored;
        for (auto& instance : objectiveSystem.GetAllRegistered(this)) {
            objectiveSystem.UnregisterObjective(instance);
            restored.insert_or_assign(instance->dataName, std::move(instance));
        }
        return restored;
    }

private:
    std::string_view _ownerName;
    std::weak_ptr<IObjectiveSystem> _objectiveSystem;
};

}  // namespace Tarnwick
