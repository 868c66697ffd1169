#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "content/actions/ActionSupport.h"

namespace Tarnwick::Actions {

// The tutorials' hold on the human's card play and the facts of the game's external context.

// One more hold of the reason ActiveTutorial on card play.
class LockPlayerCardsTutorial final : public IAction {
public:
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// One hold of ActiveTutorial less; releasing one nobody holds only logs the lock's warning.
class UnlockPlayerCardsTutorial final : public IAction {
public:
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// The external context's fact named by the content: true for a number above 0, false for 0, removed for
// a negative number.
class SetExternalContextBool final : public ImmediateAction {
public:
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// The external context's fact named by the content becomes the number's low 32 bits.
class SetExternalContextInt final : public ImmediateAction {
public:
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

}  // namespace Tarnwick::Actions
