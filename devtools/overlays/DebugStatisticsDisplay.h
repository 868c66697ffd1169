#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace Runtime

namespace Tarnwick {

struct Statistic;

// One row of the statistics list: "name: amount" (with " / limit" and a filled bar for a statistic
// that has a progress track) and a hidden input to add an amount to it.
class DebugStatisticDisplay : public Runtime::Component {
public:
    // Increased through the awaitable increment, so that what listens to them awaits too.
    static const std::set<std::string, std::less<>>& awaitableStatistics();

    Runtime::Ref<Runtime::Text> displayText;
    // A filled image: 0 to 1 (a larger fill shows full).
    Runtime::Ref<Runtime::Image> progressBar;
    Runtime::Ref<Runtime::InputField> inputWidget;

    // None until the row is set to a statistic.
    const std::optional<std::string>& statisticName() const { return _statisticName; }

    // Shows the statistic's name and amount, its limit and bar when the game data has its progress track.
    void SetStatistic(const Statistic& statistic);
    // The header: a plain caption, an empty bar, no statistic.
    void SetCaption(const std::string& caption);
    // Shows the input when hidden and hides it when shown; nothing on a row without a statistic.
    void ToggleInput();
    // Adds the input's amount to the row's statistic and hides the input, when the input reads as a
    // 32-bit whole number; otherwise nothing at all (the input stays open).
    void AddStatisticFromInput();

    bool IsInputShown() const;
    // The fill last given to the bar, before the image holds it to 0..1.
    float ProgressValue() const { return _progressValue; }

protected:
    void Awake() override;

private:
    void SetInputShown(bool shown);

    std::optional<std::string> _statisticName;
    float _progressValue = 0;
};

// The live list of every statistic: its first child is the header row, one row per statistic follows,
// sorted by name. Refilled whole each time it is enabled, row by row on "StatisticChange" in between.
class DebugStatisticsDisplayContainer : public Runtime::Component {
public:
    static constexpr const char* HeaderCaption = "Statistics:";

    // Makes one new row under the container (the template's row builder): how the header is copied.
    using RowFactory = std::function<DebugStatisticDisplay&(Runtime::GameObject& container)>;

    // The container's first child: the header, and the look of every row.
    Runtime::Ref<DebugStatisticDisplay> statisticTemplate;
    RowFactory rowFactory;

    // The rows after the header, in child order.
    std::vector<DebugStatisticDisplay*> Rows() const;

protected:
    Runtime::Task<> Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Fill();
    void OnStatisticChange(const NotificationPtr& notification);
};

}  // namespace Tarnwick
