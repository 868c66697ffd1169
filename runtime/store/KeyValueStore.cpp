#include "runtime/store/KeyValueStore.h"

#include <stdexcept>
#include <utility>

namespace Runtime {

namespace {

std::shared_ptr<IKeyValueStore>& Slot() {
    static std::shared_ptr<IKeyValueStore> store;
    return store;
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

}  // namespace Runtime
