#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/values/ValueFetcher.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

// The fake remote values of a scene that runs without remote configuration: a small table the scene's
// author fills in. Its object survives scene loads.
class ValueFetcherEngineDebugComponent : public Runtime::Component {
public:
    enum class FakeValueTypes : std::int32_t { String = 0, Int = 1, Float = 2, Bool = 3 };

    struct FakeRemoteKeyValuePair {
        std::string key = "Needs Definition";
        std::string value = "Needs Definition";
        FakeValueTypes type = FakeValueTypes::String;
    };

    // The values a new component holds.
    static std::vector<FakeRemoteKeyValuePair> DefaultFakeValues();

    std::vector<FakeRemoteKeyValuePair> fakeValues = DefaultFakeValues();
    FakeRemoteKeyValuePair notRegisteredValue{"Not Registered", "Nope", FakeValueTypes::String};

    // The first pair whose key is `key` (exact, case-sensitive) and true; otherwise `notRegisteredValue`
    // and false.
    bool TryGetFakeValue(std::string_view key, FakeRemoteKeyValuePair& pair) const;

protected:
    void Awake() override;
};

namespace Tarnwick {

// A value fetcher whose static (remote) keys are answered from the fake values of a
// ValueFetcherEngineDebugComponent, made on the first look-up; remote configuration is never asked.
// Everything else is the plain value fetcher's. Main thread only (the component is a scene object).
class ValueFetcherEngineDebug : public ValueFetcher {
public:
    static constexpr const char* ComponentObjectName = "ValueFetcherEngineDebug";

    // The fake value read as a whole number (or a real number) when there is one and it reads whole;
    // otherwise the caller's default. The pair's type is not looked at.
    std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override;
    double FetchFromStaticKey(std::string_view key, double defaultValue) override;

    // Makes the component (on a new object named "ValueFetcherEngineDebug") when there is none yet,
    // then asks it.
    bool TryFetch(std::string_view key, ValueFetcherEngineDebugComponent::FakeRemoteKeyValuePair& pair);

    ValueFetcherEngineDebugComponent* Component() const { return fakeValueComponent.Get(); }

private:
    Runtime::Ref<ValueFetcherEngineDebugComponent> fakeValueComponent;
};

}  // namespace Tarnwick
