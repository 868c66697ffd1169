/*
 * Shows the tips one after another in shuffled order. OnEnable starts a new ShowTips run under its
 * own token, and OnDisable cancels it.
 */
#include "foundation/scenes/TipTextManager.h"

#include <algorithm>
#include <utility>

#include "runtime/core/Awaitables.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Dovrekant {

void TipTextManager::OnEnable() {
    _routine = Runtime::CancellationTokenSource();
    ShowTips(_routine.Token()).Forget();
}

void TipTextManager::OnDisable() { _routine.Cancel(); }

Runtime::Task<> TipTextManager::ShowTips(Runtime::CancellationToken token) {
    // Each tip gets a random key and the list is sorted by the keys: an even shuffle.
    std::vector<std::pair<std::uint64_t, std::string>> keyed;
    keyed.reserve(_tipList.size());
    // The texts are copied, so a list set during a run is used from the next enable on. Keys 7, 2,
    // 5 for tips A, B, C give the order B, C, A.
    for (const auto& tip : _tipList) keyed.emplace_back(_random.NextUInt64(), tip);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : keyed) {
        if (token.IsCancellationRequested()) co_return;
        if (auto* text = _tipText.Get()) text->SetText(entry.second);
        co_await Runtime::Delay(TipDuration, token);
    }
}

}  // namespace Tarnwick::Dovrekant
