#pragma once

#include <functional>
#include <string>
#include <utility>

#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "ui/localization/LocalizationFormat.h"

namespace Tarnwick::Spades {

// A text by key, with the arguments it is shown with; resolved in the selected language each time it is
// read. Subscribers of StringChanged hear the resolved text on every RefreshString and, as long as they are
// subscribed, again whenever the selected language changes (or its tables are replaced), so a label fed
// from it follows the language without asking.
//
// Copies (and moves) carry the key, the table and the arguments, never the subscribers: those stay with
// the object they subscribed to, which ends them when it is destroyed.
class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string tableEntryReference, LocParameters arguments = {})  // NOLINT: a key reads as one
        : TableEntryReference(std::move(tableEntryReference)), Arguments(std::move(arguments)) {}
    LocalizedString(const LocalizedString& other) : LocalizedString(other.TableEntryReference, other.Arguments) {
        TableReference = other.TableReference;
    }
    LocalizedString& operator=(const LocalizedString& other) {
        if (this != &other) {
            TableReference = other.TableReference;
            TableEntryReference = other.TableEntryReference;
            Arguments = other.Arguments;
        }
        return *this;
    }
    LocalizedString(LocalizedString&& other) : LocalizedString(static_cast<const LocalizedString&>(other)) {}
    LocalizedString& operator=(LocalizedString&& other) { return *this = static_cast<const LocalizedString&>(other); }

    // The table; empty is the string database's default table.
    std::string TableReference;
    std::string TableEntryReference;
    LocParameters Arguments;

    bool IsEmpty() const { return TableEntryReference.empty(); }

    // The text now, in the selected language; the key itself when it has none.
    std::string GetLocalizedString() const;
    // Resolves and hands the text to every StringChanged subscriber. False when there are none.
    bool RefreshString();

    using StringChangedCallback = std::function<void(const std::string&)>;
    // Subscribed until the returned subscription ends; the first subscriber starts the following of
    // language changes (of the current frame loop's package: without a loop there is nothing to follow).
    Runtime::Subscription SubscribeStringChanged(StringChangedCallback callback);
    std::size_t StringChangedSubscriberCount() const { return _stringChanged.SubscriberCount(); }

private:
    void FollowLanguageChanges();

    Runtime::Event<const std::string&> _stringChanged;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
