#pragma once

#include <memory>
#include <utility>

#include "foundation/core/Context.h"
#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// On the root of an announcement: the caller's dictionary, which the announcement's behaviours read.
class AnnouncementContextSetter : public Runtime::Component {
public:
    ContextPtr context = std::make_shared<Context>();

    // The caller's own map, not a copy: what a behaviour writes into it the caller sees.
    void SetContext(ContextPtr targetContext) { context = std::move(targetContext); }
};

}  // namespace Tarnwick::Spades
