// The computer players' profile document read from arbitrary text, as the profile container reads
// the shipped file. Text that is not a profile document throws Runtime::JsonError and adds nothing;
// a document that reads files every profile under its key, each one findable by name and named by its
// key, with every inline condition, at every depth, made a card condition. Reading the document a
// second time replaces each profile without leaving a stale one behind. Of text that does not read,
// the profiles that stand whole before the damage are found without a throw and without adding any.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "LoaderFuzzSupport.h"
#include "engine/ai/SpadesAIDataContainer.h"

namespace {

using LoaderFuzz::ReadsOrJsonError;
using Tarnwick::ConditionData;
using Tarnwick::DataAIProfile;
using Tarnwick::DataWeight;
using Tarnwick::SpadesAIDataContainer;

// Iterative: a deep document is the loader's to survive, not the check's.
void CheckInlineConditions(const DataWeight& root) {
    std::vector<const DataWeight*> weights{&root};
    std::vector<const ConditionData*> conditions;
    while (!weights.empty()) {
        const DataWeight* weight = weights.back();
        weights.pop_back();
        for (const ConditionData& condition : weight->conditions) conditions.push_back(&condition);
        if (weight->weights)
            for (const DataWeight& child : *weight->weights) weights.push_back(&child);
    }
    while (!conditions.empty()) {
        const ConditionData* condition = conditions.back();
        conditions.pop_back();
        LOADER_FUZZ_CHECK(condition->type == SpadesAIDataContainer::inlineConditionType);
        for (const ConditionData& nested : condition->conditions) conditions.push_back(&nested);
    }
}

void CheckTable() {
    const auto& profiles = SpadesAIDataContainer::Profiles();
    LOADER_FUZZ_CHECK(SpadesAIDataContainer::GetAll().size() == profiles.size());
    for (const auto& [name, profile] : profiles) {
        LOADER_FUZZ_CHECK(profile != nullptr);
        LOADER_FUZZ_CHECK(profile->name == name);
        LOADER_FUZZ_CHECK(SpadesAIDataContainer::NameOf(profile.get()) == name);
        std::shared_ptr<const DataAIProfile> found;
        LOADER_FUZZ_CHECK(SpadesAIDataContainer::TryFromName(name, found) && found == profile);
        for (const auto& [event, weight] : profile->weightByEvent) CheckInlineConditions(weight);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoaderFuzz::Session session;

    const bool read = ReadsOrJsonError("reading a profile document",
                                       [&] { SpadesAIDataContainer::AddProfileFromString(text); });
    if (!read) {
        LOADER_FUZZ_CHECK(SpadesAIDataContainer::Profiles().empty());
        std::optional<Tarnwick::DataAIRoot> whole;
        if (!ReadsOrJsonError("finding the whole profiles of a damaged document",
                              [&] { whole = SpadesAIDataContainer::WholeProfilesOf(text); }))
            LoaderFuzz::Fault("finding the whole profiles of a damaged document threw a JsonError");
        LOADER_FUZZ_CHECK(!whole || !whole->profileByName.empty());
        LOADER_FUZZ_CHECK(SpadesAIDataContainer::Profiles().empty());
        return 0;
    }
    CheckTable();
    const std::size_t count = SpadesAIDataContainer::Profiles().size();
    if (!ReadsOrJsonError("reading a profile document again", [&] { SpadesAIDataContainer::AddProfileFromString(text); }))
        LoaderFuzz::Fault("a document that read once does not read again");
    LOADER_FUZZ_CHECK(SpadesAIDataContainer::Profiles().size() == count);
    CheckTable();
    return 0;
}
