#pragma once

#include <string>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

// Shows the application's version on its object's text label, after a prefix: "Version: 1.2.3".
class BundleVersionLabel : public Runtime::Component {
public:
    std::string versionPrefixText = "Version: ";

protected:
    Runtime::Task<> Start() override;
};
