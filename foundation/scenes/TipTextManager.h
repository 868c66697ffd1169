#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/util/Random.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Dovrekant {

// Cycles through the loading screen's tips in a fresh random order each time it is enabled, one every
// 2.5 seconds of game time; the last one stays. With no tips the text keeps what it was authored with.
class TipTextManager : public Runtime::Component {
public:
    static constexpr std::chrono::milliseconds TipDuration{2500};

    void SetTipText(Runtime::Text* text) { _tipText = text; }
    void SetTipList(std::vector<std::string> tips) { _tipList = std::move(tips); }
    const std::vector<std::string>& TipList() const { return _tipList; }
    void SetRandomSeed(std::uint64_t seed) { _random.Seed(seed); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Runtime::Task<> ShowTips(Runtime::CancellationToken token);

    Runtime::Ref<Runtime::Text> _tipText;
    std::vector<std::string> _tipList;
    Runtime::Random _random;
    Runtime::CancellationTokenSource _routine;
};

}  // namespace Tarnwick::Dovrekant
