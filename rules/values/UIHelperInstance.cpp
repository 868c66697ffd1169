#include <memory>
#include <mutex>
#include <utility>

#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IUIHelper>& Slot() {
    static std::shared_ptr<IUIHelper> instance;
    return instance;
}

}  // namespace

std::shared_ptr<IUIHelper> IUIHelper::Instance() {
    std::lock_guard lock(Mutex());
    if (!Slot()) Slot() = std::make_shared<NoTableUIHelper>();
    return Slot();
}

void IUIHelper::SetInstance(std::shared_ptr<IUIHelper> instance) {
    std::lock_guard lock(Mutex());
    Slot() = std::move(instance);
}

}  // namespace Tarnwick::Spades
