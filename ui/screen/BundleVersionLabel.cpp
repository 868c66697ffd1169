/*
 * Puts the prefix and the application's version into the text on the same object once, at start;
 * without a text it logs an error instead.
 */
#include "ui/screen/BundleVersionLabel.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/ui/Text.h"

Runtime::Task<> BundleVersionLabel::Start() {
    auto* label = GetComponent<Runtime::Text>();
    if (!label) {
        Runtime::PlatformLog::Error("Version label on '" + Name() + "': no text on the object");
        return {};
    }
    label->SetText(versionPrefixText + Runtime::SystemInformation::Facts().applicationVersion);
    return {};
}
