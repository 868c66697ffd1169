/*
 * Answers remote-value look-ups from a table held by a scene component. A fetch finds the key's
 * pair, creating the component first if there is none, then parses the pair's text strictly and
 * falls back to the caller's default when the key is missing or the text does not parse.
 */
#include "devtools/overlays/ValueFetcherEngineDebug.h"

#include <charconv>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

std::vector<ValueFetcherEngineDebugComponent::FakeRemoteKeyValuePair>
ValueFetcherEngineDebugComponent::DefaultFakeValues() {
    return {
        {"offlineLeague.size", "10", FakeValueTypes::Int},
        {"offlineLeague.promotionZone", "3", FakeValueTypes::Int},
        {"offlineLeague.demotionZone", "4", FakeValueTypes::Int},
        {"custom.variable.here", "100", FakeValueTypes::String},
        {"custom.variable.here.two", "200", FakeValueTypes::String},
    };
}

void ValueFetcherEngineDebugComponent::Awake() { Runtime::DontDestroyOnLoad(GetGameObject()); }

bool ValueFetcherEngineDebugComponent::TryGetFakeValue(std::string_view key, FakeRemoteKeyValuePair& pair) const {
    for (const auto& fake : fakeValues) {
        if (fake.key == key) {
            pair = fake;
            return true;
        }
    }
    // The output is overwritten on a miss too, so callers must go by the returned flag and not by
    // the pair.
    pair = notRegisteredValue;
    return false;
}

namespace Tarnwick {

namespace {

// The whole text must read as the number; a sign, digits and (for reals) the usual forms, nothing else.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars takes no leading plus, so it is skipped by hand: "+5" reads as 5, and a lone
    // "+" fails on the next line.
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    T parsed{};
    const auto [end, error] = std::from_chars(first, last, parsed);
    // An out-of-range number sets the error, and leftover text leaves `end` short of `last`: read
    // as an integer, "3.5" stops at the point and is refused.
    if (error != std::errc() || end != last) return false;
    value = parsed;
    return true;
}

}  // namespace

bool ValueFetcherEngineDebug::TryFetch(std::string_view key,
                                       ValueFetcherEngineDebugComponent::FakeRemoteKeyValuePair& pair) {
    if (!fakeValueComponent) {
        auto& object = Runtime::GameObject::Create(ComponentObjectName);
        fakeValueComponent =
            Runtime::Ref<ValueFetcherEngineDebugComponent>(&object.AddComponent<ValueFetcherEngineDebugComponent>());
    }
    return fakeValueComponent->TryGetFakeValue(key, pair);
}

std::int64_t ValueFetcherEngineDebug::FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) {
    ValueFetcherEngineDebugComponent::FakeRemoteKeyValuePair pair;
    std::int64_t value = 0;
    // With the default table, "offlineLeague.size" gives 10 whatever the default is, while an
    // unknown key skips the parse and gives the default.
    if (TryFetch(key, pair) && ParseWhole(pair.value, value)) return value;
    return defaultValue;
}

double ValueFetcherEngineDebug::FetchFromStaticKey(std::string_view key, double defaultValue) {
    ValueFetcherEngineDebugComponent::FakeRemoteKeyValuePair pair;
    double value = 0;
    if (TryFetch(key, pair) && ParseWhole(pair.value, value)) return value;
    return defaultValue;
}

}  // namespace Tarnwick
