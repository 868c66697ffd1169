#include "foundation/framework/ADisposableView.h"

#include <utility>

namespace Tarnwick::Dovrekant::Framework {

void ADisposableView::AddDisposable(std::shared_ptr<IDisposable> disposable) {
    _disposables.push_back(std::move(disposable));
}

void ADisposableView::OnDestroy() {
    // Over a copy: a disposal may add to the list, and that must not invalidate this pass.
    const auto items = _disposables;
    for (const auto& item : items)
        if (item) item->Dispose();
}

}  // namespace Tarnwick::Dovrekant::Framework
