// Stored JSON read as a context: the input is the text the key-value store holds as the player's
// saved custom attributes, which the game reads back into a context (nested objects as contexts,
// arrays of objects as context arrays). Text that is not a JSON object reads as no attributes, never
// as an error. A context that reads answers every typed read with a value, a false or the documented
// ConversionError, writes itself as JSON, and reads back from what it wrote as the same context.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LoaderFuzzSupport.h"
#include "foundation/core/Context.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/Value.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/time/DateTime.h"

namespace {

using LoaderFuzz::Fault;
using LoaderFuzz::NeverThrows;
using OrrenvaleSDK::Utilities::UserProperties;
using Tarnwick::Context;
using Tarnwick::ContextArray;
using Tarnwick::ContextPtr;
using Tarnwick::Value;

template <class T>
void Read(const Context& context, std::string_view key, const Value& value) {
    T converted{};
    NeverThrows("a conversion of a stored value", [&] { (void)value.TryConvert(converted); });
    T out{};
    try {
        LOADER_FUZZ_CHECK(context.TryGetAs(key, out));
    } catch (const Tarnwick::ConversionError&) {
    } catch (...) {
        Fault("a typed read of a stored value threw " + LoaderFuzz::Describe(std::current_exception()));
    }
}

// Every value at every depth, without recursion: a deep document is the loader's to survive.
void ReadEverything(const ContextPtr& root) {
    std::vector<const Context*> pending{root.get()};
    while (!pending.empty()) {
        const Context* context = pending.back();
        pending.pop_back();
        for (const auto& entry : *context) {
            const std::string& key = entry.first;
            const Value& value = entry.second;
            LOADER_FUZZ_CHECK(context->Find(key) == &value);
            Read<bool>(*context, key, value);
            Read<std::int32_t>(*context, key, value);
            Read<std::int64_t>(*context, key, value);
            Read<float>(*context, key, value);
            Read<double>(*context, key, value);
            Read<std::string>(*context, key, value);
            Read<Runtime::DateTime>(*context, key, value);
            NeverThrows("the text of a stored value", [&] { (void)value.ToString(); });
            ContextPtr nested;
            if (value.TryCast(nested) && nested) pending.push_back(nested.get());
            std::shared_ptr<ContextArray> array;
            if (value.TryCast(array) && array)
                for (const ContextPtr& element : *array) pending.push_back(element.get());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoaderFuzz::Session session;
    Tarnwick::ProcessState::ResetForTests();
    session.store->SetString(UserProperties::SavedAttributesKey, text);

    ContextPtr attributes;
    NeverThrows("reading the saved attributes", [&] { attributes = UserProperties::GetSavedAttributes(); });
    if (!attributes) return 0;
    ReadEverything(attributes);

    std::string written;
    NeverThrows("writing the attributes that were read", [&] {
        written = JsonExtensions::ToJson(*attributes);
        (void)JsonExtensions::ToJsonPretty(*attributes);
        UserProperties::SaveAttributes(attributes);
    });
    ContextPtr reread;
    NeverThrows("reading the attributes again", [&] { reread = UserProperties::GetSavedAttributes(); });
    if (!reread) Fault("the attributes as written do not read:\n" + written);
    std::string again;
    NeverThrows("writing the attributes read again", [&] { again = JsonExtensions::ToJson(*reread); });
    if (again != written) Fault("the attributes changed on the way through the store:\n" + written + "\n" + again);
    Tarnwick::ProcessState::ResetForTests();
    return 0;
}
