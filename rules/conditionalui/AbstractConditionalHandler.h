#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"

namespace Tarnwick {

class IPopupContextSource;

namespace Dovrekant {

// Ties a part of a screen to a named condition: evaluated when the component is enabled, again each
// time the popup around it is shown with a context, and again on each of the listed bus notifications.
// A derived component applies the result.
//
// The context is looked up once, at the first enabling, and kept across disabling and enabling: the
// nearest popup's current context, else the table's game context, else an empty one. A popup that has
// no context yet is followed instead, and its later showings replace the kept context, also while the
// component is disabled. The component owns that subscription, so it ends when the component is
// destroyed.
class AbstractConditionalHandler : public Runtime::Component {
public:
    static constexpr std::string_view LogCategory = "AbstractConditionalHandler";

    // Set by the screen's builder.
    std::string condition = "none";
    std::vector<std::string> checkOnEvents;
    // False shows the negation of the condition's outcome.
    bool activeIfTrue = true;

    // The kept context; null until the first enabling has found one (or when a popup was shown without one).
    ContextPtr conditionContext;

    // Whether the component is following a popup's showings.
    bool IsFollowingPopup() const { return _contextSet.IsSubscribed(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called with the final result after every evaluation.
    virtual void OnConditionEvaluated(bool value) = 0;

private:
    IPopupContextSource* FindPopup() const;
    void OnContextSet(const ContextPtr& context);
    void OnEvent(const NotificationPtr& notification);
    void ProcessContext(const ContextPtr& context);

    Runtime::Subscription _contextSet;
};

}  // namespace Dovrekant
}  // namespace Tarnwick
