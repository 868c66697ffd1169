/*
 * Resolves a keyed text and hands it to subscribers; the first subscription made under a frame
 * loop also attaches a locale handler that runs RefreshString, so manual refreshes and language
 * changes take one path.
 */
#include "ui/localization/LocalizedString.h"

#include "runtime/core/FrameLoop.h"
#include "ui/localization/LocalizationSettings.h"

namespace Tarnwick::Spades {

std::string LocalizedString::GetLocalizedString() const {
    return LocalizationSettings::Resolve(TableReference, TableEntryReference, Arguments);
}

bool LocalizedString::RefreshString() {
    // With nobody listening the key is not even looked up. The locale handler stays attached after
    // the last subscriber leaves and ends here.
    if (_stringChanged.SubscriberCount() == 0) return false;
    const std::string text = GetLocalizedString();
    _stringChanged.Invoke(text);
    return true;
}

Runtime::Subscription LocalizedString::SubscribeStringChanged(StringChangedCallback callback) {
    auto subscription = _stringChanged.Subscribe(std::move(callback));
    FollowLanguageChanges();
    return subscription;
}

void LocalizedString::FollowLanguageChanges() {
    // Checked on every subscription, so an object subscribed to before a frame loop existed starts
    // following with a later one.
    if (_languageChanged.IsSubscribed()) return;
    auto* loop = Runtime::FrameLoop::TryCurrent();
    if (!loop) return;
    // The subscription is a member: it ends with this object, so `this` is never reached afterwards.
    _languageChanged = LocalizationSettings::Current().SelectedLocaleChanged().Subscribe(
        [this](const Locale&) { RefreshString(); });
}

}  // namespace Tarnwick::Spades
