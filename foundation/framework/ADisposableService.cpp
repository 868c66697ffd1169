#include "foundation/framework/ADisposableService.h"

#include <utility>

namespace Tarnwick::Dovrekant::Framework {

void ADisposableService::AddDisposable(std::shared_ptr<IDisposable> disposable) {
    _disposables.push_back(std::move(disposable));
}

void ADisposableService::Dispose() {
    // Over a copy: an item's Dispose may add to the list, and that must not invalidate this pass.
    const auto items = _disposables;
    for (const auto& item : items)
        if (item) item->Dispose();
}

}  // namespace Tarnwick::Dovrekant::Framework
