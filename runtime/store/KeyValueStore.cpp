/*
 * Holds the one shared store and the state of the save holds, both function-local statics that the
 * static methods work on. A store's Save() asks DeferSave, which notes the save as due while a
 * hold is open. The release of the outermost hold, or Commit(), then calls the store's Save()
 * again, and this time it is not deferred.
 */
#include "runtime/store/KeyValueStore.h"

#include <stdexcept>
#include <utility>

namespace Runtime {

namespace {

std::shared_ptr<IKeyValueStore>& Slot() {
    static std::shared_ptr<IKeyValueStore> store;
    return store;
}

struct HoldState {
    int depth = 0;
    bool saveDue = false;
    bool committing = false;
};

HoldState& Hold() {
    static HoldState state;
    return state;
}

}  // namespace

IKeyValueStore& KeyValueStore::Shared() {
    if (!Slot()) {
        throw std::logic_error(
            "KeyValueStore::Shared() was used before a store was installed (KeyValueStore::SetShared)");
    }
    return *Slot();
}

bool KeyValueStore::HasShared() { return Slot() != nullptr; }

std::shared_ptr<IKeyValueStore> KeyValueStore::SetShared(std::shared_ptr<IKeyValueStore> store) {
    std::swap(Slot(), store);
    return store;
}

KeyValueStore::SaveHold::SaveHold() { ++Hold().depth; }

KeyValueStore::SaveHold::~SaveHold() {
    HoldState& hold = Hold();
    // With two nested holds the depth goes 2, 1, 0, so the inner release returns here and only the
    // outer one can save.
    if (--hold.depth > 0 || !hold.saveDue) return;
    hold.saveDue = false;
    if (Slot()) Slot()->Save();
}

bool KeyValueStore::SavesHeld() { return Hold().depth > 0; }

bool KeyValueStore::Commit() {
    if (!Slot()) return false;
    HoldState& hold = Hold();
    // Lets this save pass DeferSave although a hold may still be open.
    hold.committing = true;
    const bool saved = Slot()->Save();
    hold.committing = false;
    if (saved) hold.saveDue = false;
    return saved;
}

bool KeyValueStore::DeferSave(const IKeyValueStore& store) {
    HoldState& hold = Hold();
    if (hold.depth == 0 || hold.committing || Slot().get() != &store) return false;
    hold.saveDue = true;
    return true;
}

}  // namespace Runtime
